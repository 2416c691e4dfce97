/*
 * Exercises the allocation helpers over four small heaps: single and array blocks, arrays that
 * remember their count, element iterators, and scopes that save and restore the allocation state.
 * That state is the current thread heap plus the allocation mode, and the fixture resets both
 * around each test because later allocations depend on them.
 */
#include "engine/foundation/heap_new.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/thread_heap.h"

namespace {

class HeapNewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    arena_.resize(4 << 20);
    const auto start = reinterpret_cast<uintptr_t>(arena_.data());
    static const uint32_t sizes[] = {256, 256, 256, kHeapSizeListEnd};
    HeapRegion regions[] = {{start, start + arena_.size(), sizes}, kHeapRegionEnd};
    CreateHeaps(regions, 4);
    SetThreadHeap(0);
    SetHeapAllocMode(0);
  }
  void TearDown() override {
    SetHeapAllocMode(0);
    SetThreadHeap(0);
  }
  // Backs the heaps, which hold its address, so it must not be resized once CreateHeaps has run.
  std::vector<uint8_t> arena_;
};

TEST_F(HeapNewTest, KindsAndPaths) {
  void* a = NewObjectBlock(17);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(HeapIndexOfBlock(a), 0u);
  EXPECT_EQ(HeapBlockSize(a), 32u);  // 17 bytes take two units
  void* b = NewArrayBlock(1);
  ASSERT_NE(b, nullptr);
  // Sizes round up to 16-byte units, so even one byte takes 16.
  EXPECT_EQ(HeapBlockSize(b), 16u);
  // From the top: the unit path, and the block sits above the bottom ones.
  SetHeapAllocMode(1);
  void* top = NewObjectBlock(16);
  ASSERT_NE(top, nullptr);
  EXPECT_GT(top, b);
  SetHeapAllocMode(0);
  HeapDelete(a);
  // The block came from NewArrayBlock, so it is freed with the array kind.
  HeapFree(b, kAllocArray);
  HeapDelete(top);
  HeapDelete(nullptr);
}

TEST_F(HeapNewTest, ArraysKeepTheirCountAndOrder) {
  static std::vector<int> order;
  struct Element {
    int id;
    // The id is the length of the log so far, which gives 0, 1, 2 only because the log is cleared
    // just before the array is built.
    Element() : id(int(order.size())) { order.push_back(id); }
    ~Element() { order.push_back(100 + id); }
  };
  order.clear();
  Element* arr = HeapNewArray<Element>(3);
  ASSERT_NE(arr, nullptr);
  EXPECT_EQ(HeapArrayCount(arr), 3u);
  // The stored count must not push the elements off their 16-byte alignment.
  EXPECT_EQ(reinterpret_cast<uintptr_t>(arr) % 16, 0u);
  HeapDeleteArray(arr);
  // Destructors log 100 + id, so 102, 101, 100 shows destruction in reverse order.
  EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 102, 101, 100}));
  HeapDeleteArray<Element>(nullptr);
  EXPECT_EQ(HeapArrayCount<Element>(nullptr), 0u);
}

TEST_F(HeapNewTest, ArrayIterators) {
  static std::vector<int> seen;
  int values[3] = {1, 2, 3};
  auto op = [](void* p) { seen.push_back(*static_cast<int*>(p)); };
  seen.clear();
  ArrayElementIterator(values, sizeof(int), 3, op);
  EXPECT_EQ(seen, (std::vector<int>{1, 2, 3}));
  seen.clear();
  ArrayElementIteratorReverse(values, sizeof(int), 3, op);
  EXPECT_EQ(seen, (std::vector<int>{3, 2, 1}));
  seen.clear();
  ArrayElementIterator(values, sizeof(int), 0, op);
  // A negative count acts like zero and must not be taken as a huge unsigned one.
  ArrayElementIterator(values, sizeof(int), -2, op);
  ArrayElementIteratorReverse(values, sizeof(int), -1, op);
  EXPECT_TRUE(seen.empty());
}

TEST_F(HeapNewTest, Scopes) {
  HeapStateSave one;
  EnterLastHeapScope(&one);
  EXPECT_EQ(one.first, 0u);
  EXPECT_EQ(GetThreadHeap(), LastHeapIndex());
  LeaveLastHeapScope(&one);
  EXPECT_EQ(GetThreadHeap(), 0u);

  SetThreadHeap(2);
  HeapStateSave two;
  EnterTopAllocScope(&two);
  EXPECT_EQ(two.first, 0u);
  EXPECT_EQ(two.second, 2u);
  // HeapAllocMode reads the reverse of what SetHeapAllocMode takes: 0 means from the top, 1 from
  // the bottom. The saved first word uses the setter's sense, so it is 0 for the bottom mode that
  // was active before.
  EXPECT_EQ(HeapAllocMode(), 0u);
  HeapStateSave nested;
  EnterTopAllocScope(&nested);  // already from the top: saves 1
  EXPECT_EQ(nested.first, 1u);
  LeaveAllocScope(&nested);
  EXPECT_EQ(HeapAllocMode(), 0u);  // still from the top
  LeaveAllocScope(&two);
  EXPECT_EQ(HeapAllocMode(), 1u);
  EXPECT_EQ(GetThreadHeap(), 2u);

  HeapStateSave keep;
  EnterAllocModeScope(&keep, 2);  // saves, changes nothing
  EXPECT_EQ(HeapAllocMode(), 1u);
  // Reusing keep is fine here, since the call with 2 left the mode alone and the same state is
  // saved again.
  EnterAllocModeScope(&keep, 1);
  EXPECT_EQ(HeapAllocMode(), 0u);
  LeaveAllocScope(&keep);
  EXPECT_EQ(HeapAllocMode(), 1u);
  {
    ScopedThreadHeap scope(1);
    SetHeapAllocMode(1);
    EXPECT_EQ(GetThreadHeap(), 1u);
  }
  EXPECT_EQ(GetThreadHeap(), 2u);
  // The mode was set to top inside the block, so reading 1 shows that the scope restores the mode
  // as well as the heap.
  EXPECT_EQ(HeapAllocMode(), 1u);
}

}  // namespace
