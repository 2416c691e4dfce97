/*
 * Checks a list of per-item states and its wrapping walk to the next or previous item not marked
 * as skipped. Each test builds its list with heap 1 while the thread's current heap is 0.
 * SetItemState marks entries and the two walks read those marks. The remaining tests cover indexes
 * out of range, an allocation that cannot succeed and released entries.
 */
#include "screens/frontend/selectable_item_list.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/engine_heap.h"
#include "engine/core/thread_heap.h"

namespace {

class SelectableItemListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    arena_.resize(4 << 20);
    const auto start = reinterpret_cast<uintptr_t>(arena_.data());
    static const uint32_t sizes[] = {1024, 1024, kHeapSizeListEnd};
    HeapRegion regions[] = {{start, start + arena_.size(), sizes}, kHeapRegionEnd};
    CreateHeaps(regions, 4);
    SetThreadHeap(0);
  }
  // The heaps lie inside this vector's storage, so it must not be resized after CreateHeaps.
  std::vector<uint8_t> arena_;
};

TEST_F(SelectableItemListTest, NewListHoldsZeroedEntriesFromItsHeap) {
  SelectableItemList list(4, 1);
  ASSERT_NE(list.entries, nullptr);
  EXPECT_EQ(list.count, 4);
  // Building from heap 1 leaves the thread's heap as it was.
  EXPECT_EQ(GetThreadHeap(), 0u);
  for (int32_t i = 0; i < 4; ++i) EXPECT_EQ(list.entries[i], 0);
  EXPECT_EQ(list.MapItemIndex(7), 7);
}

TEST_F(SelectableItemListTest, MovesWrapAndSkipMarkedItems) {
  SelectableItemList list(4, 1);
  SetItemState(&list, 3, kSkippedItemState);
  struct Case {
    int32_t from, next, prev;
  };
  // With item 3 skipped, next from 2 passes over it to 0, and previous from 0 lands on 2.
  for (const Case& c : {Case{0, 1, 2}, Case{1, 2, 0}, Case{2, 0, 1}}) {
    SCOPED_TRACE(c.from);
    EXPECT_EQ(list.NextSelectableItem(c.from), c.next);
    EXPECT_EQ(list.PrevSelectableItem(c.from), c.prev);
  }
  SetItemState(&list, 3, 0);
  EXPECT_EQ(list.NextSelectableItem(3), 0);  // from the last to the first
  EXPECT_EQ(list.PrevSelectableItem(0), 3);  // from the first to the last
}

TEST_F(SelectableItemListTest, AllSkippedListAnswersTheStartAfterOneLap) {
  SelectableItemList list(3, 1);
  for (int32_t i = 0; i < 3; ++i) SetItemState(&list, i, kSkippedItemState);
  EXPECT_EQ(list.NextSelectableItem(1), 1);
  EXPECT_EQ(list.PrevSelectableItem(1), 1);
}

TEST_F(SelectableItemListTest, OutOfRangeStatesAreIgnored) {
  SelectableItemList list(2, 1);
  SetItemState(&list, 2, 9);
  SetItemState(&list, -1, 9);
  EXPECT_EQ(list.entries[0], 0);
  EXPECT_EQ(list.entries[1], 0);
}

TEST_F(SelectableItemListTest, FailedAllocationLeavesAnEmptyList) {
  // About a billion entries cannot fit in the 4 MiB arena, and the count must then drop to 0 with
  // the null entries.
  auto* list = new SelectableItemList(0x40000000, 1);
  EXPECT_EQ(list->entries, nullptr);
  EXPECT_EQ(list->count, 0);
  SetItemState(list, 0, 1);
  EXPECT_EQ(list->NextSelectableItem(0), 0);
  DestroySelectableItemList(list, 1);
}

TEST_F(SelectableItemListTest, ReleaseFreesTheEntries) {
  SelectableItemList list(4, 1);
  ItemStateArrayRelease(&list);
  EXPECT_EQ(list.entries, nullptr);
  EXPECT_EQ(list.count, 0);
}

}  // namespace
