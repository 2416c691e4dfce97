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
    case 1:
      if (manager->GetContentCount() == 0) {
        state = 3;
        break;
      }
      manager->BeginOpenContent(itemCounter);
      state = 2;
      break;
    case 2:
      if (manager->PollOpenContent() != 0) break;
      if (manager->IsContentOpen() != 0) {
        HubAddEntry(hub, itemCounter);
      } else {
        HubSetRejectedFlag(hub, 1);
      }
      ++itemCounter;
      state = static_cast<uint32_t>(itemCounter) == manager->GetContentCount() ? 3 : 1;
      break;
    case 3:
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
    case 1:
      if (itemCounter < static_cast<int32_t>(manager->GetContentCount())) {
        if (skipInUse == 1 && HubHasEntryWithId(hub, itemCounter) != 0) {
          ++itemCounter;
          break;
        }
        manager->BeginCloseContent(itemCounter);
        state = 2;
      } else {
        state = 3;
      }
      break;
    case 2:
      if (manager->PollCloseContent() != 0) break;
      ++itemCounter;
      state = 1;
      break;
    case 3:
      Finish();
      break;
    default:
      break;
  }
}

int32_t ContentCloseOneTask::Begin() { return BeginSteps(); }

void ContentCloseOneTask::Update(SystemServiceHub*, SystemTaskManager* manager) {
  switch (state) {
    case 1:
      if (itemIndex < 0) {
        state = 3;
        break;
      }
      manager->BeginCloseContent(itemIndex);
      state = 2;
      break;
    case 2:
      if (manager->PollCloseContent() == 0) state = 3;
      break;
    case 3:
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
  return gRecordHostStateQuery != nullptr ? gRecordHostStateQuery() : kRecordHostDone;
}

}  // namespace

void SetRecordHostStateQuery(RecordHostStateQuery query) { gRecordHostStateQuery = query; }

RecordHostStateQuery GetRecordHostStateQuery() { return gRecordHostStateQuery; }

ContentIndicatorTask::~ContentIndicatorTask() { FreeTaskStatusIndicator(&indicator); }

int32_t ContentIndicatorTask::Begin() {
  subStep = 0;
  return BeginSteps();
}

void ContentIndicatorTask::IndicatorStep(int32_t kind, int32_t next) {
  if (subStep == 0) {
    indicator = CreateTaskStatusIndicator(kind);
    subStep = 1;
  } else if (IsStatusIndicatorReady(indicator) != 0) {
    TearDownTaskStatusIndicator(&indicator);
    subStep = 0;
    state = next;
  }
}

bool ContentIndicatorTask::FilesQuiet() {
  if (subStep == 0 || PendingFileRequestCount() != 0) return false;
  subStep = 0;
  return true;
}

void ContentSettleTask::Update(SystemServiceHub* hub, SystemTaskManager*) {
  switch (state) {
    case 1:
      subStep = 0;
      state = HubAnyEntryActive(hub) != 0 ? 3 : 4;
      break;
    case 3:
      IndicatorStep(1, 4);
      break;
    case 4:
      if (subStep == 0) {
        subStep = 1;
      } else if (FilesQuiet()) {
        state = 5;
      }
      break;
    case 5:
      subStep = 0;
      Finish();
      break;
    default:
      break;
  }
}

void SetTaskWords20And24(ContentRefreshTask* task, int32_t delayFlag, int32_t parameter) {
  task->delayFlag = delayFlag;
  task->parameter = parameter;
}

void ContentRefreshTask::Update(SystemServiceHub* hub, SystemTaskManager*) {
  switch (state) {
    case 1:
      if (delayFlag != 0) {
        subStep = 0;
        state = 2;
        break;
      }
      [[fallthrough]];
    case 2:
      subStep = 0;
      state = HubAnyEntryActive(hub) != 0 ? 3 : 5;
      break;
    case 3:
      IndicatorStep(0, 4);
      break;
    case 4:
      if (subStep == 0) {
        PrepareRefreshRecords(hub);
        subStep = 1;
      } else if (FilesQuiet()) {
        RefreshIdRecords(hub);
        state = 5;
      }
      break;
    case 5:
      if (subStep == 0) {
        if (RecordHostState() != kRecordHostBusy) subStep = 1;
      } else if (FilesQuiet()) {
        state = 6;
      }
      break;
    case 6:
      StoreEntryKeyStamp();
      subStep = 0;
      Finish();
      break;
    default:
      break;
  }
}

int32_t ContentScanTask::Begin() { return BeginSteps(); }

void SetTaskWords16And20(ContentScanTask* task, int32_t delayFlag, int32_t parameter) {
  task->delayFlag = delayFlag;
  task->parameter = parameter;
}

void ContentScanTask::Update(SystemServiceHub* hub, SystemTaskManager* manager) {
  switch (state) {
    case 1:
      if (manager->BeginContentEnumeration() == 0) {
        status = kScanEnumerationRefused;
        state = 7;
      } else {
        state = 2;
      }
      break;
    case 2:
      if (manager->PollContentEnumeration() != 0) break;
      if (manager->GetContentCount() == 0) {
        state = 7;
        break;
      }
      SystemTaskReset(&openAll);
      state = 3;
      break;
    case 3: {
      const ChildEnd end = StepChild(this, &openAll);
      if (end != ChildEnd::kRunning) state = end == ChildEnd::kFailed ? 7 : 4;
      break;
    }
    case 4: {
      if (PendingFileRequestCount() != 0) break;
      const uint32_t n = manager->GetContentCount();
      ContentEntry* candidates[kMaxContentEntries] = {};
      for (uint32_t j = 0; j < kMaxContentEntries; ++j)
        candidates[j] = j < n ? HubGetListEntry(hub, j) : nullptr;
      HubRebuildEntryTable(hub, candidates);
      SetTaskWords20And24(&refresh, delayFlag, parameter);
      SystemTaskReset(&refresh);
      state = 5;
      break;
    }
    case 5: {
      const ChildEnd end = StepChild(this, &refresh);
      if (end == ChildEnd::kRunning) break;
      if (end == ChildEnd::kFailed) HubReleaseEntries(hub);
      closeAll.skipInUse = 1;
      SystemTaskReset(&closeAll);
      state = 6;
      break;
    }
    case 6:
      if (StepChild(this, &closeAll) != ChildEnd::kRunning) state = 7;
      break;
    case 7:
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
    case 1:
      if (RecordHostState() == kRecordHostDone) state = 2;
      break;
    case 2: {
      if (HubHasEntries(hub) == 0 && itemIndex != 0) {
        HubReleaseEntries(hub);
        state = 6;
        break;
      }
      if (PendingFileRequestCount() != 0) break;
      const uint32_t n = manager->GetContentCount();
      if (static_cast<uint32_t>(itemIndex) < n) {
        if (HubHasEntryWithId(hub, itemIndex) != 0) {
          closeOne.itemIndex = itemIndex;
          SystemTaskReset(&closeOne);
          state = 3;
        } else {
          ++itemIndex;
        }
      } else {
        state = 4;
      }
      break;
    }
    case 3:
      if (StepChild(this, &closeOne) == ChildEnd::kRunning) break;
      ++itemIndex;
      state = 2;
      break;
    case 4:
      HubReleaseEntries(hub);
      SystemTaskReset(&settle);
      state = 5;
      break;
    case 5:
      if (StepChild(this, &settle) != ChildEnd::kRunning) state = 6;
      break;
    case 6:
      HubClearEntryList(hub);
      Finish();
      break;
    default:
      break;
  }
}

int32_t ContentRescanTask::Begin() {
  keyMask = gSystemServiceHub != nullptr ? HubEntryKeyMask(gSystemServiceHub) : 0;
  return BeginSteps();
}

void ContentRescanTask::Update(SystemServiceHub*, SystemTaskManager*) {
  switch (state) {
    case 1:
      SystemTaskReset(&release);
      state = 2;
      break;
    case 2: {
      const ChildEnd end = StepChild(this, &release);
      if (end == ChildEnd::kRunning) break;
      if (end == ChildEnd::kFailed) {
        state = 4;
        break;
      }
      SetTaskWords16And20(&scan, 1, static_cast<int32_t>(keyMask));
      SystemTaskReset(&scan);
      state = 3;
      break;
    }
    case 3:
      if (StepChild(this, &scan) != ChildEnd::kRunning) state = 4;
      break;
    case 4:
      Finish();
      break;
    default:
      break;
  }
}
