// Engine threads, frame barrier, job workers, thread update queues and the
// async job queue, with real threads.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/core/async_job_queue.h"
#include "engine/core/dispatcher.h"
#include "engine/core/engine_thread.h"
#include "engine/core/frame_barrier.h"
#include "engine/core/handlers.h"
#include "engine/core/heap_object.h"
#include "engine/core/job_worker.h"
#include "engine/core/tests/heap_test_support.h"
#include "engine/core/thread_heap.h"
#include "engine/core/thread_update_queue.h"
#include "runtime/xapi/xevent.h"
#include "runtime/xapi/xthread.h"

namespace {

// Heaps 0 to 13 of 64 KB each, then the rest.
const uint32_t kSizes[] = {64, 64, 64, 64, 64, 64, 64, 64, 64, 64, 64, 64, 64, 0, kHeapSizeListEnd};

template <typename Predicate>
bool WaitUntil(Predicate predicate) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!predicate()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::yield();
  }
  return true;
}

class EngineThreadsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    CreateTestHeaps(kSizes);
    ASSERT_NE(CreateEventDispatcher(kPhaseListCapacity), nullptr);
    ConfigureEventDispatcher(kFrameGroupCount, kJobGroupCount, kFrameGroupCapacity, kJobGroupCapacity,
                             kSerialListCapacity);
  }
  void TearDown() override { DestroyEventDispatcher(); }
};

// --- Engine threads ---------------------------------------------------------

struct ProbeThread : EngineThread {
  explicit ProbeThread(const ThreadParams* params) : EngineThread(params) {}
  std::atomic<int> ran{0};
  std::atomic<uint32_t> seenId{0};
};

DWORD ProbeEntry(void* argument) {
  auto* self = static_cast<ProbeThread*>(static_cast<EngineThread*>(argument));
  self->seenId = GetCurrentThreadId();
  self->ran = 1;
  return 0;
}

TEST_F(EngineThreadsTest, EngineThreadsStartSuspendedAndRunOnResume) {
  SetThreadStackBudget(0x10000);
  const ThreadParams pinned{0x8000, &ProbeEntry, 3, THREAD_PRIORITY_HIGHEST, "ProbeA"};
  const ThreadParams badProcessor{0x10000, &ProbeEntry, 6, 0, "ProbeB"};
  ProbeThread a(&pinned);
  ProbeThread b(&badProcessor);
  EXPECT_EQ(ThreadStackBudget.load(), 0x10000 - 0x8000 - 0x10000);  // may go negative
  EXPECT_NE(a.threadId, 0u);
  EXPECT_NE(a.eventHandle, nullptr);
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_EQ(a.ran.load(), 0);
  EXPECT_EQ(GetThreadProcessor(a.threadHandle), 3u);
  EXPECT_EQ(GetThreadProcessor(b.threadHandle), 0u);  // processor 6 refused, thread still made
  ResumeEngineThread(&a);
  ResumeEngineThread(&b);
  EXPECT_EQ(WaitForSingleObject(a.threadHandle, 20000), WAIT_OBJECT_0);
  EXPECT_EQ(WaitForSingleObject(b.threadHandle, 20000), WAIT_OBJECT_0);
  EXPECT_EQ(a.seenId.load(), a.threadId);  // the body got its own object
  EXPECT_EQ(b.ran.load(), 1);
}

// --- Frame barrier ----------------------------------------------------------

constexpr int kBarrierFrames = 300;
constexpr int kParticipants = 3;

struct BarrierFixture {
  FrameBarrier* barrier = nullptr;
  std::atomic<int> frameOf[kParticipants] = {};
  std::atomic<int> callbacks{0};
  std::atomic<int> badCallbacks{0};
  std::vector<int> order;
};
BarrierFixture* gBarrierFixture = nullptr;

void CheckAllParked(uintptr_t argument) {
  BarrierFixture& f = *gBarrierFixture;
  int frame = f.callbacks.fetch_add(1) + 1;
  bool ok = argument == 7;
  for (int i = 0; i < kParticipants; ++i) {
    ok = ok && f.barrier->slots[i].arrived.load() == 1 && f.frameOf[i].load() == frame;
  }
  if (!ok) f.badCallbacks.fetch_add(1);
  if (f.order.size() < 4) f.order.push_back(2);
}

void SecondCallback(uintptr_t) {
  if (gBarrierFixture->order.size() < 4) gBarrierFixture->order.push_back(4);
}

struct ParticipantArgs {
  BarrierFixture* fixture;
  int index;
};

DWORD ParticipantBody(void* argument) {
  auto* args = static_cast<ParticipantArgs*>(argument);
  for (int frame = 1; frame <= kBarrierFrames; ++frame) {
    args->fixture->frameOf[args->index].store(frame);
    FrameCheckpoint(args->fixture->barrier);
  }
  return 0;
}

TEST_F(EngineThreadsTest, BarrierKeepsParticipantsInStepWithTheMaster) {
  BarrierFixture fixture;
  gBarrierFixture = &fixture;
  fixture.barrier = NewHeapObject<FrameBarrier>();
  ASSERT_EQ(gFrameBarrier, fixture.barrier);
  ParticipantArgs args[kParticipants];
  HANDLE threads[kParticipants];
  for (int i = 0; i < kParticipants; ++i) {
    args[i] = {&fixture, i};
    DWORD id = 0;
    threads[i] = CreateThread(nullptr, 0, &ParticipantBody, &args[i], CREATE_SUSPENDED, &id);
    ASSERT_EQ(RegisterBarrierThread(fixture.barrier, id, "Participant"), 1u);
  }
  EXPECT_EQ(RegisterBarrierCallback(fixture.barrier, &CheckAllParked, 7, 2), 1u);
  EXPECT_EQ(RegisterBarrierCallback(fixture.barrier, &SecondCallback, 0, 4), 1u);
  EXPECT_EQ(RegisterBarrierCallback(fixture.barrier, &SecondCallback, 0, 6), 0u);  // no slot 6
  for (HANDLE t : threads) ResumeThread(t);

  // The master (render thread's part): wait, run the callbacks, release.
  BarrierWaitAll(fixture.barrier);
  for (int frame = 1; frame < kBarrierFrames; ++frame) {
    RunBarrierCallbacks(fixture.barrier);
    BarrierReleaseAll(fixture.barrier);
    BarrierWaitAll(fixture.barrier);
  }
  RunBarrierCallbacks(fixture.barrier);
  BarrierReleaseAll(fixture.barrier);
  for (HANDLE t : threads) {
    EXPECT_EQ(WaitForSingleObject(t, 20000), WAIT_OBJECT_0);
    CloseHandle(t);
  }
  EXPECT_EQ(fixture.callbacks.load(), kBarrierFrames);
  EXPECT_EQ(fixture.badCallbacks.load(), 0);
  EXPECT_EQ(fixture.order, (std::vector<int>{2, 4, 2, 4}));
  for (int i = 0; i < kParticipants; ++i)
    EXPECT_EQ(fixture.barrier->slots[i].passes.load(), uint32_t(kBarrierFrames));
  // The master itself is no participant: its checkpoint returns at once.
  FrameCheckpoint(fixture.barrier);
  DeleteFrameBarrier(fixture.barrier, 1);
  EXPECT_EQ(gFrameBarrier, nullptr);
  gBarrierFixture = nullptr;
}

TEST_F(EngineThreadsTest, BarrierRefusesA25thParticipant) {
  FrameBarrier* barrier = NewHeapObject<FrameBarrier>();
  const std::string longName(200, 'n');  // cut to fit the name fields
  for (uint32_t i = 0; i < kBarrierSlots; ++i)
    EXPECT_EQ(RegisterBarrierThread(barrier, 0x5000 + i, longName.c_str()), 1u);
  EXPECT_EQ(RegisterBarrierThread(barrier, 0x6000, "late"), 0u);
  EXPECT_EQ(barrier->slotCount.load(), kBarrierSlots);
  EXPECT_LT(std::strlen(barrier->slots[0].arrivalEventName), kBarrierEventNameBytes);
  EXPECT_STRNE(barrier->slots[0].arrivalEventName, barrier->slots[0].releaseEventName);
  EXPECT_EQ(FindThreadSlot(barrier, 0x5001), &barrier->slots[1]);
  EXPECT_EQ(FindThreadSlot(barrier, 0x6000), nullptr);
  DeleteFrameBarrier(barrier, 1);
}

// --- Job workers --------------------------------------------------------------

constexpr int kWorkerFrames = 60;

std::atomic<int> gEndHookCalls[2];
std::atomic<int> gFrameHookCalls[2];
std::atomic<int> gSyncHookCalls[2];
std::atomic<int> gStartHookCalls{0};
std::atomic<uint32_t> gStartHookThread{0};

uint32_t SplitBeginHook(uint32_t group, uint32_t worker) { return (group < 46) == (worker == 0) ? 1 : 0; }
void CountingEndHook(uint32_t, uint32_t worker) { gEndHookCalls[worker].fetch_add(1); }
void CountingFrameHook(JobWorker* worker) { gFrameHookCalls[worker->index].fetch_add(1); }
void CountingSyncHook(JobWorker* worker) { gSyncHookCalls[worker->index].fetch_add(1); }
void RecordingStartHook(JobWorker*) {
  gStartHookCalls.fetch_add(1);
  gStartHookThread = GetCurrentThreadId();
}

class ThreadRecordingJob : public JobHandler {
 public:
  explicit ThreadRecordingJob(HandlerGroup group) : JobHandler(group) {}
  void Run() override {
    lastThread = GetCurrentThreadId();
    lastContext = ThreadContext();
    runs.fetch_add(1);
  }
  std::atomic<uint32_t> lastThread{0};
  std::atomic<JobWorker*> lastContext{nullptr};
  std::atomic<int> runs{0};
};

class CountingFrameHandler : public FrameHandler {
 public:
  explicit CountingFrameHandler(HandlerGroup group) : FrameHandler(group) {}
  void Run() override { runs.fetch_add(1); }
  std::atomic<int> runs{0};
};

// The engine threads of the pool's two workers.
const ThreadParams kWorkerParams[2] = {{0x10000, &JobWorkerLoop, 1, 0, "Worker0"},
                                       {0x10000, &JobWorkerLoop, 2, 0, "Worker1"}};

// Worker `index` of `pool` on the counting hooks: inline on the calling
// thread, or with inlineFlag 0 on its own.
JobWorker* AddCountingWorker(JobWorkerPool* pool, uint32_t index, uint32_t inlineFlag,
                             WorkerHook frameHook = &CountingFrameHook) {
  auto* worker = NewHeapObject<JobWorker>(index, &kWorkerParams[index], kJobGroupCount, &CountingSyncHook,
                                          frameHook, &RecordingStartHook, inlineFlag, 0u);
  SetPoolWorker(pool, worker);
  return worker;
}

std::atomic<int> gParkedCallbacks{0};
std::atomic<int> gAllCallbacks{0};
FrameBarrier* gWorkerBarrier = nullptr;
void CheckParked(uintptr_t) {
  gAllCallbacks.fetch_add(1);
  if (gWorkerBarrier->slots[0].arrived.load() == 1 && gWorkerBarrier->slots[1].arrived.load() == 1) {
    gParkedCallbacks.fetch_add(1);
  }
}

TEST_F(EngineThreadsTest, JobGroupsSplitOverTwoWorkers) {
  for (int w = 0; w < 2; ++w) gEndHookCalls[w] = gFrameHookCalls[w] = gSyncHookCalls[w] = 0;
  gStartHookCalls = 0;
  gParkedCallbacks = 0;
  gAllCallbacks = 0;
  SetThreadHeap(0);
  FrameBarrier* barrier = NewHeapObject<FrameBarrier>();
  gWorkerBarrier = barrier;
  JobWorkerPool* pool = CreateJobWorkerPool(2, &SplitBeginHook, &CountingEndHook, 1);
  ASSERT_EQ(gJobWorkerPool, pool);
  JobWorker* worker0 = AddCountingWorker(pool, 0, 1);
  JobWorker* worker1 = AddCountingWorker(pool, 1, 0);
  EXPECT_EQ(ThreadContext(), worker0);  // the inline worker belongs to the constructing thread
  ASSERT_EQ(RegisterBarrierThread(barrier, GetCurrentThreadId(), "Game"), 1u);
  ASSERT_EQ(RegisterBarrierThread(barrier, worker1->threadId, "Worker1"), 1u);
  RegisterBarrierCallback(barrier, &CheckParked, 0, 0);
  ResumeEngineThread(worker1);

  auto* onGameThread = NewHeapObject<ThreadRecordingJob>(45);
  auto* onWorker = NewHeapObject<ThreadRecordingJob>(46);
  auto* frame = NewHeapObject<CountingFrameHandler>(0);

  std::thread renderMaster([&] {
    RunBarrierCallbacks(barrier);
    BarrierWaitAll(barrier);
    CallWorkerSyncHooks(pool);
    for (int f = 0; f < kWorkerFrames; ++f) {
      BarrierReleaseAll(barrier);
      BarrierWaitAll(barrier);
      RunBarrierCallbacks(barrier);
      CallWorkerSyncHooks(pool);
    }
    BarrierReleaseAll(barrier);
  });
  FrameCheckpoint(barrier);
  for (int f = 0; f < kWorkerFrames; ++f) {
    EngineUpdate();
    FrameCheckpoint(barrier);
  }
  renderMaster.join();
  ASSERT_TRUE(WaitUntil([&] { return worker1->framesDone.load() == uint32_t(kWorkerFrames); }));

  EXPECT_EQ(onGameThread->runs.load(), kWorkerFrames);
  EXPECT_EQ(onGameThread->lastThread.load(), GetCurrentThreadId());
  EXPECT_EQ(onGameThread->lastContext.load(), worker0);
  EXPECT_EQ(onWorker->runs.load(), kWorkerFrames);
  EXPECT_EQ(onWorker->lastThread.load(), worker1->threadId);
  EXPECT_EQ(onWorker->lastContext.load(), worker1);
  EXPECT_EQ(frame->runs.load(), kWorkerFrames);
  for (int w = 0; w < 2; ++w) {
    EXPECT_EQ(gEndHookCalls[w].load(), int(kJobGroupCount) * kWorkerFrames) << w;
    EXPECT_EQ(gFrameHookCalls[w].load(), kWorkerFrames) << w;
    EXPECT_EQ(gSyncHookCalls[w].load(), kWorkerFrames + 1) << w;
  }
  EXPECT_EQ(worker0->framesDone.load(), uint32_t(kWorkerFrames));
  EXPECT_EQ(gStartHookCalls.load(), 1);  // worker 1 only, on its own thread
  EXPECT_EQ(gStartHookThread.load(), worker1->threadId);
  // Every callback after a full arrival sees both parked (the master's very
  // first call, before any arrival, may or may not).
  EXPECT_EQ(gAllCallbacks.load(), kWorkerFrames + 1);
  EXPECT_GE(gParkedCallbacks.load(), kWorkerFrames);

  DeleteJobWorker(worker1, 1);  // its thread waits for a start that never comes
  DeleteJobWorker(worker0, 1);
  EXPECT_EQ(ThreadContext(), nullptr);
  DeleteJobWorkerPool(pool, 1);
  EXPECT_EQ(gJobWorkerPool, nullptr);
  DeleteFrameBarrier(barrier, 1);
}

// The game's pool of two workers taking late batches, worker 1's thread
// not yet started, both threads at the frame barrier.
struct LateBatchPool {
  FrameBarrier* barrier = nullptr;
  JobWorkerPool* pool = nullptr;
  JobWorker* worker0 = nullptr;
  JobWorker* worker1 = nullptr;

  void Build(WorkerHook frameHook = &CountingFrameHook) {
    for (int w = 0; w < 2; ++w) gEndHookCalls[w] = gFrameHookCalls[w] = 0;
    SetThreadHeap(0);
    barrier = NewHeapObject<FrameBarrier>();
    pool = CreateJobWorkerPool(2, &SplitBeginHook, &CountingEndHook, 1);
    pool->takeLateBatches = 1;
    worker0 = AddCountingWorker(pool, 0, 1, frameHook);
    worker1 = AddCountingWorker(pool, 1, 0, frameHook);
    ASSERT_EQ(RegisterBarrierThread(barrier, GetCurrentThreadId(), "Game"), 1u);
    ASSERT_EQ(RegisterBarrierThread(barrier, worker1->threadId, "Worker1"), 1u);
  }
  ~LateBatchPool() {
    if (worker1 != nullptr) DeleteJobWorker(worker1, 1);
    if (worker0 != nullptr) DeleteJobWorker(worker0, 1);
    if (pool != nullptr) DeleteJobWorkerPool(pool, 1);
    if (barrier != nullptr) DeleteFrameBarrier(barrier, 1);
  }
};

// The game's pool takes a late worker's batch: worker 1's thread has not
// even started when the job phase comes, so the game thread runs its groups
// as worker 1 (its own buffer, its frame hook); the thread, once it runs,
// passes the frame barrier without running them a second time.
TEST_F(EngineThreadsTest, LateWorkerBatchRunsOnceOnTheGameThread) {
  LateBatchPool late;
  ASSERT_NO_FATAL_FAILURE(late.Build());
  auto* onGameThread = NewHeapObject<ThreadRecordingJob>(45);
  auto* onWorker = NewHeapObject<ThreadRecordingJob>(46);

  KickJobWorkers(late.pool);  // worker 1's thread is still suspended
  WaitJobWorkers(late.pool);
  EXPECT_EQ(onGameThread->runs.load(), 1);
  EXPECT_EQ(onWorker->runs.load(), 1);
  EXPECT_EQ(onWorker->lastThread.load(), GetCurrentThreadId());
  EXPECT_EQ(onWorker->lastContext.load(), late.worker1);
  EXPECT_EQ(ThreadContext(), late.worker0);  // the game thread's own worker again
  EXPECT_EQ(gFrameHookCalls[1].load(), 1);
  EXPECT_EQ(gEndHookCalls[1].load(), int(kJobGroupCount));

  // The thread starts: its start-up passage, then the frame's, where it
  // finds the kick but no batch left.
  std::thread renderMaster([&] {
    for (int passage = 0; passage < 2; ++passage) {
      BarrierWaitAll(late.barrier);
      BarrierReleaseAll(late.barrier);
    }
  });
  ResumeEngineThread(late.worker1);
  FrameCheckpoint(late.barrier);
  FrameCheckpoint(late.barrier);
  renderMaster.join();
  ASSERT_TRUE(WaitUntil([&] { return late.worker1->framesDone.load() == 1u; }));
  EXPECT_EQ(onWorker->runs.load(), 1);
  EXPECT_EQ(gFrameHookCalls[1].load(), 1);
  EXPECT_EQ(gEndHookCalls[1].load(), int(kJobGroupCount));
}

// However the host schedules worker 1's thread, with late batches taken
// every frame runs each worker's groups exactly once, as that worker.
TEST_F(EngineThreadsTest, TakingLateBatchesRunsEveryBatchOncePerFrame) {
  LateBatchPool late;
  ASSERT_NO_FATAL_FAILURE(late.Build());
  ResumeEngineThread(late.worker1);
  auto* onGameThread = NewHeapObject<ThreadRecordingJob>(45);
  auto* onWorker = NewHeapObject<ThreadRecordingJob>(46);

  std::thread renderMaster([&] {
    BarrierWaitAll(late.barrier);
    for (int f = 0; f < kWorkerFrames; ++f) {
      BarrierReleaseAll(late.barrier);
      BarrierWaitAll(late.barrier);
    }
    BarrierReleaseAll(late.barrier);
  });
  FrameCheckpoint(late.barrier);
  for (int f = 0; f < kWorkerFrames; ++f) {
    KickJobWorkers(late.pool);
    WaitJobWorkers(late.pool);
    // The frame's batches are done when the job phase ends, wherever they ran.
    EXPECT_EQ(onWorker->runs.load(), f + 1);
    EXPECT_EQ(onWorker->lastContext.load(), late.worker1);
    FrameCheckpoint(late.barrier);
  }
  renderMaster.join();
  ASSERT_TRUE(WaitUntil([&] { return late.worker1->framesDone.load() == uint32_t(kWorkerFrames); }));
  EXPECT_EQ(onGameThread->runs.load(), kWorkerFrames);
  EXPECT_EQ(onWorker->runs.load(), kWorkerFrames);
  for (int w = 0; w < 2; ++w) {
    EXPECT_EQ(gFrameHookCalls[w].load(), kWorkerFrames) << w;
    EXPECT_EQ(gEndHookCalls[w].load(), int(kJobGroupCount) * kWorkerFrames) << w;
  }
  EXPECT_EQ(ThreadContext(), late.worker0);
}

// Both workers inline on one thread (a scripted run's hook): each runs its
// own groups as the thread's current worker, so what its groups record goes
// to its own buffer, and the thread's own worker is back afterwards.
TEST_F(EngineThreadsTest, InlineWorkersOnOneThreadEachRunTheirGroupsAsTheCurrentWorker) {
  for (int w = 0; w < 2; ++w) gEndHookCalls[w] = gFrameHookCalls[w] = 0;
  SetThreadHeap(0);
  JobWorkerPool* pool = CreateJobWorkerPool(2, &SplitBeginHook, &CountingEndHook, 1);
  JobWorker* worker0 = AddCountingWorker(pool, 0, 1);
  JobWorker* worker1 = AddCountingWorker(pool, 1, 1);
  SetThreadLocalWord(worker0);
  auto* first = NewHeapObject<ThreadRecordingJob>(45);
  auto* second = NewHeapObject<ThreadRecordingJob>(46);
  KickJobWorkers(pool);  // starts nobody: both run here
  WaitJobWorkers(pool);
  EXPECT_EQ(first->runs.load(), 1);
  EXPECT_EQ(second->runs.load(), 1);
  EXPECT_EQ(first->lastThread.load(), GetCurrentThreadId());
  EXPECT_EQ(second->lastThread.load(), GetCurrentThreadId());
  EXPECT_EQ(first->lastContext.load(), worker0);
  EXPECT_EQ(second->lastContext.load(), worker1);
  EXPECT_EQ(ThreadContext(), worker0);
  for (int w = 0; w < 2; ++w) EXPECT_EQ(gFrameHookCalls[w].load(), 1) << w;
  EXPECT_EQ(worker1->framesDone.load(), 1u);
  DeleteJobWorker(worker1, 1);
  DeleteJobWorker(worker0, 1);
  EXPECT_EQ(ThreadContext(), nullptr);
  DeleteJobWorkerPool(pool, 1);
}

// What each worker's frame hook saw: the thread it ran on, the worker it
// ran as, and how often worker 0's group had run by then.
struct FrameHookSight {
  DWORD thread = 0;
  JobWorker* context = nullptr;
  int groupRuns = -1;
};
std::mutex gSightLock;
std::vector<FrameHookSight> gSights[2];
std::atomic<int> gWorker0GroupRuns{0};

void SightFrameHook(JobWorker* worker) {
  std::lock_guard lock(gSightLock);
  gSights[worker->index].push_back({GetCurrentThreadId(), ThreadContext(), gWorker0GroupRuns.load()});
}

class Worker0Group : public JobHandler {
 public:
  explicit Worker0Group(HandlerGroup group) : JobHandler(group) {}
  void Run() override { gWorker0GroupRuns.fetch_add(1); }
};

void ClearSights() {
  gWorker0GroupRuns = 0;
  for (auto& sights : gSights) sights.clear();
}

// Frame f's hooks ran on this thread, each as its worker, before worker 0's
// group of that frame: they saw its f runs of the frames before.
void ExpectHooksRanAtTheKicks(JobWorker* const (&workers)[2], int frames) {
  for (uint32_t w = 0; w < 2; ++w) {
    ASSERT_EQ(gSights[w].size(), size_t(frames)) << w;
    for (int f = 0; f < frames; ++f) {
      const FrameHookSight& seen = gSights[w][size_t(f)];
      EXPECT_EQ(seen.thread, GetCurrentThreadId()) << w << " " << f;
      EXPECT_EQ(seen.context, workers[w]) << w << " " << f;
      EXPECT_EQ(seen.groupRuns, f) << w << " " << f;
    }
  }
}

// A frame hook reads what the game thread left for the frame (the render
// side copies the game thread's view record there): every worker's hook
// runs at the kick, before any worker's groups, so it sees the same
// whether its groups then run inline after worker 0's, late on the game
// thread or on the worker's own thread.
TEST_F(EngineThreadsTest, InlineWorkersFrameHooksRunBeforeAnyWorkersGroups) {
  ClearSights();
  SetThreadHeap(0);
  JobWorkerPool* pool = CreateJobWorkerPool(2, &SplitBeginHook, &CountingEndHook, 1);
  JobWorker* const workers[2] = {AddCountingWorker(pool, 0, 1, &SightFrameHook),
                                 AddCountingWorker(pool, 1, 1, &SightFrameHook)};
  SetThreadLocalWord(workers[0]);
  NewHeapObject<Worker0Group>(45);
  constexpr int kFrames = 3;
  for (int f = 0; f < kFrames; ++f) {
    KickJobWorkers(pool);
    WaitJobWorkers(pool);
  }
  EXPECT_EQ(gWorker0GroupRuns.load(), kFrames);
  ExpectHooksRanAtTheKicks(workers, kFrames);
  EXPECT_EQ(ThreadContext(), workers[0]);
  DeleteJobWorker(workers[1], 1);
  DeleteJobWorker(workers[0], 1);
  DeleteJobWorkerPool(pool, 1);
}

TEST_F(EngineThreadsTest, AThreadedWorkersFrameHookRunsAtTheKickWhereverItsGroupsRun) {
  ClearSights();
  LateBatchPool late;
  ASSERT_NO_FATAL_FAILURE(late.Build(&SightFrameHook));
  NewHeapObject<Worker0Group>(45);
  // The first frame's batch is late (the thread has not started), the
  // others go to whichever thread takes them.
  KickJobWorkers(late.pool);
  WaitJobWorkers(late.pool);
  std::thread renderMaster([&] {
    for (int passage = 0; passage < kWorkerFrames + 1; ++passage) {
      BarrierWaitAll(late.barrier);
      BarrierReleaseAll(late.barrier);
    }
  });
  ResumeEngineThread(late.worker1);
  FrameCheckpoint(late.barrier);
  for (int f = 1; f < kWorkerFrames; ++f) {
    FrameCheckpoint(late.barrier);
    KickJobWorkers(late.pool);
    WaitJobWorkers(late.pool);
  }
  FrameCheckpoint(late.barrier);
  renderMaster.join();
  EXPECT_EQ(gWorker0GroupRuns.load(), kWorkerFrames);
  ExpectHooksRanAtTheKicks({late.worker0, late.worker1}, kWorkerFrames);
}

// --- Thread update queues -----------------------------------------------------

class FlagFrameHandler : public FrameHandler {
 public:
  explicit FlagFrameHandler(HandlerGroup group) : FrameHandler(group) {}
  void Run() override { runs.fetch_add(1); }
  std::atomic<int> runs{0};
};

TEST_F(EngineThreadsTest, QueuedHandlersMergeWhenTheOwnerWaits) {
  std::atomic<int> stage{0};
  std::atomic<FlagFrameHandler*> queued{nullptr};
  std::atomic<ThreadUpdateQueue*> queue{nullptr};
  std::atomic<bool> droppedRegistered{true};
  std::thread owner([&] {
    SetThreadHeap(0);
    ThreadUpdateQueue* q = NewHeapObject<ThreadUpdateQueue>(0u);
    queue = q;
    // Queued and destroyed before any merge: never registered.
    auto* dropped = NewHeapObject<FlagFrameHandler>(3);
    droppedRegistered = dropped->registered.load() != 0;
    DeleteFrameHandler(dropped, 1);
    queued = NewHeapObject<FlagFrameHandler>(3);
    stage = 1;
    WaitUntil([&] { return stage.load() == 2; });
    SyncThreadUpdateQueue(q);  // lets go of the lock until the next merge
    stage = 3;
    WaitUntil([&] { return stage.load() == 4; });
    DeleteFrameHandler(queued.load(), 1);
    DeleteThreadUpdateQueue(q, 1);
  });
  ASSERT_TRUE(WaitUntil([&] { return stage.load() == 1; }));
  EXPECT_FALSE(droppedRegistered.load());
  EXPECT_EQ(GetThreadManager(queue.load()->ownerThreadId), queue.load());
  EXPECT_EQ(GetThreadManager(GetCurrentThreadId()), nullptr);
  EngineUpdate();  // the owner is working: no merge
  EXPECT_EQ(queued.load()->runs.load(), 0);
  EXPECT_EQ(queued.load()->registered.load(), 0u);
  EXPECT_EQ(ThreadUpdateQueueAwaitsMerge(queue.load()), 0u);
  stage = 2;
  ASSERT_TRUE(WaitUntil([&] { return queue.load()->waiting.load() == 1; }));
  EXPECT_EQ(ThreadUpdateQueueAwaitsMerge(queue.load()), 1u);  // parked until the merge
  EngineUpdate();                                             // merged and run in the same frame
  EXPECT_EQ(queued.load()->runs.load(), 1);
  EXPECT_EQ(queued.load()->registered.load(), 1u);
  ASSERT_TRUE(WaitUntil([&] { return stage.load() == 3; }));
  // Let go by the merge: working again, no longer parked.
  EXPECT_EQ(ThreadUpdateQueueAwaitsMerge(queue.load()), 0u);
  EXPECT_EQ(ThreadUpdateQueueAwaitsMerge(nullptr), 0u);
  EngineUpdate();
  EXPECT_EQ(queued.load()->runs.load(), 2);
  stage = 4;
  owner.join();
  EXPECT_EQ(ThreadQueueTable[0].queue.load(), nullptr);
  EXPECT_EQ(ThreadQueueTable[0].threadId.load(), 0u);
}

// The fixed clock's settle merges, then waits until the owner is parked
// again: a "parked" answer must mean that the pass the merge let go has
// ended, however the owner's wake-up falls between the answer's reads.
TEST_F(EngineThreadsTest, AParkedAnswerAfterAMergeMeansTheOwnersPassHasEnded) {
  constexpr int kPasses = 4000;
  std::atomic<ThreadUpdateQueue*> queue{nullptr};
  std::atomic<int> passes{0};
  std::atomic<bool> stop{false};
  std::thread owner([&] {
    SetThreadHeap(0);
    ThreadUpdateQueue* q = NewHeapObject<ThreadUpdateQueue>(0u);
    queue = q;
    for (;;) {
      SyncThreadUpdateQueue(q);
      if (stop.load()) break;
      // The pass's work takes a while (the I/O thread's pass starts with a
      // sleep): an answer that came too early sees it unfinished.
      std::this_thread::sleep_for(std::chrono::microseconds(50));
      passes.fetch_add(1);
    }
    DeleteThreadUpdateQueue(q, 1);
  });
  ASSERT_TRUE(WaitUntil([&] { return queue.load() != nullptr; }));
  ThreadUpdateQueue* q = queue.load();
  ASSERT_TRUE(WaitUntil([&] { return ThreadUpdateQueueAwaitsMerge(q) != 0; }));
  int early = 0;
  for (int i = 0; i < kPasses; ++i) {
    const int before = passes.load();
    MergeThreadQueue(q);
    while (ThreadUpdateQueueAwaitsMerge(q) == 0) {
    }
    if (passes.load() != before + 1) ++early;
  }
  EXPECT_EQ(early, 0) << "of " << kPasses << " merges";
  stop = true;
  MergeThreadQueue(q);
  owner.join();
}

// Owners of slots 1 and 2 do not keep their lock while they work; their
// appends take it, and they build handlers under it, so the game thread's
// merges never meet an append or a half-built handler: every handler built
// while frames run arrives exactly once.
TEST_F(EngineThreadsTest, SlotOneAppendsAreSafeWhileFramesMerge) {
  constexpr int kHandlers = 300;
  std::atomic<bool> done{false};
  std::vector<FlagFrameHandler*> made(kHandlers);
  std::atomic<ThreadUpdateQueue*> queue{nullptr};
  std::thread owner([&] {
    SetThreadHeap(1);
    queue = NewHeapObject<ThreadUpdateQueue>(1u);
    ThreadUpdateQueue* q = queue.load();
    for (int i = 0; i < kHandlers; ++i) {
      // Built under the queue lock, so no merge meets a half-built handler.
      MutexLock(&q->lock);
      made[i] = NewHeapObject<FlagFrameHandler>(i % 31);
      MutexUnlock(&q->lock);
      if (i % 16 == 0) std::this_thread::yield();
    }
    done = true;
  });
  while (!done.load()) EngineUpdate();
  owner.join();
  EngineUpdate();
  int registered = 0;
  for (FlagFrameHandler* h : made) {
    ASSERT_NE(h, nullptr);
    registered += h->registered.load() != 0 ? 1 : 0;
    EXPECT_GE(h->runs.load(), 1);
  }
  EXPECT_EQ(registered, kHandlers);
  EXPECT_EQ(GetThreadManager(queue.load()->ownerThreadId), queue.load());
  DeleteThreadUpdateQueue(queue.load(), 1);
}

// --- Async job queue ------------------------------------------------------------

std::vector<int>* gRan = nullptr;
AsyncJobQueue* gQueue = nullptr;

uint32_t Record(uintptr_t value) {
  gRan->push_back(static_cast<int>(value));
  return static_cast<uint32_t>(value) * 10;
}

uint32_t PostsAnother(uintptr_t value) {
  gRan->push_back(static_cast<int>(value));
  PostAsyncJob(gQueue, &Record, value + 1, nullptr);
  return 0;
}

class AsyncJobTest : public EngineThreadsTest {
 protected:
  void SetUp() override {
    EngineThreadsTest::SetUp();
    SetThreadHeap(0);
    queue = NewHeapObject<AsyncJobQueue>();
    ConstructAsyncJobQueue(queue, 0, 100);
    gQueue = queue;
    gRan = &ran;
  }
  void TearDown() override {
    DestroyAsyncJobQueue(queue);
    EXPECT_EQ(gAsyncJobQueue, nullptr);
    EngineThreadsTest::TearDown();
  }
  AsyncJobQueue* queue = nullptr;
  std::vector<int> ran;
};

TEST_F(AsyncJobTest, JobsRunOneAtATimeInPostingOrder) {
  for (int v : {1, 2, 3}) EXPECT_EQ(PostAsyncJob(queue, &Record, v, nullptr), 1u);
  RunAsyncJob(queue);
  EXPECT_EQ(ran, (std::vector<int>{1}));
  RunAsyncJob(queue);
  RunAsyncJob(queue);
  EXPECT_EQ(ran, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(queue->head, nullptr);
  EXPECT_EQ(queue->cursor, nullptr);
  RunAsyncJob(queue);  // empty: nothing
  EXPECT_EQ(ran.size(), 3u);
  PostAsyncJob(queue, &PostsAnother, 7, nullptr);
  RunAsyncJob(queue);
  EXPECT_EQ(ran.back(), 7);
  RunAsyncJob(queue);
  EXPECT_EQ(ran.back(), 8);
}

TEST_F(AsyncJobTest, KeptRecordsDoNotStopLaterJobs) {
  AsyncJobRecord* kept = nullptr;
  PostAsyncJob(queue, &Record, 1, &kept);
  ASSERT_NE(kept, nullptr);
  RunAsyncJob(queue);
  EXPECT_EQ(kept->done.load(), 1u);
  EXPECT_EQ(kept->result, 10u);
  EXPECT_EQ(queue->head, kept);
  PostAsyncJob(queue, &Record, 2, nullptr);  // behind a finished, kept record
  RunAsyncJob(queue);
  EXPECT_EQ(ran, (std::vector<int>{1, 2}));
  AsyncJobRecord* second = nullptr;
  PostAsyncJob(queue, &Record, 3, &second);
  RunAsyncJob(queue);
  EXPECT_EQ(ran, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(RemoveAsyncJob(queue, second), 1u);  // not the head
  EXPECT_EQ(queue->head, kept);
  EXPECT_EQ(kept->next, nullptr);
  EXPECT_EQ(RemoveAsyncJob(queue, kept), 1u);
  EXPECT_EQ(RemoveAsyncJob(queue, kept), 0u);
  EXPECT_EQ(queue->head, nullptr);
  HeapFree(kept, kAllocObject);
  HeapFree(second, kAllocObject);
}

TEST_F(AsyncJobTest, RecordsComeFromTheQueuesHeap) {
  SetThreadHeap(12);
  AsyncJobRecord* kept = nullptr;
  PostAsyncJob(queue, &Record, 1, &kept);
  EXPECT_EQ(HeapIndexOfBlock(kept), 0u);
  EXPECT_EQ(GetThreadHeap(), 12u);
  RunAsyncJob(queue);
  RemoveAsyncJob(queue, kept);
  HeapFree(kept, kAllocObject);
  // A queue whose heap has no room refuses the job instead of crashing.
  AsyncJobQueue empty{};
  ConstructAsyncJobQueue(&empty, 13, 100);
  EXPECT_EQ(PostAsyncJob(&empty, &Record, 5, nullptr), 0u);
  EXPECT_EQ(empty.head, nullptr);
  DestroyAsyncJobQueue(&empty);
  gAsyncJobQueue = queue;
}

class CountdownJob : public AsyncJob {
 public:
  explicit CountdownJob(uint32_t answer) : answer(answer) { PostAsyncJobObject(this); }
  uint32_t Run() override { return answer; }
  uint32_t answer;
};

TEST_F(AsyncJobTest, AsyncJobObjectsSetTheirDoneWord) {
  auto* finished = NewHeapObject<CountdownJob>(0u);
  auto* unfinished = NewHeapObject<CountdownJob>(5u);
  RunAsyncJob(queue);
  RunAsyncJob(queue);
  EXPECT_EQ(finished->done.load(), 1u);
  EXPECT_EQ(unfinished->done.load(), 0u);
  DeleteHeapObject(finished, 1);
  DeleteHeapObject(unfinished, 1);
}

uint32_t RecordPair(uintptr_t value) {
  gRan->push_back(static_cast<int>(value));
  return 0;
}

TEST_F(AsyncJobTest, PostersOnManyThreadsKeepTheirOrder) {
  constexpr int kPosters = 4;
  constexpr int kEach = 200;
  std::vector<std::thread> posters;
  for (int p = 0; p < kPosters; ++p) {
    posters.emplace_back([this, p] {
      for (int i = 0; i < kEach; ++i) PostAsyncJob(queue, &RecordPair, p * 1000 + i, nullptr);
    });
  }
  // The I/O service thread's part: one job per call, until all have run.
  std::thread runner([this] {
    while (ran.size() < size_t(kPosters * kEach)) RunAsyncJob(queue);
  });
  for (auto& t : posters) t.join();
  runner.join();
  int next[kPosters] = {};
  for (int value : ran) {
    int p = value / 1000;
    EXPECT_EQ(value % 1000, next[p]);
    next[p] = value % 1000 + 1;
  }
  EXPECT_EQ(queue->head, nullptr);
}

}  // namespace
