/*
 * Starts and ends flows on an operation record, and hands messages to the request hub. A start
 * clears settled, result and declined and leaves the flow running, or, when the system services
 * are unusable, goes through BeginServiceOperation, which marks it settled at once, so a caller
 * that waits on settled is released either way. ServiceRequestCheck also notes the fight count
 * that FightCountedSinceRecordsSave later compares with the live one.
 */
#include "screens/manager/service_operations.h"

#include "base/blob.h"
#include "engine/core/thread_heap.h"
#include "engine/game_root.h"
#include "engine/records/player_record_services.h"
#include "engine/records/player_record_store.h"
#include "engine/records/record_layouts.h"
#include "engine/records/root_parts.h"
#include "match/arena/bout/flow_step_services.h"
#include "render/display_timing.h"
#include "screens/manager/manager_data.h"
#include "screens/manager/request_hub.h"
#include "screens/manager/system_flow_controller.h"

namespace md = manager_data;

void BeginServiceOperation(DualHandlerBase* object) {
  if (object == nullptr) return;
  object->settled = 1;
  // The gate is only ever raised here; with unusable services it keeps its earlier value.
  if (AreSystemServicesUsable(GetGameRoot()) != 0) object->gate = 1;
  object->quiet = 0;
  PumpServiceWait(gRequestHub, 0);
}

namespace {

// The fights the match had counted when a save of the records last began.
uint32_t gFightsCountedAtRecordsSave = 0;

}  // namespace

uint32_t FightCountedSinceRecordsSave() {
  // With 3 fights noted and 4 counted now the answer is 1; the next ServiceRequestCheck notes 4
  // and it falls back to 0.
  return gFlowStepServiceCalls.fightStatistics != gFightsCountedAtRecordsSave ? 1 : 0;
}

void ServiceRequestCheck(DualHandlerBase* object) {
  if (object == nullptr) return;
  gFightsCountedAtRecordsSave = gFlowStepServiceCalls.fightStatistics;
  SetRecordStoreFlag(md::kServiceRecordStoreFlagWord != 0 ? 1 : 0);
  RecordStoreSettingsBlock** cell = nullptr;
  if (GetSettingsBlockCell(&cell) != 0 && cell != nullptr && *cell != nullptr)
    (*cell)->words[RecordStoreSettingsBlock::kServiceWord] = 0;
  if (uint8_t* statics = GetRecordStoreStatics()) StoreBE32(statics + RecordStaticsLayout::kStatusWord, 0);
  object->argument = 0;
}

void ServiceRequestBegin(DualHandlerBase* object, uint32_t argument) {
  if (object == nullptr) return;
  ServiceRequestCheck(object);
  // Must follow ServiceRequestCheck, which zeroes the argument.
  object->argument = argument;
  object->deviceLost = 0;
  if (AreSystemServicesUsable(GetGameRoot()) != 0) {
    // Cleared before the hook runs, so that whatever the hook sets on the record stays.
    object->settled = object->result = object->declined = 0;
    object->OnServiceRequestBegun(argument);
    return;
  }
  BeginServiceOperation(object);
  object->result = 0;
}

void CheckRecordsSignIn(DualHandlerBase* object) {
  if (object == nullptr) return;
  object->deviceLost = 0;
  const uint8_t* statics = GetRecordStoreStatics();
  const bool asked =
      statics != nullptr && statics[RecordStaticsLayout::kDefaultSettings + md::kStoredRulesRecordsByte] != 0;
  // The status word is read only when asked holds, which also proves statics non-null. It must be
  // read before ServiceRequestCheck clears it.
  const bool stored = asked && (GetRecordStoreChangedFlag() != 0 ||
                                LoadBE32(statics + RecordStaticsLayout::kStatusWord) != 0);
  if (stored && AreSystemServicesUsable(GetGameRoot()) != 0) {
    ServiceRequestCheck(object);
    object->settled = object->result = object->declined = 0;
    object->BeginRecordsOperation();
    return;
  }
  BeginServiceOperation(object);
  object->declined = 0;
  object->result = 0;
}

uint32_t PrepareServiceOperation(DualHandlerBase* object) {
  if (object == nullptr) return 0;
  // Cleared ahead of the services test, so the word is 0 whichever answer is returned.
  if (GameRoot* root = GetGameRoot()) root->head.words[RootHeadWord::kLoadedData] = 0;
  object->deviceLost = 0;
  if (AreSystemServicesUsable(GetGameRoot()) == 0) {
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

// A non-null argTexts needs a closing null entry, because the text layout scans the list up to its
// first null.
void Issue(int32_t kind, int32_t displayTime, int32_t textId, const char* const* argTexts) {
  RequestHub* hub = gRequestHub;
  if (hub == nullptr) return;
  // The hub's operation allocates from the last heap.
  ScopedThreadHeap heap(LastHeapIndex());
  ServiceRequest request;
  InitServiceRequest(&request);
  request.kind = kind;
  request.textId = textId;
  request.argTexts = argTexts;
  request.userIndex = GetActiveUser(GetGameRoot());
  request.displayTime = displayTime;
  // Zero remaining time means no message is up; otherwise the new request takes the shown one's
  // place.
  if (hub->remainingTime == 0) {
    AcceptServiceRequest(hub, &request);
  } else {
    ReplaceServiceRequest(hub, &request);
  }
}

}  // namespace

void IssueServiceRequest(int32_t textId, const char* const* argTexts) {
  // The time is counted in frames: at a frame rate of 60 it is 300.
  Issue(kServiceTimedMessage, int32_t(5 * gDisplayTiming.frameRate), textId, argTexts);
}

void ServiceRequestCall(int32_t textId, const char* const* argTexts) {
  Issue(kServiceMessage, kServiceDefaultDisplayTime, textId, argTexts);
}

int32_t IsServiceMessageShowing() {
  const RequestHub* hub = gRequestHub;
  return hub != nullptr && hub->remainingTime != 0 ? 1 : 0;
}
