/*
 * Plays a request's life from a process-wide script keyed by kind. The constructor counts the
 * request and takes its frame count; StateAnswer counts down, then reads status and value from the
 * script at the end, so an outcome replaced meanwhile changes the result but not the length.
 */
#include "online/requests/online_request.h"

#include <map>
#include <mutex>

namespace {

struct Script {
  std::map<uint32_t, ScriptedRequestOutcome> outcomes;
  std::map<uint32_t, uint32_t> counts;
};

Script& TheScript() {
  static Script script;
  return script;
}

}  // namespace

OnlineRequest::OnlineRequest(uint32_t k, uint32_t m, void* p) : kind(k), mode(m), payload(p) {
  Script& script = TheScript();
  ++script.counts[kind];
  auto it = script.outcomes.find(kind);
  if (it != script.outcomes.end()) framesLeft = it->second.frames;
}

OnlineRequest::~OnlineRequest() = default;

uint32_t OnlineRequest::CompletionQuery() { return ended; }

uint32_t OnlineRequest::StateAnswer() {
  if (!ended) {
    // With 3 frames the answers are 2, 2, then 4 or 5; with 1 or 0 the first answer already ends
    // it.
    if (framesLeft > 0) --framesLeft;
    if (framesLeft > 0) return stateWord = 2;
    ended = 1;
    Script& script = TheScript();
    auto it = script.outcomes.find(kind);
    if (it != script.outcomes.end()) {
      status = it->second.status;
      value = it->second.value;
      // ended is already set, so a callback that asks for the state does not end the request
      // twice.
      if (it->second.onEnd) it->second.onEnd(this);
    }
  }
  return stateWord = status == 0 ? 4 : 5;
}

void SetScriptedRequestOutcome(uint32_t kind, ScriptedRequestOutcome outcome) {
  TheScript().outcomes[kind] = std::move(outcome);
}

void ClearScriptedRequestOutcomes() {
  TheScript().outcomes.clear();
  TheScript().counts.clear();
}

uint32_t HasScriptedRequestOutcome(uint32_t kind) { return TheScript().outcomes.count(kind) != 0 ? 1 : 0; }

uint32_t ScriptedRequestCount(uint32_t kind) {
  auto& counts = TheScript().counts;
  auto it = counts.find(kind);
  return it != counts.end() ? it->second : 0;
}
