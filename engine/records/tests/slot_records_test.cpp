#include "engine/records/slot_records.h"

#include <gtest/gtest.h>

#include "base/blob.h"
#include "engine/records/actor_records.h"
#include "engine/records/player_record_store.h"
#include "engine/records/record_layouts.h"
#include "engine/slots/category_ids.h"
#include "engine/slots/fighter_data_table.h"
#include "engine/slots/fighter_own_items.h"
#include "engine/slots/slot_entry_lookup.h"
#include "tools/fixtures/pack_writer.h"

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

// The store's views as the slot library reads them: a player record's slot
// entry names a row of the store's assignment table, whose slot and item
// reach the selection; the actor record table's entries give their slot
// entries as the records keep them.
TEST_F(SlotEntryValueTest, APlayerRecordsAssignmentReachesTheSelectionThroughTheStoresView) {
  SetItemRow(7, 4, 321, 0, 0);
  SetItemRow(8, 12, 322, 0, 0);  // a slot past 10: ignored
  uint8_t* player = GetPlayerRecord(2);
  ASSERT_NE(player, nullptr);
  ResetPlayerRecord(player);
  StoreBE16(player + PlayerRecordLayout::kSlotEntries, 7);
  StoreBE16(player + PlayerRecordLayout::kSlotEntries + PlayerRecordLayout::kSlotEntrySize, 8);
  // An index past the table (a cut or altered record) reads nothing.
  StoreBE16(player + PlayerRecordLayout::kSlotEntries + 2 * PlayerRecordLayout::kSlotEntrySize,
            kSlotItemTableRows);
  const SlotRecordStoreView* saved = gSlotRecordStore;
  gSlotRecordStore = &kRecordStoreSlotView;
  SlotSelection selection;
  for (int32_t& id : selection.ids) id = -1;
  EXPECT_EQ(CollectRecordSlotValues(&selection, 2), 1);
  for (int32_t s = 0; s <= 10; ++s) EXPECT_EQ(selection.ids[s], s == 4 ? 321 : -1) << s;
  // Without the store nothing is read.
  DestroyPlayerRecordStore();
  for (int32_t& id : selection.ids) id = -1;
  CollectRecordSlotValues(&selection, 2);
  for (int32_t id : selection.ids) EXPECT_EQ(id, -1);
  gSlotRecordStore = saved;
}

TEST(RecordStoreSlotView, ActorRecordTableEntriesGiveTheirSlotEntries) {
  static uint8_t table[kActorRecordEntries * ActorRecordEntryLayout::kSize] = {};
  uint8_t* base = table;
  uint8_t** saved = gActorRecordTableHolder;
  gActorRecordTableHolder = &base;
  uint8_t* e = GetEntryC(gActorRecordTableHolder, 3) + PlayerRecordLayout::kSlotEntries +
               5 * PlayerRecordLayout::kSlotEntrySize;
  StoreBE16(e, 0);
  StoreBE16(e + 2, 6);
  StoreBE16(e + 4, 610);
  SlotEntryTableEntry entry{};
  ASSERT_TRUE(kRecordStoreSlotView.entry(3, &entry));
  EXPECT_EQ(entry.slots.entries[5].slot, 6);
  EXPECT_EQ(entry.slots.entries[5].itemId, 610);
  EXPECT_FALSE(kRecordStoreSlotView.entry(-1, &entry));
  EXPECT_FALSE(kRecordStoreSlotView.entry(kActorRecordEntries, &entry));
  gActorRecordTableHolder = nullptr;
  EXPECT_FALSE(kRecordStoreSlotView.entry(3, &entry));
  gActorRecordTableHolder = saved;
}

// A computer fighter's record keeps no items: once its own data file has
// been read, its entry reads with that file's items in their places, and
// before that (or when the file failed) as its record has it.
TEST(RecordStoreSlotView, AComputerFightersEntryTakesTheItemsOfItsOwnDataFile) {
  CreatePlayerRecordStore();
  InstallFighterDataTable();
  ResetFighterOwnItems();
  static uint8_t table[kActorRecordEntries * ActorRecordEntryLayout::kSize] = {};
  uint8_t* base = table;
  uint8_t** saved = gActorRecordTableHolder;
  gActorRecordTableHolder = &base;
  const int32_t fighter = fighter_data::kFighterDataRows[1].category;
  BuildEntryA(gActorRecordTableHolder, 1, fighter, nullptr);
  BuildEntryA(gActorRecordTableHolder, 0, 2, nullptr);  // a player's category
  EXPECT_EQ(GetEntryBuiltId(1), fighter);
  EXPECT_EQ(FighterOwnItemsState(fighter), FighterItemsState::kLoading);  // asked for by the build
  SlotEntryTableEntry entry{};
  ASSERT_TRUE(kRecordStoreSlotView.entry(1, &entry));
  EXPECT_EQ(GetEntrySlotItemId(&entry, 3), -1);
  const std::vector<uint8_t> list = {2, 3, 0, 0x04, 0x0C, 255, 1, 2, 3, 9, 1, 0x04, 0x5B, 255, 0, 0, 0};
  const std::vector<uint8_t> file =
      fixtures::WritePack({{uint16_t(kFighterItemsEntry), fixtures::PackEntryKind::Plain, list}});
  DeliverFighterOwnItemsFile(fighter, file.data(), uint32_t(file.size()));
  ASSERT_TRUE(kRecordStoreSlotView.entry(1, &entry));
  EXPECT_EQ(GetEntrySlotItemId(&entry, 3), 0x040C);
  EXPECT_EQ(GetEntrySlotItemId(&entry, 9), 0x045B);
  EXPECT_EQ(GetEntrySlotItemId(&entry, 1), -1);  // a place it lists nothing for: the first item
  ASSERT_TRUE(kRecordStoreSlotView.entry(0, &entry));
  EXPECT_EQ(GetEntrySlotItemId(&entry, 3), -1);  // the player's record is its own
  // A failed file leaves the record's own entries.
  DeliverFighterOwnItemsFile(fighter, nullptr, 0);
  ASSERT_TRUE(kRecordStoreSlotView.entry(1, &entry));
  EXPECT_EQ(GetEntrySlotItemId(&entry, 3), -1);
  gActorRecordTableHolder = saved;
  ResetFighterOwnItems();
  UninstallFighterDataTable();
  DestroyPlayerRecordStore();
}

}  // namespace
