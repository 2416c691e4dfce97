// A text verification request: one text (a player name) sent to the
// console's text-verification service, waited for at most 600 frames, and
// reported as passed or not. The owner starts it, asks IsTextVerifyFinished
// each frame, reads TextVerifyPassed and ends it with EndTextVerify.
#pragma once

#include <cstdint>

#include "engine/core/handlers.h"
#include "runtime/xapi/xapi_types.h"
#include "runtime/xapi/xstring_verify.h"
#include "screens/frontend/frontend_data.h"

class TextVerifyRequest : public FrameHandler {
 public:
  // InitTextVerifyRequest: the frame handler of the group, heapIndex kept.
  TextVerifyRequest(HandlerGroup group, int32_t heapIndex);
  // ReleaseTextVerifyRequest: cancels an outstanding request first, so the
  // service never writes into freed storage, then frees the result buffer.
  ~TextVerifyRequest() override;
  // UpdateTextVerifyRequest.
  void Run() override;

  static constexpr int32_t kIdle = 0;
  static constexpr int32_t kStarted = 1;
  static constexpr int32_t kWaiting = 2;
  static constexpr int32_t kCancel = 3;
  static constexpr int32_t kFinished = 4;

  int32_t heapIndex;
  int32_t state = kIdle;
  int32_t busy = 0;
  int32_t result = 0;
  int32_t stringCount = 0;
  STRING_DATA stringRecord{};
  int32_t resultSize = 0;
  uint8_t* resultBuffer = nullptr;
  OVERLAPPED overlapped{};
  // The text sent, big-endian UTF-16 units with the terminator.
  uint8_t text[frontend_data::kTextVerifyUnits * 2] = {};
  int32_t waitFrames = 0;
  int32_t timedOut = 0;
  // The handles the request's records carry for the service.
  uint32_t resultHandle = 0;
};

TextVerifyRequest* InitTextVerifyRequest(void* storage, HandlerGroup group, int32_t heapIndex);
void ResetTextVerifyRequest(TextVerifyRequest* request);
// 1 when sent; 0 for a null text, a request already under way, or a text
// empty after conversion (the request is then idle again).
uint32_t StartTextVerify(TextVerifyRequest* request, const char* text);
uint32_t IsTextVerifyFinished(const TextVerifyRequest* request);
// The verification's answer: 1 passed.
inline int32_t TextVerifyPassed(const TextVerifyRequest* request) {
  return request != nullptr ? request->result : 0;
}
uint32_t EndTextVerify(TextVerifyRequest* request);
void UpdateTextVerifyRequest(TextVerifyRequest* request);
TextVerifyRequest* DestroyTextVerifyRequest(TextVerifyRequest* request, uint32_t flags);
