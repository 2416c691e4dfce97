// Engine core figures: the bare frame loop (game thread, a stand-in render
// master on the frame barrier, the inline job worker and one job-worker
// thread), the cost of a handler call, and engine-heap allocate/free pairs
// against the C library's malloc on the same size mix.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <thread>
#include <vector>

#include "bench/bench_heaps.h"
#include "engine/core/dispatcher.h"
#include "engine/core/engine_heap.h"
#include "engine/core/frame_barrier.h"
#include "engine/core/handlers.h"
#include "engine/core/heap_object.h"
#include "engine/core/job_worker.h"
#include "engine/core/tests/boot_dispatcher.h"
#include "engine/core/thread_heap.h"
#include "runtime/xapi/xthread.h"

namespace {

constexpr size_t kHeapBytes = size_t(256) << 20;
constexpr int kHandlerGroups = 30;

std::atomic<uint64_t> gSink{0};

class BenchFrameHandler : public FrameHandler {
 public:
  explicit BenchFrameHandler(HandlerGroup group) : FrameHandler(group) {}
  void Run() override { counter = counter + 1; }
  uint32_t counter = 0;
};

class BenchJobHandler : public JobHandler {
 public:
  explicit BenchJobHandler(HandlerGroup group) : JobHandler(group) {}
  void Run() override { counter = counter + 1; }
  uint32_t counter = 0;
};

// Job groups below 15 run inline on the game thread, the rest on worker 1.
uint32_t SplitGroups(uint32_t group, uint32_t worker) {
  return (group < kHandlerGroups / 2) == (worker == 0) ? 1 : 0;
}
void NoEndHook(uint32_t, uint32_t) {}
void NoOpWorkerHook(JobWorker*) {}

// The engine set up once, as the game's start-up does: heaps, dispatcher,
// barrier, two job workers (0 inline), and a render master that loops for
// the life of the program.
void SetUpEngineOnce() {
  static bool done = false;
  if (done) return;
  done = true;
  static const uint32_t sizes[] = {64 * 1024, kHeapSizeListEnd};
  bench_support::CreateBenchHeaps(kHeapBytes, sizes, 48);
  engine_test::CreateBootEventDispatcher();
  FrameBarrier* barrier = NewHeapObject<FrameBarrier>();
  JobWorkerPool* pool = CreateJobWorkerPool(2, &SplitGroups, &NoEndHook, 1);
  static const ThreadParams inlineWorkerParams{0x10000, &JobWorkerLoop, 1, 0, "BenchWorker0"};
  static const ThreadParams threadWorkerParams{0x10000, &JobWorkerLoop, 2, 0, "BenchWorker1"};
  auto* inlineWorker = NewHeapObject<JobWorker>(0u, &inlineWorkerParams, kJobGroupCount, &NoOpWorkerHook,
                                                nullptr, nullptr, 1u, 0u);
  auto* threadWorker = NewHeapObject<JobWorker>(1u, &threadWorkerParams, kJobGroupCount, &NoOpWorkerHook,
                                                nullptr, nullptr, 0u, 0u);
  SetPoolWorker(pool, inlineWorker);
  SetPoolWorker(pool, threadWorker);
  RegisterBarrierThread(barrier, GetCurrentThreadId(), "Game");
  RegisterBarrierThread(barrier, threadWorker->threadId, "Worker1");
  ResumeEngineThread(threadWorker);
  std::thread([barrier, pool] {
    RunBarrierCallbacks(barrier);
    BarrierWaitAll(barrier);
    CallWorkerSyncHooks(pool);
    for (;;) {
      BarrierReleaseAll(barrier);
      BarrierWaitAll(barrier);
      RunBarrierCallbacks(barrier);
      CallWorkerSyncHooks(pool);
    }
  }).detach();
  FrameCheckpoint(barrier);  // the game thread's first passage
}

void BM_FrameLoop(benchmark::State& state) {
  SetUpEngineOnce();
  const int handlers = static_cast<int>(state.range(0));
  std::vector<FrameHandler*> frames;
  std::vector<JobHandler*> jobs;
  for (int i = 0; i < handlers; ++i) {
    frames.push_back(NewHeapObject<BenchFrameHandler>(i % kHandlerGroups));
    jobs.push_back(NewHeapObject<BenchJobHandler>(i % kHandlerGroups));
  }
  for (auto _ : state) {
    EngineUpdate();
    FrameCheckpoint(gFrameBarrier);
  }
  state.counters["fps"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["handlers"] = 2.0 * handlers;
  for (FrameHandler* h : frames) DeleteFrameHandler(h, 1);
  for (JobHandler* h : jobs) DeleteJobHandler(h, 1);
  EngineUpdate();  // compaction of the removed entries
  FrameCheckpoint(gFrameBarrier);
}
BENCHMARK(BM_FrameLoop)->Arg(0)->Arg(1000)->UseRealTime()->Unit(benchmark::kMicrosecond);

// One group of frame handlers run directly: the dispatcher's cost per call.
void BM_HandlerCall(benchmark::State& state) {
  SetUpEngineOnce();
  constexpr int kCount = kJobGroupCapacity;  // one full group
  std::vector<JobHandler*> jobs;
  for (int i = 0; i < kCount; ++i) jobs.push_back(NewHeapObject<BenchJobHandler>(40));
  for (auto _ : state) RunJobGroupNow(40);
  state.SetItemsProcessed(state.iterations() * kCount);
  for (JobHandler* h : jobs) DeleteJobHandler(h, 1);
  EngineUpdate();
  FrameCheckpoint(gFrameBarrier);
}
BENCHMARK(BM_HandlerCall)->Unit(benchmark::kNanosecond);

// The size mix: a working set of 512 live blocks, replaced one at a time in
// a fixed pseudo-random order; sizes from 16 bytes up to 32 << maxBucket
// bytes (argument 7: up to 4 KB; argument 3: small objects up to 256 bytes),
// each size class equally likely. Both pair benchmarks run the same loop on
// the same sequence, in a process with the engine's threads running (the C
// library's allocator takes cheaper paths while a process has one thread).
constexpr int kLive = 512;
uint32_t NextSize(uint32_t& seed, uint32_t maxBucket) {
  seed = seed * 1664525u + 1013904223u;
  uint32_t bucket = ((seed >> 24) & 7) % (maxBucket + 1);
  return 16u + ((seed >> 8) & ((32u << bucket) - 1));
}

void BM_EngineHeapPairs(benchmark::State& state) {
  SetUpEngineOnce();
  SetThreadHeap(0);
  std::vector<void*> live(kLive, nullptr);
  uint32_t seed = 12345;
  const auto maxBucket = static_cast<uint32_t>(state.range(0));
  for (auto& p : live) p = HeapAlloc(NextSize(seed, maxBucket), kAllocPlain);
  size_t slot = 0;
  for (auto _ : state) {
    slot = (slot + 97) % kLive;
    HeapFree(live[slot], kAllocPlain);
    live[slot] = HeapAlloc(NextSize(seed, maxBucket), kAllocPlain);
    benchmark::DoNotOptimize(live[slot]);
  }
  state.SetItemsProcessed(state.iterations());
  for (void* p : live) HeapFree(p, kAllocPlain);
}
BENCHMARK(BM_EngineHeapPairs)->Arg(7)->Arg(3);

void BM_MallocPairs(benchmark::State& state) {
  SetUpEngineOnce();
  std::vector<void*> live(kLive, nullptr);
  uint32_t seed = 12345;
  const auto maxBucket = static_cast<uint32_t>(state.range(0));
  for (auto& p : live) p = std::malloc(NextSize(seed, maxBucket));
  size_t slot = 0;
  for (auto _ : state) {
    slot = (slot + 97) % kLive;
    std::free(live[slot]);
    live[slot] = std::malloc(NextSize(seed, maxBucket));
    benchmark::DoNotOptimize(live[slot]);
  }
  state.SetItemsProcessed(state.iterations());
  for (void* p : live) std::free(p);
}
BENCHMARK(BM_MallocPairs)->Arg(7)->Arg(3);

}  // namespace

BENCHMARK_MAIN();
