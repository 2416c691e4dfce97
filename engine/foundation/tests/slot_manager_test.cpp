#include "engine/foundation/slot_manager.h"

#include <gtest/gtest.h>

#include "base/blob.h"
#include "engine/core/engine_heap.h"
#include "engine/core/tests/test_heaps.h"

namespace {

// The record's fields in order; a registered slot's 16-bit field is rounded
// up to 128 and its object made on the record's heap; a slot is taken once.
TEST(SlotManager, RegisteredSlotsAreRoundedMadeOnTheirHeapAndTakenOnce) {
  engine_test::ArenaHeaps heaps(8u << 20, 3, 512);
  SlotParams record;
  MakeSlotParams(&record, 3, 4, 200, 30, 39, 2);
  EXPECT_EQ(LoadBE32(record.bytes + 0), 3u);
  EXPECT_EQ(LoadBE32(record.bytes + 4), 4u);
  EXPECT_EQ(LoadBE16(record.bytes + 8), 200u);
  EXPECT_EQ(LoadBE16(record.bytes + 10), 0u);
  EXPECT_EQ(LoadBE32(record.bytes + 12), 30u);
  EXPECT_EQ(LoadBE32(record.bytes + 16), 39u);
  EXPECT_EQ(LoadBE32(record.bytes + 20), 2u);
  EXPECT_EQ(RegisterManagerSlot(&record, 0), 0u);  // no manager
  EXPECT_EQ(IsSlotManagerReady(nullptr), 0u);
  CreateSlotManager();
  ASSERT_NE(gSlotManager, nullptr);
  EXPECT_EQ(IsSlotManagerReady(gSlotManager), 0u);
  EXPECT_EQ(RegisterManagerSlot(&record, 0), 1u);
  EXPECT_EQ(IsSlotManagerReady(gSlotManager), 1u);
  const int32_t index = kSlotManagerFirstSlot;
  EXPECT_EQ(LoadBE16(gSlotManager->records[index].bytes + 8), 256u);
  ASSERT_NE(gSlotManager->objects[index], nullptr);
  EXPECT_EQ(HeapIndexOfBlock(gSlotManager->objects[index]), 2u);
  EXPECT_EQ(RegisterManagerSlot(&record, 0), 0u);                                          // taken
  EXPECT_EQ(RegisterManagerSlot(&record, kSlotManagerSlots - kSlotManagerFirstSlot), 0u);  // outside
  EXPECT_EQ(RegisterManagerSlot(&record, -1), 0u);
  DestroySlotManager();
  EXPECT_EQ(gSlotManager, nullptr);
}

}  // namespace
