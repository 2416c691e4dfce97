// Threads and the render context layer: two recording threads each reach
// their own context through the same interface calls; three producers hand
// calls and resources to a render thread that swaps, runs and drains.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "engine/core/heap_object.h"
#include "engine/core/job_worker.h"
#include "render/context/deferred_release_queue.h"
#include "render/context/render_call_queue.h"
#include "render/context/render_context.h"
#include "render/context/render_interface.h"
#include "render/tests/context_call_table.h"
#include "render/tests/context_test_support.h"
#include "render/tests/render_test_support.h"
#include "render/tests/two_worker_run.h"

namespace {

// Worker 0 (the test thread, slot 0) draws group 0 into buffer 0, worker 1
// group 1 into buffer 1.
const WorkerBufferRow kContextWorkerTable[] = {{0, 0, 0, 4}, {1, 1, 1, 4}, {0, 2, -1, 0}};

// The calls each recording thread makes, with `v` making the two threads'
// values differ, and the records they must write.
void RecordSequence(RenderInterface* ri, uint32_t v) {
  SetAlphaBlendEnable(ri, 1);
  SetAlphaBlendEnable(ri, 1);
  SetBlendMode(ri, v);  // thread 0: mode 1, thread 1: mode 2
  SetDepthFunc(ri, 4);  // no entry
  SetAlphaFunc(ri, v + 1);
  SetPixelSamplerAddress(ri, v, 7);
  SetPixelSamplerFilter(ri, v, 0);
  SetStencilRef(ri, v);
}
std::vector<Rec> ExpectedSequence(uint32_t v) {
  const uint32_t blend[3][3] = {{0, 6, 7}, {0, 6, 1}, {4, 6, 1}};
  const uint32_t compare[8] = {0, 7, 1, 3, 2, 6, 4, 5};
  return {R3(60, 1),
          R3(80, blend[v][0]),
          R3(72, blend[v][1]),
          R3(76, blend[v][2]),
          R3(104, compare[v + 1]),
          R4(v, 0, 2),
          R4(v, 4, 2),
          R4(v, 16, 2),
          R4(v, 20, 2),
          R4(v, 24, 2),
          R3(132, v),
          R3(160, v),
          R65()};  // the reset each thread makes after reading its words
}

class ContextThreadsTest : public RenderWorld {};

TEST_F(ContextThreadsTest, TwoRecordingThreadsEachReachTheirOwnContext) {
  rt->currentTable = kContextWorkerTable;
  ResetCommandBuffers(rt);
  RenderInterface* ri = gRenderInterface;
  std::atomic<int> stage{0};
  uint32_t workerWords[4] = {};
  std::thread worker([&] {
    const ThreadParams params{0x10000, &JobWorkerLoop, 2, 0, "Worker1"};
    // An inline worker of index 1: this thread records under slot 1.
    JobWorker* self = NewHeapObject<JobWorker>(1u, &params, 4u, nullptr, nullptr, nullptr, 1u, 0u);
    BindWorkerRenderContext(self);
    EXPECT_EQ(CurrentRenderContext(), renderer->renderContexts[2]);
    EXPECT_EQ(WorkerGroupBegin(1, 1), 1u);
    stage = 1;
    while (stage.load() != 2) std::this_thread::yield();
    RecordSequence(ri, 2);
    workerWords[0] = BlendMode(ri);
    workerWords[1] = AlphaFunc(ri);
    workerWords[2] = PixelSamplerAddress(ri, 1);
    workerWords[3] = PixelSamplerAddress(ri, 2);
    ResetRenderState(ri);
    DeleteJobWorker(self, 1);
  });
  while (stage.load() != 1) std::this_thread::yield();
  ASSERT_EQ(WorkerGroupBegin(0, 0), 1u);
  stage = 2;
  RecordSequence(ri, 1);
  const uint32_t mine[4] = {BlendMode(ri), AlphaFunc(ri), PixelSamplerAddress(ri, 1),
                            PixelSamplerAddress(ri, 2)};
  ResetRenderState(ri);
  worker.join();

  EXPECT_EQ(BufferRecords(rt, 0), ExpectedSequence(1));
  EXPECT_EQ(BufferRecords(rt, 1), ExpectedSequence(2));
  // Each thread read its own words: the other's changes never showed.
  EXPECT_EQ((std::vector<uint32_t>(mine, mine + 4)), (std::vector<uint32_t>{1, 2, 2, 0}));
  EXPECT_EQ((std::vector<uint32_t>(workerWords, workerWords + 4)), (std::vector<uint32_t>{2, 3, 0, 2}));
  EXPECT_EQ(renderer->renderContexts[1]->blendMode, 0u);  // nobody drew with context 1
  EXPECT_EQ(renderer->renderContexts[1]->alphaBlendEnable, 0u);
  rt->currentTable = nullptr;
}

// Both threads run the whole call table at the same time, each from its
// own context's defaults: each buffer holds exactly its thread's records.
TEST_F(ContextThreadsTest, TwoThreadsRunTheCallTableAtOnce) {
  rt->currentTable = kContextWorkerTable;
  ResetCommandBuffers(rt);
  RenderInterface* ri = gRenderInterface;
  const std::vector<ContextCase> table = ContextCallTable();
  std::vector<Rec> expected;
  for (const ContextCase& c : table) expected.insert(expected.end(), c.expected.begin(), c.expected.end());
  auto runTable = [&] {
    RenderContext* context = CurrentRenderContext();
    for (const ContextCase& c : table) {
      SCOPED_TRACE(c.name);
      InitRenderContextDefaults(context);
      c.prepare(context);
      c.act(ri, context);
    }
  };
  RunOnTwoWorkers(runTable);
  EXPECT_EQ(BufferRecords(rt, 0), expected);
  EXPECT_EQ(BufferRecords(rt, 1), expected);
  rt->currentTable = nullptr;
}

// --- Queues.

constexpr uint32_t kProducers = 3;
constexpr uint32_t kCallsPerProducer = 400;
constexpr uint32_t kReleasesPerProducer = 300;

// What the render thread saw, touched by the render thread alone (the
// queued functions run there).
struct RenderSide {
  std::vector<uint32_t> frameSeen[kProducers];
  std::vector<uint32_t> immediateSeen[kProducers];
  uint32_t earlyFrameCalls = 0;  // ran before a swap that followed their queueing
};
RenderSide gSide;
std::atomic<uint32_t> gSwaps{0};
// The swap count each producer read just before queueing a call, by call.
std::atomic<uint32_t> gQueuedAtSwap[kProducers][kCallsPerProducer];

uintptr_t Pack(uint32_t producer, uint32_t n) { return uintptr_t(producer) << 32 | n; }

void FrameCall(uintptr_t argument) {
  const uint32_t producer = uint32_t(argument >> 32), n = uint32_t(argument);
  gSide.frameSeen[producer].push_back(n);
  if (gSwaps.load() <= gQueuedAtSwap[producer][n].load()) ++gSide.earlyFrameCalls;
}
void ImmediateCall(uintptr_t argument) { gSide.immediateSeen[argument >> 32].push_back(uint32_t(argument)); }

// A resource that counts its destruction.
std::atomic<uint32_t> gDestroyed{0};
class CountedResource final : public d3d::Resource {
 public:
  CountedResource() : d3d::Resource(d3d::ResourceKind::Texture) {}
  ~CountedResource() override { gDestroyed.fetch_add(1); }
};

TEST_F(ContextThreadsTest, ProducersAndTheRenderThreadShareTheQueues) {
  RenderCallQueue* calls = gRenderCallQueue;
  DeferredReleaseQueue* releases = gDeferredReleaseQueue;
  gSide = RenderSide{};
  gSwaps = 0;
  gDestroyed = 0;
  Device()->SetTraceSink(nullptr);  // thousands of unbinding calls: not kept
  std::atomic<uint32_t> producersDone{0};
  // The render thread's part of each frame, until the producers are done and
  // nothing is left.
  std::thread renderThread([&] {
    for (;;) {
      const bool last = producersDone.load() == kProducers;
      RunFrameRenderCalls(calls);
      DrainReleaseLists(releases);
      DrainCompositeReleaseLists(releases);
      RunRenderCalls(calls);
      SwapFrameRenderCalls(calls);
      gSwaps.fetch_add(1);
      if (last && calls->frameCounts[0].load() == 0 && calls->frameCounts[1].load() == 0 &&
          calls->immediateCount.load() == 0 && releases->counts[0].load() == 0 &&
          releases->counts[7].load() == 0)
        break;
    }
  });
  std::vector<std::thread> producers;
  for (uint32_t p = 0; p < kProducers; ++p) {
    producers.emplace_back([&, p] {
      for (uint32_t n = 0; n < kCallsPerProducer; ++n) {
        gQueuedAtSwap[p][n] = gSwaps.load();
        while (!QueueFrameRenderCall(calls, &FrameCall, Pack(p, n))) std::this_thread::yield();  // full: wait
        while (!QueueRenderCall(calls, &ImmediateCall, Pack(p, n))) std::this_thread::yield();
        if (n < kReleasesPerProducer) {
          LockedAppendVertexBuffer(releases, new CountedResource());
          if (n % 10 == 0) {
            auto** array = static_cast<d3d::Resource**>(AllocHeapBlock(2 * sizeof(void*), kAllocArray));
            array[0] = new CountedResource();
            array[1] = nullptr;
            LockedAppendSpareArray(releases, array, 2);
          }
        }
      }
      producersDone.fetch_add(1);
    });
  }
  for (std::thread& t : producers) t.join();
  renderThread.join();
  Device()->SetTraceSink(sink);

  for (uint32_t p = 0; p < kProducers; ++p) {
    std::vector<uint32_t> inOrder(kCallsPerProducer);
    for (uint32_t n = 0; n < kCallsPerProducer; ++n) inOrder[n] = n;
    EXPECT_EQ(gSide.frameSeen[p], inOrder) << p;  // every call once, in its producer's order
    EXPECT_EQ(gSide.immediateSeen[p], inOrder) << p;
  }
  EXPECT_EQ(gSide.earlyFrameCalls, 0u);
  EXPECT_EQ(gDestroyed.load(), kProducers * (kReleasesPerProducer + kReleasesPerProducer / 10));
}

}  // namespace
