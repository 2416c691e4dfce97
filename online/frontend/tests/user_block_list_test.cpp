// The user block list: two 1,100-byte blocks on heap 8 at most; more are
// refused, and a failed allocation leaves no block behind.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/heap_object.h"
#include "engine/core/tests/test_heaps.h"
#include "online/frontend/online_frontend_data.h"
#include "online/selection_state.h"

namespace {

class UserBlockListTest : public ::testing::Test {
 protected:
  // Heaps 0..8: heap 8 takes what is left.
  UserBlockListTest() : heaps_(size_t(4) << 20, frontend_data::kUserBlockHeapCategory, 64) {}
  ~UserBlockListTest() override { DestroyUserBlockList(); }
  engine_test::ArenaHeaps heaps_;
};

TEST_F(UserBlockListTest, TwoBlocksOnHeapEightAndStores) {
  ASSERT_EQ(CreateUserBlockList(0, 2), 1u);
  EXPECT_EQ(TestUserBlockListState(), 1u);
  uint8_t* block = GetPairListBlock(gSelectionStateObject, 1);
  ASSERT_NE(block, nullptr);
  const std::vector<uint8_t> data(kPairListBlockBytes, 7);
  EXPECT_EQ(StoreUserBlock(gSelectionStateObject, 1, data.data()), 1);
  EXPECT_EQ(block[kPairListBlockBytes - 1], 7);
  EXPECT_EQ(GetPairListBlock(gSelectionStateObject, 2), nullptr);
  EXPECT_EQ(StoreUserBlock(gSelectionStateObject, 2, data.data()), 0);
  EXPECT_EQ(CreateUserBlockList(0, 1), 0u);  // one list at a time
}

TEST_F(UserBlockListTest, ThreeBlocksAreRefused) {
  EXPECT_EQ(CreateUserBlockList(0, 3), 0u);
  ASSERT_NE(gSelectionStateObject, nullptr);
  EXPECT_EQ(gSelectionStateObject->list.count, 0u);
  EXPECT_EQ(GetPairListBlock(gSelectionStateObject, 0), nullptr);
}

TEST_F(UserBlockListTest, AFailedAllocationFreesTheBlocksAlreadyHad) {
  AllocateUserBlockList();
  ASSERT_NE(gSelectionStateObject, nullptr);
  // Heap 8 filled with blocks of the list's size, then one given back: room
  // for one block, not two.
  std::vector<void*> filler;
  {
    ScopedThreadHeap heap(frontend_data::kUserBlockHeapCategory);
    while (void* p = AllocHeapBlock(kPairListBlockBytes, kAllocPlain)) filler.push_back(p);
    ASSERT_FALSE(filler.empty());
    HeapFree(filler.back(), kAllocPlain);
    filler.pop_back();
  }
  SelectionStateObject* list = gSelectionStateObject;
  EXPECT_EQ(FillUserBlockList(list, 0, 2), 0u);
  EXPECT_EQ(list->list.count, 0u);
  EXPECT_EQ(list->entryBlocks[0], nullptr);
  EXPECT_EQ(list->entryBlocks[1], nullptr);
  // The one block it had is back on the heap.
  {
    ScopedThreadHeap heap(frontend_data::kUserBlockHeapCategory);
    void* again = AllocHeapBlock(kPairListBlockBytes, kAllocPlain);
    EXPECT_NE(again, nullptr);
    if (again != nullptr) filler.push_back(again);
    for (void* p : filler) HeapFree(p, kAllocPlain);
  }
}

}  // namespace
