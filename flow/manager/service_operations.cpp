/*
 * Starts, ends and reports service operations on an owner's record, with the game root's gated
 * word choosing the way. With the word set, the flags are cleared and the operation is left open,
 * answer 1; with it 0, the operation is settled at once, answer 0. Messages go a separate way,
 * through the request hub.
 */
#include "flow/manager/service_operations.h"

#include "engine/game_root.h"
#include "flow/manager/request_hub.h"
#include "flow/manager/system_flow_controller.h"
#include "render/display_timing.h"
#include "ui/services/root_parts.h"

void BeginServiceOperation(DualHandlerBase* object) {
  if (object == nullptr) return;
  object->settled = 1;
  // The gate is only raised here; a word of 0 leaves it as it was.
  if (GetGatedWord8(GetGameRoot()) != 0) object->gate = 1;
  object->quiet = 0;
  PumpServiceWait(gRequestHub, 0);
}

uint32_t ServiceRequestBegin(DualHandlerBase* object, uint32_t argument) {
  if (object == nullptr) return 0;
  object->argument = argument;
  object->deviceLost = 0;
  if (GetGatedWord8(GetGameRoot()) == 0) {
    BeginServiceOperation(object);
    object->result = 0;
    return 0;
  }
  object->settled = 0;
  object->result = 0;
  object->declined = 0;
  // Called last, so that what the operation sets is not wiped by the clears above.
  object->ServiceOperation6(argument);
  return 1;
}

uint32_t CheckRecordsSignIn(DualHandlerBase* object) {
  if (object == nullptr) return 0;
  object->deviceLost = 0;
  return ServiceRequestBegin(object, object->argument);
}

uint32_t PrepareServiceOperation(DualHandlerBase* object) {
  if (object == nullptr) return 0;
  if (GameRoot* root = GetGameRoot()) root->head.words[RootHeadWord::kLoadedData] = 0;
  object->deviceLost = 0;
  if (GetGatedWord8(GetGameRoot()) == 0) {
    BeginServiceOperation(object);
    object->result = 0;
    object->declined = 0;
    return 0;
  }
  object->settled = 0;
  object->result = 0;
  object->declined = 0;
  return 1;
}

namespace {

void Issue(int32_t kind, int32_t displayTime, int32_t textId, const char* const* argTexts) {
  RequestHub* hub = gRequestHub;
  if (hub == nullptr) return;
  ServiceRequest request;
  InitServiceRequest(&request);
  request.kind = kind;
  request.textId = textId;
  request.argTexts = argTexts;
  request.userIndex = GetActiveUser(GetGameRoot());
  request.displayTime = displayTime;
  // No time left means no message is showing, so the request is accepted as new; otherwise it
  // replaces the shown one.
  if (hub->remainingTime == 0) {
    AcceptServiceRequest(hub, &request);
  } else {
    ReplaceServiceRequest(hub, &request);
  }
}

}  // namespace

void IssueServiceRequest(int32_t textId, const char* const* argTexts) {
  // The time counts frames: a frame rate of 60 gives 300.
  Issue(kServiceTimedMessage, int32_t(5 * gDisplayTiming.frameRate), textId, argTexts);
}

void ServiceRequestCall(int32_t textId, const char* const* argTexts) {
  Issue(kServiceMessage, kServiceDefaultDisplayTime, textId, argTexts);
}

void ServiceRequestCheck(SystemFlowController* controller) {
  if (controller == nullptr) return;
  controller->messagePosted = 0;
  InitServiceRequest(&controller->ownerRequest);
}
