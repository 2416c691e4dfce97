// The scripted request: what the request factory builds for a kind that has
// no request class of its own (RequestKindHasClass), and for any kind while
// a test scripts its outcome. It ends after a number of frames with a
// scripted status and value (succeeded for status 0, failed otherwise). The
// script is process-wide and per kind; tests set it, the game runs with the
// default (one frame, status 0).
#pragma once

#include <cstdint>
#include <functional>

class SessionServices;

class OnlineRequest {
 public:
  OnlineRequest(uint32_t kind, uint32_t mode, void* payload);
  virtual ~OnlineRequest();
  OnlineRequest(const OnlineRequest&) = delete;
  OnlineRequest& operator=(const OnlineRequest&) = delete;

  // The completion query: non-zero once the request has ended.
  virtual uint32_t CompletionQuery();
  // The state answer: 4 succeeded, 5 failed, anything else while running.
  // Each call while running counts one frame down.
  virtual uint32_t StateAnswer();

  uint32_t kind;
  uint32_t mode;
  void* payload;  // the issuing description
  SessionServices* clientObject = nullptr;
  uint32_t status = 0;     // the request's result code
  uint32_t value = 0;      // the request's result value
  uint32_t stateWord = 0;  // the last state answer (0 until first driven)
  uint32_t framesLeft = 1;
  uint32_t ended = 0;
};

struct ScriptedRequestOutcome {
  uint32_t frames = 1;  // state answers before the end
  uint32_t status = 0;
  uint32_t value = 0;
  // Called once when the request ends (before its answer is given).
  std::function<void(OnlineRequest*)> onEnd = nullptr;
};

void SetScriptedRequestOutcome(uint32_t kind, ScriptedRequestOutcome outcome);
void ClearScriptedRequestOutcomes();
// 1 while an outcome is scripted for the kind.
uint32_t HasScriptedRequestOutcome(uint32_t kind);
// Requests of the kind built since the last clear.
uint32_t ScriptedRequestCount(uint32_t kind);
