#include "title/io_service_thread.h"

#include <atomic>

#include "engine/core/async_job_queue.h"
#include "engine/core/heap_object.h"
#include "engine/core/log.h"
#include "engine/core/thread_heap.h"
#include "engine/core/thread_update_queue.h"
#include "engine/file_service/file_cache_controller.h"
#include "engine/files/file_request_service.h"
#include "engine/files/file_system.h"
#include "engine/game_root.h"
#include "runtime/xapi/kernel_object.h"
#include "runtime/xapi/xevent.h"
#include "runtime/xapi/xthread.h"
#include "runtime/xapi/xtime.h"
#include "title/thread_params.h"
#include "title/title_data.h"

IoServiceThread* gIoServiceThread = nullptr;

namespace {
// At shutdown the thread goes quiet: it keeps running (completion routines
// still run in its sleeps) but no longer touches the services that the
// shutdown frees.
std::atomic<uint32_t> gQuietRequested{0};
std::atomic<uint32_t> gQuiet{0};
// The thread's update queue: merged while the destructor waits, since the
// thread may be waiting for a merge the ended frame loop no longer does.
std::atomic<ThreadUpdateQueue*> gIoServiceQueue{nullptr};
// The thread outlives its object; the title's end waits for it.
std::atomic<uint32_t> gIoServiceEnding{0};
HANDLE gIoThreadHandle = nullptr;
constexpr uint32_t kQuietWaitMs = 1000;
}  // namespace

IoServiceThread::IoServiceThread() {
  gQuietRequested = 0;
  gQuiet = 0;
  gIoServiceEnding = 0;
  eventHandle = CreateEvent(nullptr, FALSE, FALSE, kIoServiceEventName);
  // Its stack is not taken from the engine threads' budget.
  threadHandle = CreateThread(nullptr, kIoServiceStackBytes, GetThreadParams(kIoServiceParams)->entry, this,
                              CREATE_SUSPENDED, &threadId);
  if (threadHandle != nullptr) {
    SetThreadPriority(threadHandle, 0);
    SetThreadProcessor(threadHandle, kIoServiceProcessor);
  }
  gIoThreadHandle = threadHandle;
  gIoServiceThread = this;
}

IoServiceThread::~IoServiceThread() {
  if (gIoServiceThread == this) gIoServiceThread = nullptr;
  CloseHandle(eventHandle);
  gQuietRequested = 1;
  if (threadHandle == nullptr) return;
  for (uint32_t waited = 0; gQuiet.load() == 0 && waited < kQuietWaitMs; waited += kIoServicePassMs) {
    if (ThreadUpdateQueue* queue = gIoServiceQueue.load()) MergeThreadQueue(queue);
    Sleep(kIoServicePassMs);
  }
  if (gQuiet.load() == 0) EngineLog().warn("I/O service thread did not go quiet within {} ms", kQuietWaitMs);
  // The thread and its handle are left alone: it runs until the title ends.
}

IoServiceThread* DeleteIoServiceThread(IoServiceThread* thread, uint32_t flags) {
  return DeleteHeapObject(thread, flags);
}

void EndIoServiceThread() {
  if (gIoThreadHandle == nullptr) return;
  gQuietRequested = 1;
  gIoServiceEnding = 1;
  // A thread still waiting for a merge is let go: no frame merges any more.
  for (uint32_t waited = 0; waited < kQuietWaitMs; waited += kIoServicePassMs) {
    if (ThreadUpdateQueue* queue = gIoServiceQueue.load()) SetEvent(queue->mergeEvent);
    if (WaitForSingleObject(gIoThreadHandle, kIoServicePassMs) == WAIT_OBJECT_0) {
      gIoThreadHandle = nullptr;
      return;
    }
  }
  EngineLog().warn("I/O service thread did not end with the title");
}

uint32_t FileCacheMayIdle(uint32_t now, uint32_t lastIo, bool busy) {
  return (now - kFileCacheIdleAfterMs > lastIo && !busy) ? 1 : 0;
}

bool IoServiceBusy() {
  if (gUserRecordTable == nullptr) return false;
  if (AnyUserRecordInBusyState(gUserRecordTable) != 0) return true;
  const uint32_t layout = GetGameStatics()->U32(GameStaticsLayout::kMemoryLayoutWord);
  return layout == 4 || layout == 7 || layout == 8;
}

uint32_t IoServiceAwaitsMerge() { return ThreadUpdateQueueAwaitsMerge(gIoServiceQueue.load()); }

uint32_t IoServiceParksEachPass() {
  return gIoServiceQueue.load() != nullptr && gAsyncJobQueue != nullptr && gQuietRequested.load() == 0 ? 1
                                                                                                       : 0;
}

DWORD IoServiceLoop(void*) {
  RegisterHeapThread(GetCurrentThreadId());
  SetThreadHeap(0);
  ThreadUpdateQueue* queue = NewHeapObject<ThreadUpdateQueue>(0u);
  gIoServiceQueue = queue;
  uint32_t lastIo = kNoFileWorkYet;
  for (;;) {
    SleepEx(kIoServicePassMs, TRUE);
    if (gQuietRequested.load() != 0) {
      gQuiet = 1;
      while (gIoServiceEnding.load() == 0) SleepEx(kIoServicePassMs, TRUE);
      return 0;
    }
    if (HasPendingFileRequests() != 0) {
      if (gFileCacheController != nullptr) SetFileCacheIdle(gFileCacheController, 0);
      ServiceFileRequests();
      // A completed read is delivered in the same pass: the pass parks
      // below until the game thread's next merge, and a requester that
      // releases its request on the game thread meanwhile waits for that
      // delivery.
      if (FileRequestCompletionDue() != 0) ServiceFileRequests();
      lastIo = GetTickCount();
      if (queue != nullptr) SyncThreadUpdateQueue(queue);
    }
    if (gAsyncJobQueue != nullptr) {
      RunAsyncJob(gAsyncJobQueue);
      if (queue != nullptr) SyncThreadUpdateQueue(queue);
    }
    const uint32_t now = GetTickCount();
    if (gFileCacheController != nullptr) {
      SetFileCacheIdle(gFileCacheController, FileCacheMayIdle(now, lastIo, IoServiceBusy()));
    }
  }
}
