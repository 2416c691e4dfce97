/*
 * Runs the content work as state machines that move a step at a time in Update and wait by staying
 * in their state. The simple tasks open or close packages through SystemTaskManager, whose single
 * operation record allows one at a time, and the indicator tasks wait for the status indicator and
 * for pending file requests. The composite tasks own their children, reset each one before its
 * first step and drive it through StepChild: a scan enumerates, opens, refreshes and closes, a
 * release closes and settles, and a rescan is a release followed by a scan.
 */
#include "screens/services/tasks/content_tasks.h"

#include "engine/files/file_request_service.h"
#include "screens/services/boot/status_indicator.h"
#include "screens/services/system_services.h"
#include "screens/services/system_task_manager.h"
#include "screens/services/tasks/hub_content.h"
#include "screens/services/tasks/key_stamp.h"
#include "screens/services/tasks/record_snapshot.h"

int32_t ContentOpenAllTask::Begin() {
  itemCounter = 0;
  return BeginSteps();
}

void ContentOpenAllTask::Update(SystemServiceHub* hub, SystemTaskManager* manager) {
  switch (state) {
    case kOpenNext:
      // An empty listing must end here, because the end test below is an equality made after the
      // counter has already moved to 1.
      if (manager->GetContentCount() == 0) {
        state = kOpenedAll;
        break;
      }
      // The result can be ignored: an open refused at once leaves a failed record, which the next
      // poll reports as finished but not open.
      manager->BeginOpenContent(itemCounter);
      state = kAwaitOpen;
      break;
    case kAwaitOpen:
      if (manager->PollOpenContent() != 0) break;
      if (manager->IsContentOpen() != 0) {
        HubAddEntry(hub, itemCounter);
      } else {
        // A package that does not open only sets the hub's flag; the remaining ones are still
        // tried.
        HubSetRejectedFlag(hub, 1);
      }
      ++itemCounter;
      // With two packages, the counter is 1 after the first, which opens the next, and 2 after the
      // second, which ends the run.
      state = static_cast<uint32_t>(itemCounter) == manager->GetContentCount() ? kOpenedAll : kOpenNext;
      break;
    case kOpenedAll:
      Finish();
      break;
    default:
      break;
  }
}

int32_t ContentCloseAllTask::Begin() {
  itemCounter = 0;
  return BeginSteps();
}

void ContentCloseAllTask::Update(SystemServiceHub* hub, SystemTaskManager* manager) {
  switch (state) {
    case kCloseNext:
      if (itemCounter < static_cast<int32_t>(manager->GetContentCount())) {
        // With skipInUse set to 1, packages the hub has an entry for stay open. Each one skipped
        // takes an update of its own.
        if (skipInUse == 1 && HubHasEntryWithId(hub, itemCounter) != 0) {
          ++itemCounter;
          break;
        }
        manager->BeginCloseContent(itemCounter);
        state = kAwaitClose;
      } else {
        state = kClosedAll;
      }
      break;
    case kAwaitClose:
      if (manager->PollCloseContent() != 0) break;
      ++itemCounter;
      state = kCloseNext;
      break;
    case kClosedAll:
      Finish();
      break;
    default:
      break;
  }
}

int32_t ContentCloseOneTask::Begin() { return BeginSteps(); }

void ContentCloseOneTask::Update(SystemServiceHub*, SystemTaskManager* manager) {
  switch (state) {
    case kCloseItem:
      // A negative index means there is nothing to close, and the task finishes normally.
      if (itemIndex < 0) {
        state = kClosed;
        break;
      }
      manager->BeginCloseContent(itemIndex);
      state = kAwaitClose;
      break;
    case kAwaitClose:
      if (manager->PollCloseContent() == 0) state = kClosed;
      break;
    case kClosed:
      Finish();
      break;
    default:
      break;
  }
}

namespace {

// One frame of a composite task's child: running until it has finished;
// then done, or failed, with its failure (its status word) made the
// parent's.
enum class ChildEnd { kRunning, kDone, kFailed };

// SystemTaskStart is called on every step, not just the first, and gives 0 until the child has
// ended. After that, a nonzero SystemTaskIsBusy marks failure. The child must have been reset
// before its first step.
ChildEnd StepChild(SystemTask* parent, SystemTask* child) {
  if (SystemTaskStart(child) == 0) return ChildEnd::kRunning;
  if (SystemTaskIsBusy(child) == 0) return ChildEnd::kDone;
  parent->status = child->status;
  return ChildEnd::kFailed;
}

// The two self-loading front-end resource objects a refresh would start
// have no resource of their own in this game; only the record work of the
// step runs.
void PrepareRefreshRecords(SystemServiceHub* hub) {
  // The spare block exists only when the scan parameter is 1. RefreshIdRecords tests the same
  // value before it restores and frees the block, so the parameter must not change between the
  // two.
  if (HubGetScanParameter(hub) == 1) {
    ScratchBlockPair* pair = HubGetScratchBlock(hub);
    CreateSpareSnapshotBlock(pair);
    SaveSpareSnapshot(pair);
  }
}

void RefreshIdRecords(SystemServiceHub* hub) {
  ScratchBlockPair* pair = HubGetScratchBlock(hub);
  SaveRecordSnapshot(pair);
  if (HubGetScanParameter(hub) == 1) {
    RestoreSpareSnapshot(pair);
    FreeSpareSnapshotBlock(pair);
    UpdateEntryKeyStamp();
  }
  StoreEntryKeyStamp();
}

RecordHostStateQuery gRecordHostStateQuery = nullptr;

int32_t RecordHostState() {
  // With no query installed the host counts as done, so the tasks that wait for it go straight on.
  return gRecordHostStateQuery != nullptr ? gRecordHostStateQuery() : kRecordHostDone;
}

}  // namespace

void SetRecordHostStateQuery(RecordHostStateQuery query) { gRecordHostStateQuery = query; }

RecordHostStateQuery GetRecordHostStateQuery() { return gRecordHostStateQuery; }

// Covers a task destroyed while its indicator is still up, before IndicatorStep could tear it
// down.
ContentIndicatorTask::~ContentIndicatorTask() { FreeTaskStatusIndicator(&indicator); }

int32_t ContentIndicatorTask::Begin() {
  subStep = kSubStepStart;
  return BeginSteps();
}

// The first call creates the indicator and later calls wait until it is ready. Resetting subStep
// before moving on lets the next state begin with its own first half.
void ContentIndicatorTask::IndicatorStep(int32_t kind, int32_t next) {
  if (subStep == kSubStepStart) {
    indicator = CreateTaskStatusIndicator(kind);
    subStep = kSubStepWait;
  } else if (IsStatusIndicatorReady(indicator) != 0) {
    TearDownTaskStatusIndicator(&indicator);
    subStep = kSubStepStart;
    state = next;
  }
}

// Gives false until the calling state has moved subStep on, so the quiet test comes at least one
// update after that state's first half. Success resets subStep for the next state.
bool ContentIndicatorTask::FilesQuiet() {
  if (subStep == kSubStepStart || PendingFileRequestCount() != 0) return false;
  subStep = kSubStepStart;
  return true;
}

void ContentSettleTask::Update(SystemServiceHub* hub, SystemTaskManager*) {
  switch (state) {
    case kCheckEntries:
      subStep = kSubStepStart;
      state = HubAnyEntryActive(hub) != 0 ? kShowIndicator : kAwaitFilesQuiet;
      break;
    case kShowIndicator:
      IndicatorStep(1, kAwaitFilesQuiet);
      break;
    case kAwaitFilesQuiet:
      if (subStep == kSubStepStart) {
        subStep = kSubStepWait;
      } else if (FilesQuiet()) {
        state = kSettled;
      }
      break;
    case kSettled:
      subStep = kSubStepStart;
      Finish();
      break;
    default:
      break;
  }
}

void SetRefreshOptions(ContentRefreshTask* task, int32_t delayFlag, int32_t parameter) {
  task->delayFlag = delayFlag;
  task->parameter = parameter;
}

void ContentRefreshTask::Update(SystemServiceHub* hub, SystemTaskManager*) {
  switch (state) {
    case kDelay:
      // A nonzero flag puts the entry check off by one update; with 0 it runs in this same update.
      if (delayFlag != 0) {
        subStep = kSubStepStart;
        state = kCheckEntries;
        break;
      }
      [[fallthrough]];
    case kCheckEntries:
      subStep = kSubStepStart;
      // Without an active entry both the indicator and the record refresh are skipped.
      state = HubAnyEntryActive(hub) != 0 ? kShowIndicator : kAwaitRecordHost;
      break;
    case kShowIndicator:
      IndicatorStep(0, kRefreshRecords);
      break;
    case kRefreshRecords:
      if (subStep == kSubStepStart) {
        PrepareRefreshRecords(hub);
        subStep = kSubStepWait;
      } else if (FilesQuiet()) {
        RefreshIdRecords(hub);
        state = kAwaitRecordHost;
      }
      break;
    case kAwaitRecordHost:
      if (subStep == kSubStepStart) {
        // While the host is busy subStep stays at the start, so the wait for file requests has not
        // begun yet.
        if (RecordHostState() != kRecordHostBusy) subStep = kSubStepWait;
      } else if (FilesQuiet()) {
        state = kRefreshed;
      }
      break;
    case kRefreshed:
      // Also reached by the path that skipped RefreshIdRecords, so the stamp is stored on every
      // completed refresh.
      StoreEntryKeyStamp();
      subStep = kSubStepStart;
      Finish();
      break;
    default:
      break;
  }
}

int32_t ContentScanTask::Begin() { return BeginSteps(); }

void SetScanOptions(ContentScanTask* task, int32_t delayFlag, int32_t parameter) {
  task->delayFlag = delayFlag;
  task->parameter = parameter;
}

void ContentScanTask::Update(SystemServiceHub* hub, SystemTaskManager* manager) {
  switch (state) {
    case kEnumerate:
      if (manager->BeginContentEnumeration() == 0) {
        status = kScanEnumerationRefused;
        state = kScanned;
      } else {
        state = kAwaitEnumeration;
      }
      break;
    case kAwaitEnumeration:
      if (manager->PollContentEnumeration() != 0) break;
      if (manager->GetContentCount() == 0) {
        state = kScanned;
        break;
      }
      SystemTaskReset(&openAll);
      state = kOpenAll;
      break;
    case kOpenAll: {
      const ChildEnd end = StepChild(this, &openAll);
      // A failed child has already left its status in this task, so going to kScanned ends the
      // scan with that failure.
      if (end != ChildEnd::kRunning) state = end == ChildEnd::kFailed ? kScanned : kBuildTable;
      break;
    }
    case kBuildTable: {
      if (PendingFileRequestCount() != 0) break;
      const uint32_t n = manager->GetContentCount();
      ContentEntry* candidates[kMaxContentEntries] = {};
      // With 3 packages listed, slots 0 to 2 come from the hub's list and the rest stay null.
      for (uint32_t j = 0; j < kMaxContentEntries; ++j)
        candidates[j] = j < n ? HubGetListEntry(hub, j) : nullptr;
      HubRebuildEntryTable(hub, candidates);
      SetRefreshOptions(&refresh, delayFlag, parameter);
      SystemTaskReset(&refresh);
      state = kRefresh;
      break;
    }
    case kRefresh: {
      const ChildEnd end = StepChild(this, &refresh);
      if (end == ChildEnd::kRunning) break;
      // A failed refresh gives up the entries, but the scan still goes on to close packages.
      if (end == ChildEnd::kFailed) HubReleaseEntries(hub);
      closeAll.skipInUse = 1;
      SystemTaskReset(&closeAll);
      state = kCloseUnused;
      break;
    }
    case kCloseUnused:
      if (StepChild(this, &closeAll) != ChildEnd::kRunning) state = kScanned;
      break;
    case kScanned:
      Finish();
      break;
    default:
      break;
  }
}

int32_t ContentReleaseTask::Begin() {
  itemIndex = 0;
  return BeginSteps();
}

void ContentReleaseTask::Update(SystemServiceHub* hub, SystemTaskManager* manager) {
  switch (state) {
    case kAwaitRecordHost:
      // Stricter than the refresh task, which goes on in any state but busy: here the host must be
      // done.
      if (RecordHostState() == kRecordHostDone) state = kCloseNext;
      break;
    case kCloseNext: {
      // Once an item has been passed and the hub has no entries left, the remaining items and the
      // settle step are skipped. At index 0 the normal path runs, so an empty listing still
      // reaches kReleaseEntries.
      if (HubHasEntries(hub) == 0 && itemIndex != 0) {
        HubReleaseEntries(hub);
        state = kReleased;
        break;
      }
      if (PendingFileRequestCount() != 0) break;
      const uint32_t n = manager->GetContentCount();
      if (static_cast<uint32_t>(itemIndex) < n) {
        if (HubHasEntryWithId(hub, itemIndex) != 0) {
          closeOne.itemIndex = itemIndex;
          SystemTaskReset(&closeOne);
          state = kAwaitClose;
        } else {
          ++itemIndex;
        }
      } else {
        state = kReleaseEntries;
      }
      break;
    }
    case kAwaitClose:
      // A failed close does not stop the loop: its status is kept, and the next item follows.
      if (StepChild(this, &closeOne) == ChildEnd::kRunning) break;
      ++itemIndex;
      state = kCloseNext;
      break;
    case kReleaseEntries:
      // The list itself is cleared only in kReleased, after the settle child has asked the hub for
      // active entries.
      HubReleaseEntries(hub);
      SystemTaskReset(&settle);
      state = kSettle;
      break;
    case kSettle:
      if (StepChild(this, &settle) != ChildEnd::kRunning) state = kReleased;
      break;
    case kReleased:
      HubClearEntryList(hub);
      Finish();
      break;
    default:
      break;
  }
}

int32_t ContentRescanTask::Begin() {
  // Taken before the release child clears the hub's entry list, since the later scan needs the
  // keys as they were. Without a hub the mask is 0.
  keyMask = gSystemServiceHub != nullptr ? HubEntryKeyMask(gSystemServiceHub) : 0;
  return BeginSteps();
}

void ContentRescanTask::Update(SystemServiceHub*, SystemTaskManager*) {
  switch (state) {
    case kRelease:
      SystemTaskReset(&release);
      state = kAwaitRelease;
      break;
    case kAwaitRelease: {
      const ChildEnd end = StepChild(this, &release);
      if (end == ChildEnd::kRunning) break;
      // A failed release skips the scan, and the rescan ends with the release's status.
      if (end == ChildEnd::kFailed) {
        state = kRescanned;
        break;
      }
      // The scan passes both values on to its refresh child: the 1 delays the entry check by an
      // update, and the mask travels as the parameter.
      SetScanOptions(&scan, 1, static_cast<int32_t>(keyMask));
      SystemTaskReset(&scan);
      state = kScan;
      break;
    }
    case kScan:
      if (StepChild(this, &scan) != ChildEnd::kRunning) state = kRescanned;
      break;
    case kRescanned:
      Finish();
      break;
    default:
      break;
  }
}
