/*
 * Keeps the task manager singleton, imitates one system task at a time from a script, and decodes
 * title storage records. A task is started, then polled until the poll answers 1; that poll
 * delivers the scripted result, and the failure flag can be read afterwards.
 */
#include "ui/services/system_task_manager.h"

#include "engine/core/heap_object.h"

SystemTaskManager* gSystemTaskManager = nullptr;

SystemTaskManager::~SystemTaskManager() = default;

void CreateSystemTaskManager() { CreateHeapSingleton(gSystemTaskManager); }

void DestroySystemTaskManager() {
  DestroyHeapSingleton(gSystemTaskManager, &DeleteHeapObject<SystemTaskManager>);
}

int32_t GetSystemTaskWordA() { return gSystemTaskManager != nullptr ? gSystemTaskManager->wordA : 0; }

uint32_t CompareSystemTaskCounter() {
  // Without a manager the target is 1, so a counter of 0 answers 0 and a counter of 1 answers 1.
  const uint32_t target = gSystemTaskManager != nullptr ? gSystemTaskManager->counterTarget : 1;
  return gSystemServiceCounter >= target ? 1 : 0;
}

SystemTaskScript gSystemTaskScript{};

namespace {

// The one operation of the hub's system task.
struct RunningSystemTask {
  bool running = false;
  void* subject = nullptr;
  int32_t* result = nullptr;
  int32_t pollsLeft = 0;
  uint32_t failed = 0;
};
RunningSystemTask gRunningSystemTask{};

}  // namespace

uint32_t StartSystemTask(SystemServiceHub*, void* subject, int32_t* result, uint32_t, int32_t) {
  // There is a single slot: a second start is refused with 0 until polling has completed the
  // first.
  if (gRunningSystemTask.running) return 0;
  gRunningSystemTask = RunningSystemTask{true, subject, result, gSystemTaskScript.pendingPolls, 0};
  return 1;
}

void ReleaseSystemTaskResult(const int32_t* result) {
  // The result pointer is borrowed, so an owner whose storage goes away early detaches it here;
  // otherwise the completing poll would write to dead memory. The task itself keeps running.
  if (result != nullptr && gRunningSystemTask.result == result) gRunningSystemTask.result = nullptr;
}

uint32_t CallSystemTaskManager(SystemServiceHub*) {
  RunningSystemTask& t = gRunningSystemTask;
  if (!t.running) return 1;
  // With pendingPolls 2, the first two polls answer 0 and the third completes. A count of 0 or
  // less completes on the first poll.
  if (t.pollsLeft > 0) {
    t.pollsLeft -= 1;
    return 0;
  }
  // Result and failure flag are read from the script at completion, whereas the poll count was
  // copied at the start; changing the script in between affects only the first two.
  if (t.result != nullptr) *t.result = gSystemTaskScript.completionResult;
  t.failed = gSystemTaskScript.fails;
  t.running = false;
  t.subject = nullptr;
  t.result = nullptr;
  return 1;
}

// The flag outlives the completed task and goes back to 0 when the next one starts.
uint32_t GetWordAFlag(SystemServiceHub*) { return gRunningSystemTask.failed; }

void* RunningSystemTaskSubject() { return gRunningSystemTask.running ? gRunningSystemTask.subject : nullptr; }

bool ConvertTitleStorageRecord(ByteView bytes, TitleStorageRecord* out) {
  if (out == nullptr || !bytes.Has(0, kTitleStorageRecordBytes)) return false;
  // Decoded into a local, so the caller's record is replaced only by a complete one.
  TitleStorageRecord r;
  r.key = *bytes.LE32(0);
  r.head = *bytes.LE16(4);
  // Twelve little-endian halfwords at offsets 6 to 28; the last field follows at 30, so the layout
  // covers 32 bytes.
  for (size_t k = 0; k < 12; ++k) r.values[k] = *bytes.LE16(6 + 2 * k);
  r.last = *bytes.LE16(30);
  *out = r;
  return true;
}
