#include "engine/core/job_worker.h"

#include <cstdio>

#include "engine/core/dispatcher.h"
#include "engine/core/engine_core_data.h"
#include "engine/core/frame_barrier.h"
#include "engine/core/heap_object.h"
#include "engine/core/log.h"
#include "engine/core/thread_heap.h"
#include "runtime/xapi/kernel_object.h"
#include "runtime/xapi/xevent.h"

JobWorkerPool* gJobWorkerPool = nullptr;

JobWorkerPool::JobWorkerPool(uint32_t workerCount, GroupBeginHook beginGroupHook, GroupEndHook endGroupHook,
                             uint32_t inlineFirst)
    : workerCount(workerCount),
      inlineFirst(inlineFirst),
      beginGroupHook(beginGroupHook),
      endGroupHook(endGroupHook) {
  workers = static_cast<JobWorker**>(
      AllocHeapBlock(workerCount * static_cast<uint32_t>(sizeof(JobWorker*)), kAllocArray));
  if (workers == nullptr) {
    // Without a table no worker can be set; the job phase then runs nothing.
    EngineLog().error("Job worker table for {} workers could not be allocated", workerCount);
    this->workerCount = 0;
  } else {
    for (uint32_t i = 0; i < workerCount; ++i) workers[i] = nullptr;
  }
  gJobWorkerPool = this;
}

JobWorkerPool::~JobWorkerPool() {
  if (workers != nullptr) HeapFree(workers, kAllocArray);
  workers = nullptr;
  if (gJobWorkerPool == this) gJobWorkerPool = nullptr;
}

JobWorkerPool* CreateJobWorkerPool(uint32_t workerCount, GroupBeginHook beginGroupHook,
                                   GroupEndHook endGroupHook, uint32_t inlineFirst) {
  return NewHeapObject<JobWorkerPool>(workerCount, beginGroupHook, endGroupHook, inlineFirst);
}

JobWorkerPool* DeleteJobWorkerPool(JobWorkerPool* pool, uint32_t flags) {
  return DeleteHeapObject(pool, flags);
}

namespace {

// Runs a worker's groups on the calling thread as that worker: what its
// groups record goes to its own command buffer, also when it is not the
// thread's own worker.
void RunWorkerBatch(JobWorker* worker) {
  void* const own = GetThreadLocalWord();
  SetThreadLocalWord(worker);
  RunJobGroups(worker->index);
  SetThreadLocalWord(own);
}

// The worker's frame hook, on the calling thread as that worker.
void RunWorkerFrameHook(JobWorker* worker) {
  if (worker->frameHook == nullptr) return;
  void* const own = GetThreadLocalWord();
  SetThreadLocalWord(worker);
  worker->frameHook(worker);
  SetThreadLocalWord(own);
}

HANDLE CreateWorkerEvent(const char* text, uint32_t index) {
  char name[64];
  std::snprintf(name, sizeof(name), kJobWorkerEventPattern, text, index);
  return CreateEvent(nullptr, TRUE, FALSE, name);
}

}  // namespace

JobWorker::JobWorker(uint32_t index, const ThreadParams* params, uint32_t groupCount, WorkerHook syncHook,
                     WorkerHook frameHook, WorkerHook startHook, uint32_t inlineFlag, uint32_t heapIndex)
    : EngineThread(params),
      inlineFlag(inlineFlag),
      index(index),
      groupCount(groupCount),
      heapIndex(heapIndex),
      syncHook(syncHook),
      startHook(startHook),
      frameHook(frameHook) {
  startEvent = CreateWorkerEvent(kJobWorkerStartText, index);
  doneEvent = CreateWorkerEvent(kJobWorkerDoneText, index);
  if (inlineFlag != 0) SetThreadLocalWord(this);
}

JobWorker::~JobWorker() {
  CloseHandle(startEvent);
  CloseHandle(doneEvent);
  startEvent = nullptr;
  doneEvent = nullptr;
  if (GetThreadLocalWord() == this) SetThreadLocalWord(nullptr);
}

JobWorker* DeleteJobWorker(JobWorker* worker, uint32_t flags) { return DeleteHeapObject(worker, flags); }

void SetPoolWorker(JobWorkerPool* pool, JobWorker* worker) {
  if (worker->index >= pool->workerCount) {
    EngineLog().error("Job worker {} refused: the pool has {} workers", worker->index, pool->workerCount);
    return;
  }
  pool->workers[worker->index] = worker;
}

uint32_t PoolBeginGroup(JobWorkerPool* pool, uint32_t group, uint32_t workerIndex) {
  return pool->beginGroupHook != nullptr ? pool->beginGroupHook(group, workerIndex) : 0;
}

void PoolEndGroup(JobWorkerPool* pool, uint32_t group, uint32_t workerIndex) {
  if (pool->endGroupHook != nullptr) pool->endGroupHook(group, workerIndex);
}

void KickJobWorkers(JobWorkerPool* pool) {
  // Mended: each frame hook runs here, before any groups, not where worker 0's groups change what it reads.
  for (uint32_t i = 0; i < pool->workerCount; ++i)
    if (JobWorker* worker = pool->workers[i]; worker != nullptr) RunWorkerFrameHook(worker);
  for (uint32_t i = 0; i < pool->workerCount; ++i) {
    JobWorker* worker = pool->workers[i];
    if (worker == nullptr || worker->inlineFlag != 0) continue;
    worker->batch.Post();
    SetEvent(worker->startEvent);
  }
}

void WaitJobWorkers(JobWorkerPool* pool) {
  for (uint32_t i = 0; i < pool->workerCount; ++i) {
    JobWorker* worker = pool->workers[i];
    if (worker == nullptr) continue;
    if (worker->inlineFlag != 0) {
      // An inline worker runs the groups of its own index, as the calling
      // thread's current worker for the while, also when more than one
      // worker runs inline on this thread.
      RunWorkerBatch(worker);
      worker->framesDone.fetch_add(1, std::memory_order_relaxed);
    } else if (pool->takeLateBatches != 0 && worker->batch.Claim()) {
      // Its thread has not begun the batch: waiting for the host to wake
      // it would cost more than the groups. The thread still passes the
      // frame barrier, which holds the next kick until it has.
      ScopedThreadHeap heap(worker->heapIndex);
      RunWorkerBatch(worker);
      worker->batch.Finish();
    } else {
      WaitForSingleObject(worker->doneEvent, INFINITE);
      ResetEvent(worker->doneEvent);
    }
  }
}

DWORD JobWorkerLoop(void* argument) {
  auto* worker = static_cast<JobWorker*>(static_cast<EngineThread*>(argument));
  if (worker->inlineFlag != 0) return 0;
  SetThreadLocalWord(worker);
  RegisterHeapThread(GetCurrentThreadId());
  SetThreadHeap(worker->heapIndex);
  if (worker->startHook != nullptr) worker->startHook(worker);
  FrameCheckpoint(gFrameBarrier);
  // The start event is read once: after a batch's last step the thread
  // touches nothing of the worker until it is started again, and a worker
  // whose events were closed (destroyed) ends the thread.
  const HANDLE startEvent = worker->startEvent;
  for (;;) {
    if (WaitForSingleObject(startEvent, INFINITE) != WAIT_OBJECT_0) return 0;
    ResetEvent(startEvent);
    JobWorker* current = ThreadContext();
    // A batch the game thread took is not run twice, nor is a done sent
    // that nobody waits for.
    if (current->batch.Claim()) {
      RunWorkerBatch(current);
      current->batch.Finish();
      SetEvent(current->doneEvent);
    }
    FrameCheckpoint(gFrameBarrier);
    current->framesDone.fetch_add(1, std::memory_order_release);
  }
}

void CallWorkerSyncHooks(JobWorkerPool* pool) {
  if (pool == nullptr) return;
  for (uint32_t i = 0; i < pool->workerCount; ++i) {
    JobWorker* worker = pool->workers[i];
    if (worker != nullptr && worker->syncHook != nullptr) worker->syncHook(worker);
  }
}
