#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include <atomic>
#include <vector>

#include "engine/async_job_queue.h"
#include "engine/dispatcher.h"
#include "engine/engine_heap.h"
#include "engine/heap_object.h"
#include "engine/thread_heap.h"
#include "engine/thread_update_queue.h"
#include "engine/title/io_service_thread.h"
#include "runtime/xapi/xthread.h"
#include "engine/engine_clock.h"
#include "engine/file_service.h"
#include "engine/game_root.h"
#include "engine/job_worker.h"
#include "engine/region_settings.h"
#include "engine/sequence.h"
#include "engine/title/notification_pump.h"
#include "engine/title/screen_table_sequence.h"
#include "engine/title/title_data.h"
#include "engine/title/title_main.h"
#include "runtime/logging.h"
#include "runtime/xapi/xmemory.h"

namespace {

// Without room for the heaps the title ends at once, with a clear message.
TEST(TitleRun, AStartUpFailureEndsTheTitleWithAMessage) {
  std::string message;
  zorn::SetMessageBoxHook([&](int type, std::string_view text) {
    EXPECT_EQ(type, zorn::kMessageBoxError);
    message = std::string(text);
  });
  // Everything below the top 4 MB of physical memory is taken.
  const size_t taken = zorn::xapi::PhysicalWindowSize() - (size_t(4) << 20);
  void* occupier = XPhysicalAlloc(taken, 0, taken - 1, 0x1000, 4);
  ASSERT_NE(occupier, nullptr);
  FrameCount = 0;
  EXPECT_EQ(GameMain(1, nullptr), 0);
  XPhysicalFree(occupier);
  zorn::SetMessageBoxHook(nullptr);
  EXPECT_NE(message.find("heaps"), std::string::npos) << message;
  EXPECT_EQ(FrameCount.load(), 0u);
}

// The whole title once: start-up, the boot screen's frames, the end of the
// screen table (no sequence follows), the shutdown in order, and back.
TEST(TitleRun, BootsRunsTheFirstSequenceAndShutsDownWhenNoneIsCurrent) {
  FrameCount = 0;
  EXPECT_EQ(GameMain(1, nullptr), 0);
  // The boot screen asks IsDone once per frame; the table then ends.
  EXPECT_GE(FrameCount.load(), uint64_t{kBootScreenFrames});
  EXPECT_LE(FrameCount.load(), uint64_t{kBootScreenFrames} + 2);
  EXPECT_EQ(NoCurrentSequence(), 1u);
  EXPECT_EQ(ScreenVisited[0], 1);
  EXPECT_EQ(ScreenVisited[1], 1);
  // Torn down in order: services, video, subsystems, region, root.
  EXPECT_EQ(gEventDispatcher, nullptr);
  EXPECT_EQ(gJobWorkerPool, nullptr);
  EXPECT_EQ(gSystemNotificationPump, nullptr);
  EXPECT_EQ(GetRegionSettings(), nullptr);
  EXPECT_EQ(GameRootPointer, nullptr);
  EXPECT_EQ(Sequence2Pointer, nullptr);
  // The file service is left running to the end of the title.
  EXPECT_NE(gFileService, nullptr);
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
