// The render thread as the frame barrier's master, with the game thread (this
// test's thread) and one job worker recording, and the render-side service
// and resource loader threads taking part.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/core/frame_barrier.h"
#include "engine/core/heap_object.h"
#include "engine/core/job_worker.h"
#include "render/commands/render_commands.h"
#include "render/render_service.h"
#include "render/resources/handle_table.h"
#include "render/resources/resource_loader.h"
#include "render/tests/render_test_support.h"
#include "runtime/xapi/xevent.h"

namespace {

using d3d::Op;

alignas(16) uint8_t gScratch[128];

// The table of this run: worker 0 draws group 0 into buffer 0 and group 2
// into buffer 2, worker 1 group 1 into buffer 1.
const WorkerBufferRow kTable[] = {{0, 0, 0, 4}, {1, 1, 1, 4}, {0, 2, 2, 4}, {0, 3, -1, 0}};

constexpr uint32_t kGameStateA = d3d::rs::kFillMode;
constexpr uint32_t kGameStateC = d3d::rs::kStencilEnable;
constexpr uint32_t kAfterMarkerState = d3d::rs::kColorWriteEnable;

RenderService* gService = nullptr;
ResourceLoader* gLoader = nullptr;

// The engine's between-frame callback, as far as the render objects go.
void FrameCallbackForTest(uintptr_t) {
  if (gService) ServiceFrameStep(gService);
  if (gLoader) ResourceLoaderLatch(gLoader);
  AdvanceRenderFrame(gRenderThread.load());
}

class RenderThreadsTest : public ::testing::Test, protected RenderTestTables {
 protected:
  void SetUp() override {
    InstallRenderTestTables();
    barrier = NewHeapObject<FrameBarrier>();
    ASSERT_NE(barrier, nullptr);
    rt = CreateRenderThread(0, 2, 11, 2, 16384, nullptr, GetCurrentThreadId(), nullptr);
    ASSERT_NE(rt, nullptr);
    renderer = CreateRenderer();
    ASSERT_NE(renderer, nullptr);
    CreateRenderSupportObjects(rt);
  }

  // What the engine's frame loop does before its first frame.
  void StartThreads(std::vector<EngineThread*> participants) {
    ReleaseGraphicsDevice(renderer);
    SetDeviceThreadId(renderer, 0, rt->threadId);
    ASSERT_EQ(RegisterBarrierThread(barrier, GetCurrentThreadId(), "Game"), 1u);
    for (EngineThread* t : participants) {
      ASSERT_EQ(RegisterBarrierThread(barrier, t->threadId, "Render participant"), 1u);
      ResumeEngineThread(t);
    }
    ASSERT_EQ(RegisterBarrierCallback(barrier, &FrameCallbackForTest, 0, 0), 1u);
    ResumeEngineThread(rt);
  }

  void TearDown() override {
    StopRenderThreads();
    EXPECT_EQ(rt->running.load(), 0u);
    if (gLoader) {
      ResourceLoaderDelete(gLoader, 1);
      gLoader = nullptr;
    }
    if (gService) {
      DeleteRenderService(gService, 1);
      gService = nullptr;
    }
    DestroyRenderSupportObjects();
    if (OwnsGraphicsDevice(renderer)) ReleaseGraphicsDevice(renderer);
    DeleteRenderer(renderer, 1);
    DeleteRenderThread(rt, 1);
    DeleteFrameBarrier(barrier, 1);
    RemoveRenderTestTables();
  }

  FrameBarrier* barrier = nullptr;
  RenderThread* rt = nullptr;
  Renderer* renderer = nullptr;
};

// The calls each replay made: between the begin-of-frame clear and the
// release of the device, per frame.
std::vector<std::vector<d3d::RecordedCall>> ReplaysOf(const std::vector<d3d::RecordedCall>& calls) {
  std::vector<std::vector<d3d::RecordedCall>> frames;
  for (size_t j = 0; j < calls.size(); ++j) {
    if (calls[j].op != Op::ReleaseThreadOwnership) continue;
    size_t i = j;
    while (i > 0 && calls[i - 1].op != Op::Clear && calls[i - 1].op != Op::Present) --i;
    if (i == 0 || calls[i - 1].op != Op::Clear) continue;  // not a replay (the boot's release)
    frames.emplace_back(calls.begin() + long(i), calls.begin() + long(j));
  }
  return frames;
}

TEST_F(RenderThreadsTest, ThreeFramesReplayOneFrameLaterInBufferOrder) {
  constexpr int kFrames = 3;
  SetWorkerBufferTable(rt, kTable);
  EXPECT_EQ(static_cast<d3d::RecordingDevice*>(renderer->device)->PresentInterval(), 1u);

  std::atomic<bool> workerReady{false};
  std::atomic<uint64_t> workerId{0};
  std::thread worker([&] {
    const ThreadParams params{0x10000, &JobWorkerLoop, 2, 0, "Worker1"};
    // An inline worker of index 1: this thread records under slot 1.
    JobWorker* self = NewHeapObject<JobWorker>(1u, &params, 4u, nullptr, nullptr, nullptr, 1u, 0u);
    BindWorkerRenderContext(self);
    workerId = GetCurrentThreadId();
    RegisterBarrierThread(barrier, workerId, "Worker1");
    workerReady = true;
    FrameCheckpoint(barrier);
    for (int frame = 1; frame <= kFrames + 1; ++frame) {
      PrepareWorkerFrame(self);
      for (uint32_t group = 0; group < 3; ++group) {
        if (WorkerGroupBegin(group, 1)) EmitSetSamplerState(gScratch, 1, d3d::ss::kAddressU, 200 + frame);
        WorkerGroupEnd(group, 1);
      }
      FrameCheckpoint(barrier);
    }
    // The arrival that goes with the game thread's stop: the render thread
    // ends at that boundary and lets everybody go a last time.
    FrameCheckpoint(barrier);
    DeleteJobWorker(self, 1);
  });
  while (!workerReady.load()) std::this_thread::yield();
  StartThreads({});

  FrameCheckpoint(barrier);
  for (int frame = 1; frame <= kFrames + 1; ++frame) {
    if (frame <= kFrames) {
      for (uint32_t group = 0; group < 3; ++group) {
        if (WorkerGroupBegin(group, 0))
          EmitSetRenderState(gScratch, group == 2 || !rt->currentTable ? kGameStateC : kGameStateA,
                             100 * group + frame);
        WorkerGroupEnd(group, 0);
      }
      PostFrameMarker(gScratch);
      EmitSetRenderState(gScratch, kAfterMarkerState, 999);
      if (frame == 2) {
        RequestVideoMode(renderer, 0);
        SwitchToHalfFrameRate();
      }
    }
    FrameCheckpoint(barrier);
  }
  StopRenderThreads();
  worker.join();

  auto calls = sink->Snapshot();
  auto replays = ReplaysOf(calls);
  // The first loop replays frame 0 (nothing), then frames 1-3.
  ASSERT_GE(replays.size(), 4u);
  EXPECT_TRUE(replays[0].empty());
  for (int frame = 1; frame <= kFrames; ++frame) {
    const auto& r = replays[size_t(frame)];
    std::vector<std::vector<uint64_t>> args;
    for (const auto& c : r) {
      EXPECT_NE(c.Arg(0), kAfterMarkerState) << "frame " << frame;
      args.push_back(c.args);
    }
    std::vector<std::vector<uint64_t>> expected;
    if (frame == 1) {
      // No table is in force yet: the game thread runs every group into
      // buffer 0 and worker 1 runs none.
      expected = {{kGameStateC, uint64_t(frame)},
                  {kGameStateC, uint64_t(100 + frame)},
                  {kGameStateC, uint64_t(200 + frame)}};
    } else {
      expected = {{kGameStateA, uint64_t(frame)},
                  {1, d3d::ss::kAddressU, uint64_t(200 + frame)},
                  {kGameStateC, uint64_t(200 + frame)}};
    }
    EXPECT_EQ(args, expected) << "frame " << frame;
  }
  // The mode change reset the device once; the halved rate presents every
  // second vertical blank from the next present on.
  EXPECT_EQ(std::count_if(calls.begin(), calls.end(), [](const auto& c) { return c.op == Op::Reset; }), 1);
  EXPECT_EQ(renderer->currentModeCode, 0u);
  EXPECT_EQ(renderer->targetWidth, 640u);
  std::vector<uint64_t> intervals;
  for (const auto& c : calls)
    if (c.op == Op::SetPresentInterval) intervals.push_back(c.Arg(0));
  EXPECT_EQ(intervals, std::vector<uint64_t>{2});
  auto* device = static_cast<d3d::RecordingDevice*>(renderer->device);
  EXPECT_EQ(device->LastPresentedFrame().presentInterval, 2u);
  EXPECT_GE(device->PresentCount(), uint64_t(kFrames + 2));
  EXPECT_EQ(device->ForeignThreadCalls(), 0u);
  EXPECT_EQ(rt->droppedTotal.load(), 0u);
  EXPECT_EQ(rt->malformedRecords.load(), 0u);
  // Each presented frame's records are in the frame timer's table for
  // readers elsewhere (the last frame, left before its present, is not).
  const FrameTimingRecord shownFrame = ReadFrameTimingRecord(FrameTimings.main);
  const FrameTimingRecord frameRecord =
      ReadFrameTimingRecord(FrameTimings.records[kFrameTimingRenderFrameRecord]);
  EXPECT_EQ(shownFrame.colour, kFrameTimingMainColour);
  EXPECT_EQ(shownFrame.end, rt->timing[2].end);
  EXPECT_EQ(frameRecord.colour, kFrameTimingRenderColourB);
  EXPECT_EQ(frameRecord.end, rt->timing[1].end);
  EXPECT_EQ(ReadFrameTimingRecord(FrameTimings.records[kFrameTimingRenderReplayRecord]).colour,
            kFrameTimingRenderColourA);
  RestoreFullFrameRate();
}

std::mutex gOrderLock;
std::vector<int> gRenderOrder, gServiceOrder;
std::atomic<uint64_t> gRenderThreadSeen{0}, gServiceThreadSeen{0};
void RenderHalf(uintptr_t argument) {
  gRenderThreadSeen = GetCurrentThreadId();
  std::lock_guard lock(gOrderLock);
  gRenderOrder.push_back(int(argument));
}
void ServiceHalf(uintptr_t argument) {
  gServiceThreadSeen = GetCurrentThreadId();
  std::lock_guard lock(gOrderLock);
  gServiceOrder.push_back(int(argument));
}

std::atomic<int> gPrepared{0}, gUpdated{0};
std::atomic<uint64_t> gUpdateThread{0};
void PrepareClient(uintptr_t) { gPrepared.fetch_add(1); }
void UpdateClient(uintptr_t) {
  gUpdateThread = GetCurrentThreadId();
  gUpdated.fetch_add(1);
}

TEST_F(RenderThreadsTest, ServiceCallsAndLoaderStepsRunAcrossTheBoundary) {
  gRenderOrder.clear();
  gServiceOrder.clear();
  gPrepared.store(0);  // counted from zero on a repeated run too
  gUpdated.store(0);
  gService = CreateRenderService(nullptr);
  ASSERT_NE(gService, nullptr);
  gLoader = static_cast<ResourceLoader*>(AllocHeapBlock(sizeof(ResourceLoader), kAllocObject));
  ASSERT_TRUE(ResourceLoaderInit(gLoader, 8, nullptr));
  SetResourceLoaderClientSteps(&PrepareClient, &UpdateClient);
  int client = 0;
  const uintptr_t key = reinterpret_cast<uintptr_t>(&client);
  ASSERT_EQ(ResourceLoaderAdd(gLoader, key), 1u);
  StartThreads({gService, gLoader});

  FrameCheckpoint(barrier);
  // Frame 1: four two-phase calls and a loader request.
  const int keys[] = {5, 3, 3, 1};
  for (int i = 0; i < 4; ++i)
    EXPECT_EQ(PostServiceCall(gService, &RenderHalf, &ServiceHalf, uintptr_t(10 * keys[i] + i), keys[i]), 0);
  EXPECT_EQ(ResourceLoaderRequest(gLoader, key), 1u);
  FrameCheckpoint(barrier);
  // Frame 2: the render halves ran at the boundary in posting order; the
  // service halves run now. A full side refuses the 33rd post of a frame.
  {
    std::lock_guard lock(gOrderLock);
    EXPECT_EQ(gRenderOrder, (std::vector<int>{50, 31, 32, 13}));
  }
  int accepted = 0;
  for (int i = 0; i < 33; ++i)
    accepted += PostServiceCall(gService, &RenderHalf, nullptr, 1000, 0) == 0 ? 1 : 0;
  EXPECT_EQ(accepted, 32);
  EXPECT_EQ(gService->droppedPosts.load(), 1u);
  FrameCheckpoint(barrier);
  FrameCheckpoint(barrier);
  {
    std::lock_guard lock(gOrderLock);
    // Key order; the two calls of key 3 keep their posting order, as the
    // console C runtime's sort leaves equal elements.
    EXPECT_EQ(gServiceOrder, (std::vector<int>{13, 31, 32, 50}));
  }
  EXPECT_EQ(gServiceThreadSeen.load(), gService->threadId);
  EXPECT_EQ(gRenderThreadSeen.load(), rt->threadId);
  // The loader prepared the client once (frame 1's request) and updated it
  // once, on its own thread, during frame 2.
  EXPECT_EQ(gPrepared.load(), 1);
  EXPECT_EQ(gUpdated.load(), 1);
  EXPECT_EQ(gUpdateThread.load(), gLoader->threadId);
  EXPECT_EQ(WaitForSingleObject(gLoader->slots[0].event, 0), WAIT_OBJECT_0);
  SetResourceLoaderClientSteps(nullptr, nullptr);
}

// How long the service half below takes: far longer than the game side's
// steps around it.
constexpr int kSlowServiceHalfMilliseconds = 200;

std::atomic<int> gSlowHalvesRun{0};
void QuickRenderHalf(uintptr_t) {}
void SlowServiceHalf(uintptr_t) {
  std::this_thread::sleep_for(std::chrono::milliseconds(kSlowServiceHalfMilliseconds));
  gSlowHalvesRun.fetch_add(1);
}

// The service halves run at the start of the next frame, on the service
// thread or on the game thread: once the game thread has finished the pass
// (before its update) the halves have run, once, wherever they ran.
TEST_F(RenderThreadsTest, FinishingTheServicePassReturnsOnceTheFramesServiceHalvesHaveRun) {
  gSlowHalvesRun.store(0);
  gService = CreateRenderService(nullptr);
  ASSERT_NE(gService, nullptr);
  StartThreads({gService});
  FrameCheckpoint(barrier);
  // Frame 1 posts; the service half runs at the start of frame 2.
  EXPECT_EQ(PostServiceCall(gService, &QuickRenderHalf, &SlowServiceHalf, 0, 0), 0);
  EXPECT_EQ(gSlowHalvesRun.load(), 0);
  FrameCheckpoint(barrier);
  FinishServicePass(gService);
  EXPECT_EQ(gSlowHalvesRun.load(), 1);
  FrameCheckpoint(barrier);
  FinishServicePass(gService);
  FrameCheckpoint(barrier);
  EXPECT_EQ(gSlowHalvesRun.load(), 1);
  // Without a service there is nothing to finish.
  FinishServicePass(nullptr);
}

std::atomic<int> gPassHalvesRun{0};
std::atomic<uint64_t> gPassHalfThread{0};
void CountingServiceHalf(uintptr_t) {
  gPassHalfThread = GetCurrentThreadId();
  gPassHalvesRun.fetch_add(1);
}

// A pass the service thread has not begun (here its thread never runs) is
// not waited for: the thread that finishes it runs its halves itself, and
// once only.
TEST(RenderServicePassTest, APassTheServiceThreadHasNotBegunRunsOnTheThreadThatFinishesIt) {
  EnsureRenderTestHeaps();
  SetThreadHeap(0);
  gPassHalvesRun.store(0);
  RenderService* service = CreateRenderService(nullptr);
  ASSERT_NE(service, nullptr);
  EXPECT_EQ(PostServiceCall(service, &QuickRenderHalf, &CountingServiceHalf, 0, 3), 0);
  FinishServicePass(service);  // nothing is due before the boundary
  EXPECT_EQ(gPassHalvesRun.load(), 0);
  ServiceFrameStep(service);  // the boundary, as the render thread runs it
  FinishServicePass(service);
  EXPECT_EQ(gPassHalvesRun.load(), 1);
  EXPECT_EQ(gPassHalfThread.load(), GetCurrentThreadId());
  EXPECT_EQ(service->passDue.load(), kServicePassIdle);
  FinishServicePass(service);
  ServiceFrameStep(service);  // a boundary with nothing posted
  FinishServicePass(service);
  EXPECT_EQ(gPassHalvesRun.load(), 1);
  DeleteRenderService(service, 1);
}

}  // namespace

namespace {

// Lookups on other threads while the array grows, frees and takes its
// entries again: a handle answers its own object or nothing, never another
// handle's object, and every handle still held answers its object after.
TEST(HandleLookupThreadsTest, LookupsBesideGrowthAndReleaseAnswerTheirOwnObjectOrNothing) {
  EnsureRenderTestHeaps();
  SetThreadHeap(0);
  RendererArray table{};
  InitRendererArray(&table, 0, 2, 0);
  constexpr int kHandles = 400;
  static int objects[kHandles];
  std::vector<std::atomic<uint32_t>> handles(kHandles);
  std::atomic<bool> done{false};
  std::atomic<int> wrong{0};
  auto reader = [&] {
    while (!done.load()) {
      for (int i = 0; i < kHandles; ++i) {
        const uint32_t h = handles[i].load();
        if (h == 0) continue;
        void* object = LookupHandle(&table, h);
        if (object != nullptr && object != &objects[i]) wrong.fetch_add(1);
      }
    }
  };
  std::thread first(reader), second(reader);
  for (int i = 0; i < kHandles; ++i) {
    uint32_t h = 0;
    AllocateHandle(&h, &table, &objects[i]);
    if (h == 0) {
      ADD_FAILURE() << "no handle for object " << i;
      break;
    }
    handles[i].store(h);
    // Every third one goes again at once: its entry is taken by the next.
    if (i % 3 == 0) {
      const uint32_t held = h;
      EXPECT_EQ(FreeHandle(&table, &held), &objects[i]);
    }
  }
  done.store(true);
  first.join();
  second.join();
  EXPECT_EQ(wrong.load(), 0);
  for (int i = 0; i < kHandles; ++i)
    EXPECT_EQ(LookupHandle(&table, handles[i].load()), i % 3 == 0 ? nullptr : &objects[i]) << i;
  DestroyHandleTable(&table);
}

}  // namespace
