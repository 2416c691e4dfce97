#include "engine/records/slot_records.h"

#include <gtest/gtest.h>

#include "base/blob.h"
#include "engine/records/player_record_store.h"

namespace {

class SlotEntryValueTest : public ::testing::Test {
 protected:
  void SetUp() override {
    CreatePlayerRecordStore();
    for (SlotEntry& e : record.entries)
      e = {kUnusedSlotHalfword, kUnusedSlotHalfword, kUnusedSlotHalfword, 0, 0};
  }
  void TearDown() override { DestroyPlayerRecordStore(); }

  // Row {slot, item id, value, extra} of the store's item table.
  static void SetItemRow(uint16_t row, uint16_t slot, uint16_t itemId, uint16_t value, uint16_t extra) {
    uint8_t* p = GetRecordStoreBase() + RecordStoreBaseLayout::kIdEntries +
                 size_t(row) * RecordStoreBaseLayout::kIdEntrySize;
    StoreBE16(p + 0, slot);
    StoreBE16(p + 2, itemId);
    StoreBE16(p + kSlotItemValueOffset, value);
    StoreBE16(p + 6, extra);
  }

  SlotEntryRecord record{};
};

TEST_F(SlotEntryValueTest, ModeZeroReadsTheNamedItemRowAndModeOneTheInlineCopy) {
  SetItemRow(5, 3, 7, 42, 9);
  SetItemRow(kSlotItemTableRows - 1, 4, 8, 77, 0);
  record.entries[3] = {5, 3, 7, 11, 0};
  record.entries[10] = {uint16_t(kSlotItemTableRows - 1), 4, 8, 12, 0};
  EXPECT_EQ(GetSlotEntryValue(&record, 0, 3), 42u);
  EXPECT_EQ(GetSlotEntryValue(&record, 1, 3), 11u);
  EXPECT_EQ(GetSlotEntryValue(&record, 0, 10), 77u);
  EXPECT_EQ(GetSlotEntryValue(&record, 1, 10), 12u);
}

TEST_F(SlotEntryValueTest, ModeZeroValueIsZeroExtended) {
  SetItemRow(0, 1, 1, 0xFFF0, 0);
  record.entries[1] = {0, 1, 1, 0, 0};
  EXPECT_EQ(GetSlotEntryValue(&record, 0, 1), 0xFFF0u);
}

TEST_F(SlotEntryValueTest, WhatReachesNoRowGivesZero) {
  // Rows past the item table hold other words of the store; an index there
  // names no item.
  SetItemRow(kSlotItemTableRows, 1, 1, 55, 0);
  record.entries[2] = {kSlotItemTableRows, 1, 1, 6, 0};
  record.entries[4] = {kUnusedSlotHalfword, 1, 1, 8, 0};
  SetItemRow(3, 1, 1, 30, 0);
  record.entries[5] = {3, 1, 1, 9, 0};
  struct Case {
    int32_t mode;
    int32_t slot;
  };
  const Case cases[] = {{0, 2}, {0, 4}, {2, 5}, {-1, 5}, {0, 11}, {1, 11}, {0, -1}};
  for (const Case& c : cases)
    EXPECT_EQ(GetSlotEntryValue(&record, c.mode, c.slot), 0u) << c.mode << " " << c.slot;
  EXPECT_EQ(GetSlotEntryValue(&record, 1, 2), 6u);
  EXPECT_EQ(GetSlotEntryValue(nullptr, 0, 5), 0u);
}

TEST_F(SlotEntryValueTest, ModeZeroWithoutAStoreGivesZero) {
  SetItemRow(3, 1, 1, 30, 0);
  record.entries[5] = {3, 1, 1, 9, 0};
  EXPECT_EQ(GetSlotEntryValue(&record, 0, 5), 30u);
  DestroyPlayerRecordStore();
  EXPECT_EQ(GetSlotEntryValue(&record, 0, 5), 0u);
  EXPECT_EQ(GetSlotEntryValue(&record, 1, 5), 9u);
}

}  // namespace
