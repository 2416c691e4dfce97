#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/async_job_queue.h"
#include "engine/core/dispatcher.h"
#include "engine/core/engine_heap.h"
#include "engine/core/frame_barrier.h"
#include "engine/core/handlers.h"
#include "engine/core/heap_object.h"
#include "engine/core/job_worker.h"
#include "engine/core/sequence.h"
#include "engine/core/thread_heap.h"
#include "engine/core/thread_update_queue.h"
#include "engine/engine_clock.h"
#include "engine/file_service/file_service.h"
#include "engine/game_root.h"
#include "engine/region_settings.h"
#include "match/cmif/cmif_manager.h"
#include "render/render_service.h"
#include "runtime/logging.h"
#include "runtime/xapi/xmemory.h"
#include "runtime/xapi/xthread.h"
#include "screens/services/paired_handler_host.h"
#include "title/io_service_thread.h"
#include "title/main_loop.h"
#include "title/notification_pump.h"
#include "title/screen_table_sequence.h"
#include "title/tests/boot_only_table.h"
#include "title/tests/title_test_support.h"
#include "title/thread_params.h"
#include "title/title_data.h"
#include "title/title_entry.h"
#include "title/title_main.h"
#include "title/title_screens.h"

namespace {

// Without room for the heaps the title ends at once, with a clear message
// and a failed exit status: the main still answers 0, the title's start
// routine ends the title with the status.
TEST(TitleRun, AStartUpFailureEndsTheTitleWithAMessageAndAFailedStatus) {
  std::vector<std::string> messages;
  zorn::SetMessageBoxDisplay([&](int type, std::string_view text) {
    EXPECT_EQ(type, zorn::kMessageBoxError);
    messages.emplace_back(text);
    return true;
  });
  // Everything still free below the top 4 MB of physical memory is taken,
  // whatever the tests before this one in the process hold.
  const size_t below = zorn::xapi::PhysicalWindowSize() - (size_t(4) << 20);
  std::vector<void*> occupiers;
  for (size_t step = below; step >= 0x1000; step /= 2)
    while (void* block = XPhysicalAlloc(step, 0, below - 1, 0x1000, 4)) occupiers.push_back(block);
  ASSERT_FALSE(occupiers.empty());
  FrameCount = 0;
  EXPECT_EQ(GameMain(1, nullptr), 0);
  EXPECT_EQ(TitleExitStatus(), kTitleStartFailedStatus);
  PPCContext ctx{};
  TitleEntryPoint(ctx, nullptr);
  EXPECT_EQ(ctx.r[3].u64, uint64_t{kTitleStartFailedStatus});
  for (void* block : occupiers) XPhysicalFree(block);
  zorn::SetMessageBoxDisplay(nullptr);
  ASSERT_EQ(messages.size(), 2u);
  for (const std::string& message : messages)
    EXPECT_EQ(message, "The game could not start (heaps). It will close now.");
  EXPECT_EQ(FrameCount.load(), 0u);
}

// A game thread the console cannot create ends the title the same way.
// (The threads the game thread makes are failed one by one in the program's
// process tests: a start-up that failed half-way cannot run again in the
// same process.)
TEST(TitleRun, AGameThreadThatCannotBeCreatedEndsTheTitleWithAMessage) {
  std::vector<std::string> messages;
  zorn::SetMessageBoxDisplay([&](int, std::string_view text) {
    messages.emplace_back(text);
    return true;
  });
  zorn::xapi::InjectError("CreateThread", ERROR_NOT_ENOUGH_MEMORY);
  FrameCount = 0;
  PPCContext ctx{};
  TitleEntryPoint(ctx, nullptr);
  zorn::SetMessageBoxDisplay(nullptr);
  zorn::xapi::ClearInjectedErrors();
  EXPECT_EQ(ctx.r[3].u64, uint64_t{kTitleStartFailedStatus});
  EXPECT_EQ(messages, std::vector<std::string>{"The game could not start (game thread). It will close now."});
  EXPECT_EQ(FrameCount.load(), 0u);
}

// The whole title once: start-up, the renderer start step, the boot
// screen's frames, the end of the screen table (no sequence follows), the
// shutdown in order, and back. The game's own table waits at the title
// screen for a press and needs the game data to go on past it (the process
// test gives both); this run takes a table that ends by itself.
void RunTheTitleOnce() {
  FrameCount = 0;
  {
    const BootOnlyTitleTable table;
    EXPECT_EQ(GameMain(1, nullptr), 0);
  }
  EXPECT_EQ(TitleExitStatus(), 0u);
  // The renderer start step takes four frames once the boot loader is done;
  // the loader runs in real time here, so on a loaded machine it may take
  // some seconds (ten are room enough); the boot screen asks IsDone once per
  // frame; the table then ends.
  constexpr uint64_t kRendererStartFrames = 4;
  constexpr uint64_t kLoaderFrames = 600;
  EXPECT_GE(FrameCount.load(), uint64_t{kBootScreenFrames} + kRendererStartFrames);
  EXPECT_LE(FrameCount.load(), uint64_t{kBootScreenFrames} + kRendererStartFrames + kLoaderFrames);
  EXPECT_EQ(NoCurrentSequence(), 1u);
  EXPECT_EQ(ScreenVisited[0], 1);
  EXPECT_EQ(ScreenVisited[1], 1);
  EXPECT_EQ(ScreenVisited[2], 1);
  EXPECT_EQ(gPairedHandlerHost, nullptr);  // made by the renderer start step, gone at shutdown
  // Torn down in order: services, video, subsystems, region, root.
  EXPECT_EQ(gEventDispatcher, nullptr);
  EXPECT_EQ(gJobWorkerPool, nullptr);
  EXPECT_EQ(gSystemNotificationPump, nullptr);
  EXPECT_EQ(GetRegionSettings(), nullptr);
  EXPECT_EQ(gGameRoot, nullptr);
  EXPECT_EQ(gScreenTableSequence, nullptr);
  // The file service is left running to the end of the title.
  EXPECT_NE(gFileService, nullptr);
  // The CMIF manager's worker was stopped and joined, its queue unbound.
  EXPECT_EQ(CmifManager, nullptr);
  EXPECT_EQ(ThreadQueueTable[1].queue.load(), nullptr);
}

// A title runs once in a process, as the program runs it: its heaps' block
// and its file service stay to the process's end. So the run goes in a
// process of its own (the test program started again for this test alone),
// and neither a title run before it in this process nor one repeated after
// it stands in its way.
TEST(TitleRun, BootsRunsTheFirstSequenceAndShutsDownWhenNoneIsCurrent) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        // The run's failures are kept and printed where the parent reads
        // them (the process's stderr, shown when it fails).
        ::testing::TestPartResultArray failures;
        {
          ::testing::ScopedFakeTestPartResultReporter keep(
              ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ALL_THREADS, &failures);
          RunTheTitleOnce();
        }
        for (int i = 0; i < failures.size(); ++i)
          std::fprintf(stderr, "%s:%d: %s\n", failures.GetTestPartResult(i).file_name(),
                       failures.GetTestPartResult(i).line_number(), failures.GetTestPartResult(i).message());
        std::_Exit(failures.size() == 0 ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

std::atomic<uint32_t> gJobThread{0};
uint32_t RecordJobThread(uintptr_t) {
  gJobThread = GetCurrentThreadId();
  return 0;
}

// The I/O service thread runs posted jobs in step with the game thread's
// merges, goes quiet when its object is deleted and ends with the title.
TEST(IoServiceThreadRun, RunsJobsGoesQuietAndEndsWithTheTitle) {
  static std::vector<uint8_t> arena;
  if (HeapCount.load() == 0) {
    arena.resize(8 << 20);
    const auto start = reinterpret_cast<uintptr_t>(arena.data());
    HeapRegion regions[] = {{start, start + arena.size(), nullptr}, kHeapRegionEnd};
    CreateHeaps(regions, 1);
  }
  SetThreadHeap(0);
  ASSERT_NE(CreateEventDispatcher(kPhaseListCapacity), nullptr);
  auto* queue = static_cast<AsyncJobQueue*>(AllocHeapBlock(sizeof(AsyncJobQueue), kAllocObject));
  ASSERT_NE(queue, nullptr);
  ConstructAsyncJobQueue(queue, 0, 100);
  auto* io = NewHeapObject<IoServiceThread>();
  ASSERT_NE(io, nullptr);
  ResumeThread(io->threadHandle);
  gJobThread = 0;
  ASSERT_EQ(PostAsyncJob(queue, &RecordJobThread, 0, nullptr), 1u);
  for (int i = 0; i < 2000 && gJobThread.load() == 0; ++i) {
    if (ThreadUpdateQueue* q = ThreadQueueTable[0].queue.load()) MergeThreadQueue(q);
    Sleep(1);
  }
  EXPECT_EQ(gJobThread.load(), io->threadId);
  const HANDLE thread = io->threadHandle;
  DeleteIoServiceThread(io, 1);  // goes quiet; the thread still runs
  DWORD code = 0;
  EXPECT_TRUE(GetExitCodeThread(thread, &code));
  EXPECT_EQ(code, STILL_ACTIVE);
  DestroyAsyncJobQueue(queue);
  HeapFree(queue, kAllocObject);
  DestroyEventDispatcher();
  EndIoServiceThread();
  EXPECT_TRUE(GetExitCodeThread(thread, &code));
  EXPECT_NE(code, STILL_ACTIVE);
}

std::atomic<uint32_t> gDrainJobRuns{0};
class CountingJob final : public JobHandler {
 public:
  CountingJob() : JobHandler(0) {}
  void Run() override { gDrainJobRuns.fetch_add(1); }
};

uint32_t gPollsUntilIdle = 0;
uint32_t IdleAfterSomePolls() { return gPollsUntilIdle-- == 0 ? 1 : 0; }
uint32_t NeverIdle() { return 0; }

// The shutdown's wait passes the barrier together with the threaded job
// worker, which arrives only when kicked; no job runs meanwhile, and a
// layer that never settles holds the title only for the bounded passages.
TEST(ShutdownDrain, KicksTheJobWorkerEveryPassageAndStaysBounded) {
  // The heaps may exist already from the title's own run in this process.
  if (HeapCount.load() == 0) SetUpTitleHeapsOnce();
  SetThreadHeap(0);
  ASSERT_NE(CreateEventDispatcher(kPhaseListCapacity), nullptr);
  ConfigureEventDispatcher(kFrameGroupCount, kJobGroupCount, kFrameGroupCapacity, kJobGroupCapacity,
                           kSerialListCapacity);
  auto* job = NewHeapObject<CountingJob>();
  ASSERT_NE(job, nullptr);
  auto* barrier = NewHeapObject<FrameBarrier>();
  ASSERT_NE(barrier, nullptr);
  JobWorkerPool* pool = CreateJobWorkerPool(2, nullptr, nullptr, 1);
  ASSERT_NE(pool, nullptr);
  JobWorker* workers[2] = {};
  for (uint32_t i = 0; i < 2; ++i) {
    workers[i] = NewHeapObject<JobWorker>(i, GetThreadParams(kJobWorker0Params + i), kJobWorkerGroupCount,
                                          nullptr, nullptr, nullptr, i == 0 ? 1u : 0u, 0u);
    ASSERT_NE(workers[i], nullptr);
    SetPoolWorker(pool, workers[i]);
  }
  RegisterBarrierThread(barrier, GetCurrentThreadId(), kGameThreadBarrierName);
  RegisterBarrierThread(barrier, workers[1]->threadId, "worker1");

  constexpr uint32_t kIdleAfter = 3;
  constexpr uint32_t kLimit = 5;
  // The first passage is the worker's start-up arrival; then one per drain passage.
  constexpr uint32_t kFrames = 1 + kIdleAfter + kLimit;
  std::thread master([barrier] {
    for (uint32_t frame = 0; frame < kFrames; ++frame) {
      BarrierWaitAll(barrier);
      RunBarrierCallbacks(barrier);
      BarrierReleaseAll(barrier);
    }
  });
  ResumeEngineThread(workers[1]);
  FrameCheckpoint(barrier);

  gPollsUntilIdle = kIdleAfter;
  EXPECT_EQ(DrainBarrierUntilIdle(barrier, &IdleAfterSomePolls, 100), kIdleAfter);
  EXPECT_EQ(DrainBarrierUntilIdle(barrier, &NeverIdle, kLimit), kLimit);
  master.join();
  // The worker's own count moves after its barrier passage: read it once settled.
  for (int i = 0; i < 1000 && workers[1]->framesDone.load() < kIdleAfter + kLimit; ++i) Sleep(1);
  EXPECT_EQ(workers[1]->framesDone.load(), kIdleAfter + kLimit);
  EXPECT_EQ(gDrainJobRuns.load(), 0u);
  EXPECT_EQ(gEventDispatcher->jobGroupEnable.load(), 0u);

  DeleteJobWorkerPool(pool, 1);
  DeleteJobWorker(workers[1], 1);
  DeleteJobWorker(workers[0], 1);
  DeleteFrameBarrier(barrier, 1);
  DestroyEventDispatcher();  // deletes the job with the other handlers
}

std::atomic<RenderService*> gDrainService{nullptr};
std::atomic<uint32_t> gDrainServiceHalves{0};
std::atomic<uint32_t> gKicksBesideAPass{0};
std::atomic<uint32_t> gDrainKicks{0};
void DrainRenderHalf(uintptr_t) {}
void DrainServiceHalf(uintptr_t) { gDrainServiceHalves.fetch_add(1); }
// Worker 0's frame hook runs on the game thread at the kick: the frame's
// service halves (the figures' skinning job reads the views it sets) must
// be over by then.
void KickSeesThePass(JobWorker*) {
  gDrainKicks.fetch_add(1);
  if (gDrainService.load()->passDue.load() != kServicePassIdle) gKicksBesideAPass.fetch_add(1);
}

// Each passage of the shutdown's wait is a frame boundary that hands the
// render service a pass: the pass ends before the kick, as in a frame, and
// runs once a passage, whether or not the service's thread takes it (here
// it never runs).
TEST(ShutdownDrain, EachPassageFinishesTheRenderServicePassBeforeTheKick) {
  gDrainServiceHalves = 0;
  gKicksBesideAPass = 0;
  gDrainKicks = 0;
  if (HeapCount.load() == 0) SetUpTitleHeapsOnce();
  SetThreadHeap(0);
  ASSERT_NE(CreateEventDispatcher(kPhaseListCapacity), nullptr);
  ConfigureEventDispatcher(kFrameGroupCount, kJobGroupCount, kFrameGroupCapacity, kJobGroupCapacity,
                           kSerialListCapacity);
  RenderService* service = CreateRenderService(nullptr);
  ASSERT_NE(service, nullptr);
  gDrainService = service;
  RenderService* const before = gRenderService.exchange(service);
  auto* barrier = NewHeapObject<FrameBarrier>();
  ASSERT_NE(barrier, nullptr);
  JobWorkerPool* pool = CreateJobWorkerPool(1, nullptr, nullptr, 1);
  ASSERT_NE(pool, nullptr);
  JobWorker* worker = NewHeapObject<JobWorker>(0, GetThreadParams(kJobWorker0Params), kJobWorkerGroupCount,
                                               nullptr, &KickSeesThePass, nullptr, 1u, 0u);
  ASSERT_NE(worker, nullptr);
  SetPoolWorker(pool, worker);
  RegisterBarrierThread(barrier, GetCurrentThreadId(), kGameThreadBarrierName);

  constexpr uint32_t kPassages = 4;
  // The boundary before the wait and one per passage, each with a call
  // posted, as the render thread steps the service with everybody held.
  std::thread master([barrier, service] {
    for (uint32_t frame = 0; frame < 1 + kPassages; ++frame) {
      BarrierWaitAll(barrier);
      EXPECT_EQ(PostServiceCall(service, &DrainRenderHalf, &DrainServiceHalf, 0, 0), 0);
      ServiceFrameStep(service);
      RunBarrierCallbacks(barrier);
      BarrierReleaseAll(barrier);
    }
  });
  FrameCheckpoint(barrier);
  EXPECT_EQ(DrainBarrierUntilIdle(barrier, &NeverIdle, kPassages), kPassages);
  master.join();
  EXPECT_EQ(gDrainKicks.load(), kPassages);
  EXPECT_EQ(gKicksBesideAPass.load(), 0u);
  EXPECT_EQ(gDrainServiceHalves.load(), kPassages);

  gRenderService = before;
  DeleteJobWorkerPool(pool, 1);
  DeleteJobWorker(worker, 1);
  DeleteFrameBarrier(barrier, 1);
  DeleteRenderService(service, 1);
  DestroyEventDispatcher();
}

// Scripted runs wait for the background work before each frame: as long as
// it is pending, bounded by the limit.
std::atomic<uint32_t> gSettlePolls{0};
uint32_t PendingForThreePolls() { return gSettlePolls.fetch_add(1) < 3 ? 1u : 0u; }
uint32_t AlwaysPending() { return 1; }

TEST(TestFrameSettle, WaitsWhileWorkIsPendingAndNoLongerThanTheLimit) {
  gSettlePolls = 0;
  EXPECT_EQ(SettleBackgroundWork(&PendingForThreePolls, 50, 1'000'000), 3u);
  EXPECT_EQ(SettleBackgroundWork(&AlwaysPending, 1000, 5000), 5u);
  EXPECT_EQ(SettleBackgroundWork(nullptr, 1000, 5000), 0u);
}

uint32_t SettleTestJob(uintptr_t) { return 0; }

TEST(TestFrameSettle, AQueuedAsyncJobIsPendingUntilItRan) {
  SetUpTitleHeapsOnce();
  AsyncJobQueue* saved = gAsyncJobQueue;
  AsyncJobQueue queue{};
  ConstructAsyncJobQueue(&queue, 0, 0);
  gAsyncJobQueue = &queue;
  EXPECT_EQ(BackgroundWorkPending(), 0u);
  ASSERT_EQ(PostAsyncJob(&queue, &SettleTestJob, 0, nullptr), 1u);
  EXPECT_EQ(BackgroundWorkPending(), 1u);
  RunAsyncJob(&queue);
  EXPECT_EQ(BackgroundWorkPending(), 0u);
  gAsyncJobQueue = saved;
  DestroyAsyncJobQueue(&queue);
}

}  // namespace

// The title leaves its file service and I/O service threads running until
// the process ends, as the game does; the process therefore ends without
// running the static destructors those threads still use.
int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  const int result = RUN_ALL_TESTS();
  std::fflush(nullptr);
  std::_Exit(result);
}
