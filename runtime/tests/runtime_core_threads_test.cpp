// Guest threads, the function dispatcher and the storage-write guard.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "runtime/function_dispatcher.h"
#include "runtime/storage_guard.h"
#include "runtime/tests/host_thread_refusal.h"
#include "runtime/title_exit.h"
#include "runtime/xobject.h"

namespace {

using namespace std::chrono_literals;
using namespace zorn;

std::atomic<int> entryRuns{0};
std::atomic<uint8_t*> entryBase{nullptr};
std::atomic<bool> entryRelease{false};

void CountingEntry(PPCContext&, uint8_t* base) {
  entryBase = base;
  while (!entryRelease.load()) std::this_thread::sleep_for(1ms);
  ++entryRuns;
}

TEST(XThreadTest, SuspendedUntilResumedThenSignalledWhenItEnds) {
  entryRuns = 0;
  entryRelease = false;
  uint8_t marker = 0;
  ObjectRef<XThread> thread(new XThread("test", &CountingEntry, &marker));
  uint64_t poll = 0;
  EXPECT_EQ(thread->Wait(0, 0, 0, &poll), 0x102u);
  EXPECT_EQ(entryRuns.load(), 0);
  EXPECT_EQ(thread->Resume(), 1u);
  EXPECT_EQ(thread->Resume(), 0u);
  uint64_t shortWait = 10 * 1000 * 10;  // 10 ms in 100 ns units
  EXPECT_EQ(thread->Wait(0, 0, 0, &shortWait), 0x102u);
  entryRelease = true;
  EXPECT_EQ(thread->Wait(0, 0, 0, nullptr), 0u);
  EXPECT_TRUE(thread->IsEnded());
  EXPECT_EQ(entryRuns.load(), 1);
  EXPECT_EQ(entryBase.load(), &marker);
}

TEST(XThreadTest, ReleasedWhileRunningItFinishesOnItsOwn) {
  entryRuns = 0;
  entryRelease = false;
  {
    ObjectRef<XThread> thread(new XThread("detached", &CountingEntry, nullptr));
    thread->Resume();
  }
  entryRelease = true;
  for (int i = 0; i < 2000 && entryRuns.load() == 0; ++i) std::this_thread::sleep_for(1ms);
  EXPECT_EQ(entryRuns.load(), 1);
}

void AnsweringEntry(PPCContext& ctx, uint8_t*) { ctx.r[3].u64 = 0xABCD00000007ull; }

TEST(XThreadTest, ItsExitCodeIsTheRoutinesResult) {
  ObjectRef<XThread> thread(new XThread("answers", &AnsweringEntry, nullptr));
  EXPECT_EQ(thread->exit_code(), 0u);
  thread->Resume();
  EXPECT_EQ(thread->Wait(0, 0, 0, nullptr), 0u);
  EXPECT_EQ(thread->exit_code(), 7u);
}

TEST(XThreadTest, AThreadTheHostRefusesEndsAtOnceWithTheStartFailure) {
  entryRuns = 0;
  entryRelease = true;
  ObjectRef<XThread> thread(new XThread("refused", &CountingEntry, nullptr));
  {
    zorn::testing::HostRefusesThreads refuse;
    EXPECT_NO_THROW(thread->Resume());
  }
  uint64_t shortWait = 1000 * 1000 * 10;  // 1 s in 100 ns units: it must not be needed
  EXPECT_EQ(thread->Wait(0, 0, 0, &shortWait), 0u);
  EXPECT_TRUE(thread->IsEnded());
  EXPECT_EQ(thread->exit_code(), XThread::kStartFailedExitCode);
  EXPECT_EQ(entryRuns.load(), 0);
  EXPECT_EQ(thread->Resume(), 0u);
}

TEST(FunctionDispatcherTest, RunsInOrderOnItsThreadAndDrainsOnDestruction) {
  std::vector<int> order;
  std::thread::id caller = std::this_thread::get_id();
  std::atomic<bool> otherThread{true};
  {
    FunctionDispatcher dispatcher;
    for (int i = 0; i < 50; ++i)
      dispatcher.Post([&, i] {
        order.push_back(i);
        if (std::this_thread::get_id() == caller) otherThread = false;
      });
    dispatcher.Drain();
    EXPECT_EQ(order.size(), 50u);
    dispatcher.Post([&] { order.push_back(50); });
  }
  ASSERT_EQ(order.size(), 51u);
  for (int i = 0; i <= 50; ++i) EXPECT_EQ(order[i], i);
  EXPECT_TRUE(otherThread.load());
}

TEST(StorageGuardTest, WaitEndsWhenTheWriteEnds) {
  EXPECT_TRUE(WaitForStorageWrites(0ms));
  BeginStorageWrite();
  EXPECT_EQ(StorageWritesInProgress(), 1);
  EXPECT_FALSE(WaitForStorageWrites(5ms));
  std::thread writer([] {
    std::this_thread::sleep_for(20ms);
    EndStorageWrite();
  });
  EXPECT_TRUE(WaitForStorageWrites(5s));
  writer.join();
  {
    StorageWriteScope scope;
    EXPECT_EQ(StorageWritesInProgress(), 1);
  }
  EXPECT_EQ(StorageWritesInProgress(), 0);
  EndStorageWrite();  // unmatched end is ignored
  EXPECT_EQ(StorageWritesInProgress(), 0);
}

// A close waits for the title only while one is attached, and only until
// it says it is ready or the bound passes.
TEST(TitleExitTest, ACloseWaitsForAnAttachedTitleUntilItIsReady) {
  ResetTitleExitForTests();
  EXPECT_TRUE(WaitForTitleExit(0ms));  // no title
  AttachTitleExit();
  EXPECT_FALSE(TitleExitRequested());
  EXPECT_FALSE(WaitForTitleExit(5ms));
  RequestTitleExit();
  EXPECT_TRUE(TitleExitRequested());
  std::thread title([] {
    std::this_thread::sleep_for(20ms);
    MarkTitleExitReady();
  });
  EXPECT_TRUE(WaitForTitleExit(5s));
  title.join();
  ResetTitleExitForTests();
  EXPECT_FALSE(TitleExitRequested());
}

// A title that finishes a save at the close extends the wait beyond its
// bound; the waiting thread's work runs meanwhile, and the wait still ends
// once the extension has passed too.
TEST(TitleExitTest, AnExtendedWaitOutlastsItsBoundAndRunsItsWorkMeanwhile) {
  ResetTitleExitForTests();
  AttachTitleExit();
  RequestTitleExit();
  std::atomic<int> painted{0};
  ExtendTitleExitWait(5s);
  std::thread title([] {
    std::this_thread::sleep_for(100ms);
    MarkTitleExitReady();
  });
  EXPECT_TRUE(WaitForTitleExit(
      20ms, [&] { ++painted; }, 5ms));
  title.join();
  EXPECT_GT(painted.load(), 1);
  ResetTitleExitForTests();
  AttachTitleExit();
  ExtendTitleExitWait(30ms);
  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(WaitForTitleExit(
      10ms, [] {}, 5ms));
  EXPECT_GE(std::chrono::steady_clock::now() - start, 40ms);
  ResetTitleExitForTests();
}

// The exit's wait for storage writes keeps to the close's bound: its usual
// length without one, what is left of the bound while it runs (the first
// bound set is the one), nothing once it has passed.
TEST(TitleExitTest, TheExitsStorageWaitTakesWhatIsLeftOfTheClosesBound) {
  ResetTitleExitForTests();
  EXPECT_EQ(StorageWaitAtExit(5000ms), 5000ms);
  BoundTitleCloseWait(1h);
  BoundTitleCloseWait(0ms);
  EXPECT_EQ(StorageWaitAtExit(5000ms), 5000ms);
  ResetTitleExitForTests();
  BoundTitleCloseWait(1h);
  const std::chrono::milliseconds left = StorageWaitAtExit(24h);
  EXPECT_LE(left, 1h);
  EXPECT_GT(left, 1h - 10min);
  ResetTitleExitForTests();
  BoundTitleCloseWait(0ms);
  EXPECT_EQ(StorageWaitAtExit(5000ms), 0ms);
  ResetTitleExitForTests();
}

}  // namespace
