/*
 * Builds, runs and tears down the system services' hub, the frame handler that owns the content
 * tables, the task set and the notification poller's state. `Run` advances the current task, turns
 * its end into a scan state, and then sees to the boot file, the task manager and the poller. The
 * constructor also installs the functions through which the unlock store asks about content; they
 * find the hub through `gSystemServiceHub`, which the destructor clears.
 */
#include "screens/services/system_services.h"

#include <new>

#include "base/blob.h"
#include "engine/core/dispatcher.h"
#include "engine/core/heap_object.h"
#include "engine/core/log.h"
#include "engine/core/thread_heap.h"
#include "engine/file_service/boot_file.h"
#include "engine/game_root.h"
#include "engine/records/player_record_store.h"
#include "engine/records/record_layouts.h"
#include "engine/records/record_store_init.h"
#include "engine/records/unlock_items.h"
#include "screens/services/boot/language_defaults.h"
#include "screens/services/system_task_manager.h"
#include "screens/services/tasks/entry_factory.h"
#include "screens/services/tasks/hub_content.h"
#include "screens/services/tasks/notification_poller.h"
#include "screens/services/tasks/system_task_set.h"

SystemServiceHub* gSystemServiceHub = nullptr;

namespace {

// The unlock store's questions about downloaded content, answered by the
// hub's record table while the hub exists.
uint32_t AskReadySlotAvailable(uint32_t id) {
  return gSystemServiceHub ? HubRecordReadySlotAvailable(gSystemServiceHub, id) : 0;
}
uint32_t AskListedSlotAAvailable(uint32_t id) {
  return gSystemServiceHub ? HubRecordListedSlotAAvailable(gSystemServiceHub, id) : 0;
}
uint32_t AskListedSlotAListed(uint32_t id) {
  return gSystemServiceHub ? HubRecordListedSlotAListed(gSystemServiceHub, id) : 0;
}
uint32_t AskListedSlotBAvailable(uint32_t id) {
  return gSystemServiceHub ? HubRecordListedSlotBAvailable(gSystemServiceHub, id) : 0;
}
uint32_t AskListedSlotBListed(uint32_t id) {
  return gSystemServiceHub ? HubRecordListedSlotBListed(gSystemServiceHub, id) : 0;
}

}  // namespace

SystemServiceHub::SystemServiceHub() : FrameHandler(kSystemServiceGroup) {
  gSystemServiceHub = this;
  InstallContentRecordQuestions({AskReadySlotAvailable, AskListedSlotAAvailable, AskListedSlotAListed,
                                 AskListedSlotBAvailable, AskListedSlotBListed});
  InitEntryList(&entryList);
  InitContentRecordTable(&recordTable);
  entryFactory = CreateEntryFactory();
  // A failed allocation skips the construction, which is why `Run`, the destructor and
  // `HubIsTaskRunning` test the set for null.
  if (void* memory = AllocHeapBlock(sizeof(SystemTaskSet), kAllocObject))
    taskSet = ConstructSystemTaskSet(memory);
  CreateScratchBlock(&scratchBlocks);
  if (void* memory = AllocHeapBlock(sizeof(NotificationPollerState), kAllocObject)) {
    pollerState = new (memory) NotificationPollerState();
    InitNotificationPollerState(pollerState);
  }
}

SystemServiceHub::~SystemServiceHub() {
  if (pollerState != nullptr) {
    // The state is shut down first, then destroyed, then its memory is returned under the
    // allocation kind it was taken with.
    DestroyNotificationPollerState(pollerState);
    pollerState->~NotificationPollerState();
    HeapFree(pollerState, kAllocObject);
    pollerState = nullptr;
  }
  // The set is the hub's for the program's life; it goes with the hub here,
  // since the hub's storage goes too.
  if (taskSet != nullptr) {
    taskSet->~SystemTaskSet();
    HeapFree(taskSet, kAllocObject);
    taskSet = nullptr;
  }
  // Packs still loaded go back with the hub: their buffers and their
  // memory files would otherwise outlive it.
  HubReleaseEntries(this);
  // Emptied only now, so that the release above still had the entries to go through.
  ClearEntryList(&entryList);
  if (entryFactory != nullptr) DeleteEntryFactory(entryFactory, 1);
  entryFactory = nullptr;
  FreeSnapshotBlocks(&scratchBlocks);
  ResetContentRecordTable(&recordTable);
  // A hub that is no longer the current one leaves both the pointer and the installed questions
  // alone.
  if (gSystemServiceHub == this) {
    RemoveContentRecordQuestions();
    gSystemServiceHub = nullptr;
  }
}

void SystemServiceHub::Run() {
  if (taskSet != nullptr && TaskSetAdvanceCurrent(taskSet) != 0) {
    // The status is taken before `current` is dropped below. Whatever its value, a running scan
    // becomes ready and a releasing one idle; other states stay.
    if (taskSet->current != nullptr) {
      lastTaskResult = static_cast<int32_t>(taskSet->current->status);
      if (scanState == kScanRunning)
        scanState = kScanReady;
      else if (scanState == kScanReleasing)
        scanState = kScanIdle;
    }
    taskSet->current = nullptr;
  }
  // Once the renderer start step is finished with the boot file.
  if (bootFileReleased == 0) bootFileReleased = BootFileReleaser();
  if (gSystemTaskManager != nullptr) gSystemTaskManager->Update();
  if (pollerState != nullptr) NotificationPoller(pollerState);
}

// The hub itself must not be null; only a missing task set is answered with 0.
uint32_t HubIsTaskRunning(const SystemServiceHub* hub) {
  return hub->taskSet != nullptr ? TaskSetIsCurrentRunning(hub->taskSet) : 0;
}

uint32_t HubNotificationPending() {
  const SystemServiceHub* hub = gSystemServiceHub;
  if (hub == nullptr) return 0;
  // The override wins over the poller, so it reports 1 even without a poller state.
  if (hub->notificationOverride != 0) return 1;
  return hub->pollerState != nullptr ? static_cast<uint32_t>(hub->pollerState->deviceLost) : 0;
}

uint32_t SystemServiceHubConsistencyCheck(SystemServiceHub* hub, const uint8_t* statics) {
  if (hub == nullptr || statics == nullptr) return 1;
  const uint8_t* words = statics + RecordStaticsLayout::kServiceWords;
  uint32_t stamp[2] = {};
  // Stored big-endian, four bytes to a word: word 1 is read from bytes 4 to 7 after
  // `kServiceWords`.
  stamp[kKeyStampMaskWord] = LoadBE32(words + 4 * kKeyStampMaskWord);
  stamp[kKeyStampLevelWord] = LoadBE32(words + 4 * kKeyStampLevelWord);
  return HubCheckRecordBlock(hub, 0, stamp);
}

void SystemServiceHubRefreshAfterLoad(SystemServiceHub* hub) {
  if (hub != nullptr) HubUpdateStoreKeyMask(hub);
}

void ServiceHubEnterScreen(SystemServiceHub* hub) {
  if (hub == nullptr) return;
  for (int32_t k = 0; k < 2; ++k) {
    if (JobHandler* job = hub->screenJobs[k]) {
      // Saved before the move so that `ServiceHubLeaveScreen` can put it back. A second enter
      // without a leave between them would save the screen's group in its place.
      hub->savedScreenJobGroups[k] = job->group;
      SetJobGroup(job, kServiceHubScreenJobGroups[k]);
    }
  }
}

void ServiceHubLeaveScreen(SystemServiceHub* hub) {
  if (hub == nullptr) return;
  for (int32_t k = 0; k < 2; ++k) {
    // Needs the group saved by an earlier enter; a slot without a job is passed over.
    if (JobHandler* job = hub->screenJobs[k]) SetJobGroup(job, hub->savedScreenJobGroups[k]);
  }
}
