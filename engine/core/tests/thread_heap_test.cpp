#include "engine/core/thread_heap.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/core/detail/engine_heap_internals.h"
#include "engine/core/detail/thread_heap_internals.h"
#include "engine/core/engine_heap.h"
#include "engine/core/tests/heap_test_support.h"
#include "runtime/xapi/xthread.h"

namespace {

const uint32_t kThreadHeapSizes[] = {64, 64, 64, kHeapSizeListEnd};

// The steps of a test and one thread of its: each side waits until the
// other has reached a stage.
class Stages {
 public:
  void Reach(int stage) {
    {
      std::lock_guard lock(m_);
      stage_ = stage;
    }
    cv_.notify_all();
  }
  void WaitFor(int stage) {
    std::unique_lock lock(m_);
    cv_.wait(lock, [&] { return stage_ == stage; });
  }

 private:
  std::mutex m_;
  std::condition_variable cv_;
  int stage_ = 0;
};

class ThreadHeapTest : public ::testing::Test {
 protected:
  void SetUp() override { CreateTestHeaps(kThreadHeapSizes); }
  void TearDown() override { ClearAllocFromTop(); }
};

TEST_F(ThreadHeapTest, AllocModeTwoUsesUnitsFromTheBottom) {
  SetThreadHeap(1);
  EXPECT_EQ(SetHeapAllocMode(2), 1u);
  EXPECT_EQ(HeapAllocMode(), 0u);
  EXPECT_EQ(GetThreadAllocFromTop(), 2u);
  auto* p = static_cast<uint8_t*>(HeapAllocUnits(1, 0));
  EXPECT_EQ(p, HeapDescriptors[1].start + 32);  // bottom, not top
  SetAllocFromTop();
  EXPECT_EQ(HeapAllocMode(), 0u);
  auto* q = static_cast<uint8_t*>(HeapAllocUnits(1, 0));
  EXPECT_EQ(q + 32, HeapDescriptors[1].end);
  ClearAllocFromTop();
  EXPECT_EQ(HeapAllocMode(), 1u);
}

TEST_F(ThreadHeapTest, RegisteringTheSameIdTwiceTakesTwoEntriesAndFindsTheFirst) {
  uint64_t id = 0x7777777;
  EXPECT_EQ(RegisterHeapThread(id), 1u);
  EXPECT_EQ(RegisterHeapThread(id), 1u);
  int found = 0;
  for (auto& entry : ThreadHeapTable) found += entry.threadId.load() == id ? 1 : 0;
  EXPECT_EQ(found, 2);
}

// With the table full, a thread that registers still keeps a selection of
// its own instead of sharing entry 0 with the unregistered threads.
TEST_F(ThreadHeapTest, FullTableGivesPrivateSelections) {
  // The game thread took entry 1; fill entries 2-23 with made-up ids.
  for (uint64_t id = 1; id <= 22; ++id) ASSERT_EQ(RegisterHeapThread(0x10000 + id), 1u);
  EXPECT_EQ(RegisterHeapThread(0x20000), 0u);  // another thread's id: nothing to give
  uint32_t lateHeap = 99;
  uint32_t sharedHeap = 99;
  Stages stages;
  std::thread late([&] {
    EXPECT_EQ(RegisterHeapThread(GetCurrentThreadId()), 1u);
    lateHeap = GetThreadHeap();
    SetThreadHeap(1);
    stages.Reach(1);
    stages.WaitFor(2);
    lateHeap = GetThreadHeap();
  });
  stages.WaitFor(1);
  std::thread([&] { sharedHeap = GetThreadHeap(); }).join();
  EXPECT_EQ(sharedHeap, 0u);  // entry 0 untouched by the late thread
  stages.Reach(2);
  late.join();
  EXPECT_EQ(lateHeap, 1u);
}

TEST_F(ThreadHeapTest, RegisteredThreadsFollowARebuild) {
  uint32_t before = 99, after = 99;
  Stages stages;
  std::thread worker([&] {
    RegisterHeapThread(GetCurrentThreadId());
    before = GetThreadHeap();
    stages.Reach(1);
    stages.WaitFor(2);
    after = GetThreadHeap();
  });
  stages.WaitFor(1);
  const uint32_t newSizes[] = {16, kHeapSizeListEnd};
  HeapRegion regions[] = {{0, 0, newSizes}, kHeapRegionEnd};
  RebuildHeaps(1, 0, regions, 1);
  stages.Reach(2);
  worker.join();
  EXPECT_EQ(before, 3u);
  EXPECT_EQ(HeapCount.load(), 3u);
  EXPECT_EQ(after, 2u);
}

// A scope selects its heap and gives back the previous heap and allocation
// end, also when the body switched to the top; nested scopes unwind in order.
TEST_F(ThreadHeapTest, ScopedThreadHeapSelectsAndRestores) {
  SetThreadHeap(2);
  {
    ScopedThreadHeap outer(1);
    EXPECT_TRUE(outer.Selected());
    EXPECT_EQ(GetThreadHeap(), 1u);
    SetAllocFromTop();
    {
      ScopedThreadHeap inner(0);
      EXPECT_TRUE(inner.Selected());
      EXPECT_EQ(GetThreadHeap(), 0u);
      ClearAllocFromTop();
      SetThreadHeap(2);  // a switch inside the scope is undone too
    }
    EXPECT_EQ(GetThreadHeap(), 1u);
    EXPECT_EQ(GetThreadAllocFromTop(), 1u);
  }
  EXPECT_EQ(GetThreadHeap(), 2u);
  EXPECT_EQ(GetThreadAllocFromTop(), 0u);
}

// An index not below HeapCount is refused: the scope says so, the selection
// stays as it was and comes back unchanged at the end.
TEST_F(ThreadHeapTest, ScopedThreadHeapReportsARefusedIndex) {
  SetThreadHeap(1);
  for (uint32_t index : {HeapCount.load(), HeapCount.load() + 7, 0xFFFFFFFFu}) {
    SCOPED_TRACE(index);
    {
      ScopedThreadHeap scope(index);
      EXPECT_FALSE(scope.Selected());
      EXPECT_EQ(GetThreadHeap(), 1u);
    }
    EXPECT_EQ(GetThreadHeap(), 1u);
  }
  ScopedThreadHeap last(LastHeapIndex());
  EXPECT_TRUE(last.Selected());
}

}  // namespace
