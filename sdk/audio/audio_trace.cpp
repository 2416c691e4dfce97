/*
 * Keeps a bounded list of call lines, the armed failures and a preparation delay in one
 * process-wide state. Each public function holds that state's mutex for its whole body, and the
 * readers return copies, so nothing refers into the state after the lock is released.
 */
#include "sdk/audio/audio_trace.h"

#include <array>
#include <deque>
#include <mutex>

namespace xaudio {
namespace {

struct TraceState {
  std::mutex lock;
  std::deque<std::string> lines;
  std::array<uint32_t, size_t(AudioCall::kCount)> failCount{};
  std::array<uint32_t, size_t(AudioCall::kCount)> failSkip{};
  uint32_t streamingPrepareWork = 1;
};

// Built on first use, so a caller running during static initialisation finds it ready.
TraceState& Trace() {
  static TraceState state;
  return state;
}

}  // namespace

std::vector<std::string> AudioCallTrace() {
  TraceState& t = Trace();
  std::lock_guard<std::mutex> guard(t.lock);
  return std::vector<std::string>(t.lines.begin(), t.lines.end());
}

void ClearAudioCallTrace() {
  TraceState& t = Trace();
  std::lock_guard<std::mutex> guard(t.lock);
  t.lines.clear();
}

void RecordAudioCall(std::string line) {
  TraceState& t = Trace();
  std::lock_guard<std::mutex> guard(t.lock);
  if (t.lines.size() >= kAudioTraceCapacity) t.lines.pop_front();
  t.lines.push_back(std::move(line));
}

// Replaces what was armed for the call; counts do not add up.
void InjectAudioFailure(AudioCall call, uint32_t count, uint32_t skip) {
  TraceState& t = Trace();
  std::lock_guard<std::mutex> guard(t.lock);
  t.failCount[size_t(call)] = count;
  t.failSkip[size_t(call)] = skip;
}

void ClearAudioFailures() {
  TraceState& t = Trace();
  std::lock_guard<std::mutex> guard(t.lock);
  t.failCount.fill(0);
  t.failSkip.fill(0);
}

// With count 2 and skip 1 the first call passes, the next two fail and later ones pass. Skips are
// used up only while a count is armed.
bool TakeAudioFailure(AudioCall call) {
  TraceState& t = Trace();
  std::lock_guard<std::mutex> guard(t.lock);
  const size_t i = size_t(call);
  if (t.failCount[i] == 0) return false;
  if (t.failSkip[i] > 0) {
    --t.failSkip[i];
    return false;
  }
  --t.failCount[i];
  return true;
}

void SetStreamingPrepareWork(uint32_t doWorkCalls) {
  TraceState& t = Trace();
  std::lock_guard<std::mutex> guard(t.lock);
  t.streamingPrepareWork = doWorkCalls;
}

uint32_t StreamingPrepareWork() {
  TraceState& t = Trace();
  std::lock_guard<std::mutex> guard(t.lock);
  return t.streamingPrepareWork;
}

}  // namespace xaudio
