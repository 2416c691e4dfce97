/*
 * Posts the front end's two-way questions to the global request hub and reads or sets the hub's
 * answer, with -2 standing for no choice. Without a hub, a post or a set is dropped and the
 * readers see no choice.
 */
#include "screens/frontend/hub_questions.h"

#include "engine/core/thread_heap.h"
#include "engine/game_root.h"
#include "screens/manager/request_hub.h"
#include "screens/service_request.h"

namespace {

constexpr int32_t kNoServiceChoice = -2;

}  // namespace

void IssueChoiceRequest(int32_t messageId, const char* const* argTexts) {
  RequestHub* hub = gRequestHub;
  if (hub == nullptr) return;
  // The hub's operation allocates from the last heap.
  ScopedThreadHeap heap(LastHeapIndex());
  ServiceRequest request;
  InitServiceRequest(&request);
  request.kind = kServiceQuestion;
  request.textId = messageId;
  request.argTexts = argTexts;
  const GameRoot* root = GetGameRoot();
  request.userIndex = root ? int32_t(root->head.words[RootHeadWord::kActiveUser]) : kServiceAnyUser;
  request.displayTime = kServiceDefaultDisplayTime;
  if (hub->remainingTime == 0)
    AcceptServiceRequest(hub, &request);
  else
    ReplaceServiceRequest(hub, &request);
}

int32_t GetServiceChoice() { return gRequestHub != nullptr ? QueryServiceResult() : kNoServiceChoice; }

int32_t HasServiceChoice() { return GetServiceChoice() != kNoServiceChoice ? 1 : 0; }

int32_t IsServiceChoice(int32_t value) {
  // Without this test, asking for -2 would answer 1 while there is no choice; with it,
  // IsServiceChoice(-2) answers 0.
  if (!HasServiceChoice()) return 0;
  return GetServiceChoice() == value ? 1 : 0;
}

void SetServiceChoice(int32_t value) {
  if (RequestHub* hub = gRequestHub) SetServiceResultWord(hub, value);
}
