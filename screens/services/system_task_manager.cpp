/*
 * Starts the manager's title-storage download and carries the hub's single system operation from
 * start through polling to its result. The operation functions use the hub's task set when there
 * is one and otherwise a stand-alone record driven by gSystemTaskScript, so callers follow the
 * same start, poll, read-failure order either way. The result pointer given at the start must stay
 * valid until the operation ends or the pointer is released.
 */
#include "screens/services/system_task_manager.h"

#include "engine/core/heap_object.h"
#include "runtime/xapi/xprofile.h"
#include "screens/profile/profile_manager.h"
#include "screens/services/system_services.h"
#include "screens/services/tasks/hub_content.h"
#include "screens/services/tasks/system_task_set.h"

SystemTaskManager* gSystemTaskManager = nullptr;

SystemTaskManager::SystemTaskManager() = default;

// Only a record still marked pending is cancelled; one that was never issued or has completed is
// left alone. The download's buffer and results are members too, so they go away with the record.
SystemTaskManager::~SystemTaskManager() {
  if (contentOverlapped.Internal == kOperationPending) XCancelOverlapped(&contentOverlapped);
  if (downloadOverlapped.Internal == kOperationPending) XCancelOverlapped(&downloadOverlapped);
}

void SystemTaskManager::Update() {}

int32_t SystemTaskManager::BeginTitleStorageDownload() {
  if (downloadRequested == 1) return 0;
  if (IsProfileUserOnLive(gProfileManager, static_cast<int32_t>(userIndex)) == 0) return 0;
  WCHAR serverPath[kServerPathChars];
  // In and out: the capacity goes in, and the platform writes the length back.
  DWORD pathLength = kServerPathChars;
  if (XStorageBuildServerPath(userIndex, XSTORAGE_FACILITY_PER_TITLE, nullptr, 0, kTitleStorageFileName,
                              serverPath, &pathLength) != 0)
    return 0;
  const DWORD started =
      XStorageDownloadToMemory(userIndex, serverPath, kDownloadBufferBytes, downloadBuffer,
                               kDownloadResultsBytes, &downloadResults, &downloadOverlapped);
  // A start the platform refused issued nothing that a poll could complete:
  // it is not counted as the one download, and the caller may try again.
  if (started != kOperationPending && started != 0) return 0;
  // Set for a start that is pending and for one that finished at once (0), so both use up the
  // single download.
  downloadRequested = 1;
  return 1;
}

void CreateSystemTaskManager() { CreateHeapSingleton(gSystemTaskManager); }

void DestroySystemTaskManager() {
  DestroyHeapSingleton(gSystemTaskManager, &DeleteHeapObject<SystemTaskManager>);
}

void SetSystemTaskController(uint32_t value) {
  if (gSystemTaskManager != nullptr) gSystemTaskManager->userIndex = value;
}

int32_t GetSystemTaskWordA() {
  return gSystemTaskManager != nullptr ? static_cast<int32_t>(gSystemTaskManager->downloadFailed) : 0;
}

// Example: highest level 2 against data version 3 gives 1. With neither entries nor a manager it
// compares 1 < 1 and gives 0.
uint32_t CompareSystemTaskCounter() {
  const int32_t counter =
      gSystemTaskManager != nullptr ? static_cast<int32_t>(gSystemTaskManager->dataVersion) : 1;
  return static_cast<int32_t>(HubMaxEntryLevel(gSystemServiceHub)) < counter ? 1 : 0;
}

SystemTaskScript gSystemTaskScript{};

namespace {

// The one operation of the hub's system task.
struct RunningSystemTask {
  bool running = false;
  void* subject = nullptr;
  int32_t* result = nullptr;
  int32_t pollsLeft = 0;
  // Outlives the operation, so GetWordAFlag can read it after the end; the next start resets it.
  uint32_t failed = 0;
};
RunningSystemTask gRunningSystemTask{};

// The hub's set, when the operation can run as one of its tasks.
SystemTaskSet* OperationTaskSet(SystemServiceHub* hub) { return hub != nullptr ? hub->taskSet : nullptr; }

}  // namespace

uint32_t StartSystemTask(SystemServiceHub* hub, void* subject, int32_t* result, uint32_t, int32_t) {
  if (SystemTaskSet* set = OperationTaskSet(hub)) {
    // Tested before the operation's fields are written: any current task refuses the start, and a
    // running operation keeps its own subject and result.
    if (set->current != nullptr) return 0;
    set->operation.subject = subject;
    set->operation.result = result;
    return TaskSetStart(set, &set->operation);
  }
  if (gRunningSystemTask.running) return 0;
  gRunningSystemTask = RunningSystemTask{true, subject, result, gSystemTaskScript.pendingPolls, 0};
  return 1;
}

// No hub is passed in, so both places that may hold the pointer are cleared: the stand-alone
// record and the global hub's set. The operation itself runs on.
void ReleaseSystemTaskResult(const int32_t* result) {
  if (result == nullptr) return;
  if (gRunningSystemTask.result == result) gRunningSystemTask.result = nullptr;
  if (SystemTaskSet* set = OperationTaskSet(gSystemServiceHub))
    if (set->operation.result == result) set->operation.result = nullptr;
}

uint32_t CallSystemTaskManager(SystemServiceHub* hub) {
  if (SystemTaskSet* set = OperationTaskSet(hub)) return static_cast<uint32_t>(TaskSetPollCurrent(set));
  RunningSystemTask& t = gRunningSystemTask;
  if (!t.running) return 1;
  // With pendingPolls 2 the first two polls answer 0 and the third completes the operation.
  if (t.pollsLeft > 0) {
    t.pollsLeft -= 1;
    return 0;
  }
  if (t.result != nullptr) *t.result = gSystemTaskScript.completionResult;
  t.failed = gSystemTaskScript.fails;
  t.running = false;
  t.subject = nullptr;
  t.result = nullptr;
  return 1;
}

uint32_t GetWordAFlag(SystemServiceHub* hub) {
  if (OperationTaskSet(hub) != nullptr) return hub->lastTaskResult != 0 ? 1 : 0;
  return gRunningSystemTask.failed;
}

void* RunningSystemTaskSubject() {
  // When the set's current task is a different one, its subject is not reported.
  if (SystemTaskSet* set = OperationTaskSet(gSystemServiceHub))
    if (set->current == &set->operation) return set->operation.subject;
  return gRunningSystemTask.running ? gRunningSystemTask.subject : nullptr;
}

bool ConvertTitleStorageRecord(ByteView bytes, TitleStorageRecord* out) {
  if (out == nullptr || !bytes.Has(0, kTitleStorageRecordBytes)) return false;
  TitleStorageRecord r;
  r.key = *bytes.LE32(0);
  r.head = *bytes.LE16(4);
  // The twelve values fill bytes 6 to 29 (k = 11 reads at 28), which puts the last word at 30.
  for (size_t k = 0; k < 12; ++k) r.values[k] = *bytes.LE16(6 + 2 * k);
  r.last = *bytes.LE16(30);
  *out = r;
  return true;
}
