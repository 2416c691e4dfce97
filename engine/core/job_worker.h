// Job workers: run the dispatcher's job-handler groups in the job phase of
// every frame. Worker 0 is inline (the game thread runs its groups while it
// waits); worker 1 has its own engine thread, kicked once per frame. Which
// worker runs which group is answered by the pool's begin-group hook.
#pragma once

#include <atomic>
#include <cstdint>

#include "engine/core/claimed_work.h"
#include "engine/core/engine_thread.h"

class JobWorker;

using GroupBeginHook = uint32_t (*)(uint32_t group, uint32_t workerIndex);
using GroupEndHook = void (*)(uint32_t group, uint32_t workerIndex);
using WorkerHook = void (*)(JobWorker* worker);

class JobWorkerPool {
 public:
  // The pool of CreateJobWorkerPool; stores itself in gJobWorkerPool.
  JobWorkerPool(uint32_t workerCount, GroupBeginHook beginGroupHook, GroupEndHook endGroupHook,
                uint32_t inlineFirst);
  // DestroyJobWorkerPool: frees the worker table; the workers live on.
  virtual ~JobWorkerPool();

  JobWorkerPool(const JobWorkerPool&) = delete;
  JobWorkerPool& operator=(const JobWorkerPool&) = delete;

  JobWorker** workers = nullptr;
  uint32_t workerCount;
  uint32_t inlineFirst;
  GroupBeginHook beginGroupHook;
  GroupEndHook endGroupHook;
  // Nonzero: the job phase runs a threaded worker's batch on the game
  // thread when the worker's thread has not begun it by the time the
  // inline worker's groups are done (the game sets it; zero keeps every
  // batch on its worker's thread).
  uint32_t takeLateBatches = 0;
};

extern JobWorkerPool* gJobWorkerPool;

class JobWorker : public EngineThread {
 public:
  // ConstructJobWorker: the worker's thread exists, suspended, with the
  // worker as its argument. An inline worker becomes the calling thread's
  // current worker.
  JobWorker(uint32_t index, const ThreadParams* params, uint32_t groupCount, WorkerHook syncHook,
            WorkerHook frameHook, WorkerHook startHook, uint32_t inlineFlag, uint32_t heapIndex);
  // Closes the start and done events, then the engine thread.
  ~JobWorker() override;

  std::atomic<uint32_t> framesDone{0};
  uint32_t inlineFlag;
  uint32_t index;
  uint32_t groupCount;
  uint32_t heapIndex;
  HANDLE startEvent = nullptr;
  HANDLE doneEvent = nullptr;
  // A threaded worker's batch of the frame: posted by the kick, then taken
  // by whichever thread gets to it first (the worker's own, or the game
  // thread once its own groups are done), so that a worker thread the host
  // has not yet woken does not hold the frame up.
  ClaimedWork batch;
  WorkerHook syncHook;
  WorkerHook startHook;
  WorkerHook frameHook;
};

JobWorkerPool* CreateJobWorkerPool(uint32_t workerCount, GroupBeginHook beginGroupHook,
                                   GroupEndHook endGroupHook, uint32_t inlineFirst);
JobWorkerPool* DeleteJobWorkerPool(JobWorkerPool* pool, uint32_t flags);
JobWorker* DeleteJobWorker(JobWorker* worker, uint32_t flags);
// Stores the worker at its index; an index not below the count is refused.
void SetPoolWorker(JobWorkerPool* pool, JobWorker* worker);
uint32_t PoolBeginGroup(JobWorkerPool* pool, uint32_t group, uint32_t workerIndex);
void PoolEndGroup(JobWorkerPool* pool, uint32_t group, uint32_t workerIndex);
// The job phase, on the game thread: every worker's frame hook (on this
// thread, as that worker, before any worker's groups run), then start the
// threaded workers, run the inline worker's groups, wait for the others to
// be done (with the pool's takeLateBatches, a threaded worker's batch that
// its thread has not begun yet is run on the game thread instead, as an
// inline worker's is).
void KickJobWorkers(JobWorkerPool* pool);
void WaitJobWorkers(JobWorkerPool* pool);
// Entry function of a worker thread (argument: the JobWorker).
DWORD JobWorkerLoop(void* worker);
// Render thread: every worker's sync hook.
void CallWorkerSyncHooks(JobWorkerPool* pool);
// The calling thread's current worker, or null (inline: the command
// record writers read it once a record).
inline JobWorker* ThreadContext() { return static_cast<JobWorker*>(GetThreadLocalWord()); }
