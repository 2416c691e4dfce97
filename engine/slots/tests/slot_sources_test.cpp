/*
 * Checks how slot selections are filled from player records, stored records and entry tables, and
 * how the chosen ids lead to items. The first fixture installs a store of four callbacks that copy
 * out of file-level arrays, which the tests edit before calling the collectors. The caller presets
 * the ids to -1 and collectors write just the slots they find, so -1 afterwards means that no
 * usable source named the slot. The later tests go on from an id through the catalogue to a record
 * in a filled SlotTable.
 */
#include "engine/slots/slot_sources.h"

#include <gtest/gtest.h>

#include <cstring>

#include "engine/slots/slot_keys.h"
#include "engine/slots/slot_pack.h"
#include "engine/slots/slot_table.h"
#include "engine/slots/tests/slot_test_support.h"

namespace {

// Each row gives a slot and then an id. Slot 11 and id 0xFFFF are there to be passed over.
const SlotAssignment kAssignments[4] = {{3, 300, 0}, {11, 301, 0}, {0, 302, 0}, {4, 0xFFFF, 0}};
SlotEntryRecord gPlayer;
SlotAssignment gStored[11];
SlotEntryTableEntry gEntries[2];

// The id picks the kind of record: 2 is a player record here, 250 a stored one, and 260 is known
// to neither callback.
bool PlayerOf(int32_t id, SlotEntryRecord* out) {
  if (id != 2) return false;
  *out = gPlayer;
  return true;
}
bool AssignmentAt(uint32_t index, SlotAssignment* out) {
  if (index >= 4) return false;
  *out = kAssignments[index];
  return true;
}
// The parameter points to the whole array of eleven, so copying sizeof gStored bytes fills it
// exactly.
bool StoredOf(int32_t id, SlotAssignment (*out)[11]) {
  if (id != 250) return false;
  std::memcpy(*out, gStored, sizeof gStored);
  return true;
}
bool EntryOf(int32_t index, SlotEntryTableEntry* out) {
  if (index < 0 || index >= 2) return false;
  *out = gEntries[index];
  return true;
}

class SlotSourcesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // These arrays are globals and outlive each test, so they are reset here. Unused entries need
    // 0xFFFF, because a zero index would name assignment 0, which is slot 3 with id 300.
    for (SlotEntry& e : gPlayer.entries) e = {0xFFFF, 0, 0, 0, 0};
    for (SlotAssignment& a : gStored) a = {0xFFFF, 0xFFFF, 0};
    for (SlotEntryTableEntry& e : gEntries) e = {};
    store = {&PlayerOf, &AssignmentAt, &StoredOf, &EntryOf};
    gSlotRecordStore = &store;
    for (int32_t& id : sel.ids) id = -1;
  }
  // The global points into the fixture, so it must be cleared before the fixture is destroyed.
  void TearDown() override { gSlotRecordStore = nullptr; }
  SlotRecordStoreView store;
  SlotSelection sel;
};

TEST_F(SlotSourcesTest, PlayerRecords) {
  // The result is 1 even though no entry is used, so it does not tell whether a slot was written.
  EXPECT_EQ(CollectRecordSlotValues(&sel, 2), 1);
  for (int32_t id : sel.ids) EXPECT_EQ(id, -1);  // every entry unused
  gPlayer.entries[0].index = 0;                  // slot 3, id 300
  gPlayer.entries[1].index = 1;                  // slot 11: ignored
  gPlayer.entries[2].index = 2;                  // slot 0, id 302
  gPlayer.entries[3].index = 3;                  // id 0xFFFF: skipped
  gPlayer.entries[4].index = 99;                 // outside the table: skipped
  CollectRecordSlotValues(&sel, 2);
  EXPECT_EQ(sel.ids[3], 300);
  EXPECT_EQ(sel.ids[0], 302);
  EXPECT_EQ(sel.ids[4], -1);
}

TEST_F(SlotSourcesTest, StoredRecordsAndEntries) {
  gStored[0] = {5, 500, 0};
  gStored[1] = {5, 501, 0};  // later wins
  gStored[2] = {0xFFFF, 502, 0};
  CollectRecordSlotValues(&sel, 250);
  EXPECT_EQ(sel.ids[5], 501);
  CollectRecordSlotValues(&sel, 260);  // no record: nothing written

  // The category decides where the slots come from: entry 0 with category 1 uses its own list,
  // while entry 1 with category 250 leads to stored record 250.
  gEntries[0].categoryId = 1;
  for (SlotEntry& e : gEntries[0].slots.entries) e = {0xFFFF, 0, 0, 0, 0};
  gEntries[0].slots.entries[0] = {0, 7, 700, 0, 0};
  gEntries[1].categoryId = 250;
  // Slot 5 still holds 501 from the stored record above; without this reset the check after entry
  // 1 would pass even if nothing were written.
  for (int32_t& id : sel.ids) id = -1;
  CollectEntrySlotValues(&sel, 0);
  EXPECT_EQ(sel.ids[7], 700);
  CollectEntrySlotValues(&sel, 1);
  EXPECT_EQ(sel.ids[5], 501);
  SlotSelection before = sel;
  CollectEntrySlotValues(&sel, 2);  // outside the table: nothing
  CollectEntrySlotValues(&sel, -1);
  EXPECT_EQ(std::memcmp(&before, &sel, sizeof sel), 0);
}

// A record's slot keys for the evaluation: a player record's keys through
// the store's assignments, a stored record's own slots; keys no slot names
// keep the caller's -1, and a null key array is left alone.
TEST_F(SlotSourcesTest, SlotKeysAreTheSlotsOfTheRecordOfTheId) {
  gPlayer.entries[0].index = 0;  // slot 3, id 300
  gPlayer.entries[1].index = 2;  // slot 0, id 302
  gStored[0] = {5, 500, 0};
  gStored[1] = {9, 509, 0};
  const struct {
    int32_t recordId;
    int32_t slot;
    int32_t key;
  } cases[] = {{2, 3, 300},   {2, 0, 302},  {2, 5, -1},  {250, 5, 500},
               {250, 9, 509}, {250, 3, -1}, {260, 5, -1}};
  // Each case starts from a fresh selection, so a key found for one record cannot show up in the
  // next.
  for (const auto& c : cases) {
    SlotSelection keys;
    for (int32_t& id : keys.ids) id = -1;
    FillSlotKeys(nullptr, &keys, c.recordId);
    EXPECT_EQ(keys.ids[c.slot], c.key) << c.recordId << " slot " << c.slot;
  }
  FillSlotKeys(nullptr, nullptr, 2);
}

class Actor : public SlotActor {
 public:
  int32_t IdWord() const override { return 305; }
  int32_t RecordIndex() const override { return 0; }
  // Names position 1 of every cell in row 0, so lookups through this actor should reach the second
  // record and not the fallback.
  int32_t SlotItemId(int32_t slot) const override { return slot_test::ItemId(0, slot, 1); }
};

TEST(SlotActorTest, ExportAndField23) {
  slot_test::TestHeaps heaps;
  slot_test::TestCatalogue catalogue(2);
  SlotTable table;
  std::vector<fixtures::SlotCellSpec> cells;
  for (int s = 1; s <= 10; ++s) {
    fixtures::SlotCellSpec cell{0, s, {}};
    for (int k = 0; k < 2; ++k) {
      fixtures::SlotItemSpec item;
      // Slot and position can be read back from the value: slot 1, position 1 holds 10 * 1 + 1 =
      // 11, and field 23 holds 41 at position 1.
      item.fields[0] = 10 * s + k;
      item.fields[23] = 40 + k;
      cell.items.push_back(item);
    }
    cells.push_back(cell);
  }
  std::vector<uint8_t> pack = fixtures::WriteSlotPack(cells, kSlotPackKeyStride);
  AppendSlotTablePack(&table, pack.data(), uint32_t(pack.size()));
  Actor actor;
  EXPECT_EQ(GetActorSlotItemField23(&table, &actor, 4), 41);
  EXPECT_EQ(GetActorSlotItemField23(&table, nullptr, 4), 40);  // selection -1: first record
  EXPECT_EQ(GetActorSlotItemField23(&table, &actor, 11), 0);
  SlotExportRow rows[10];
  // Only the rows are requested; the export has to leave out the outputs that are null.
  SlotEvalOutputs out{rows, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
  EXPECT_EQ(ExportActorSlotEvaluation(&table, &out, nullptr), 0);
  EXPECT_EQ(ExportActorSlotEvaluation(&table, &out, &actor), 1);
  // The row stores raw words, so the float is copied out bit by bit. Row 0 belongs to slot 1,
  // hence the 11.
  float stat0;
  std::memcpy(&stat0, &rows[0].words[0], 4);
  EXPECT_EQ(stat0, 11.0f);
}

}  // namespace

#include "engine/slots/slot_entry_lookup.h"

namespace {

TEST(SlotEntryLookupTest, ItemOfAnEntry) {
  slot_test::TestHeaps heaps;
  slot_test::TestCatalogue catalogue(2);
  SlotTable table;
  fixtures::SlotItemSpec a, b;
  a.fields[19] = 1;
  b.fields[19] = 2;
  std::vector<uint8_t> pack = fixtures::WriteSlotPack({{0, 6, {a, b}}}, kSlotPackKeyStride);
  AppendSlotTablePack(&table, pack.data(), uint32_t(pack.size()));
  SlotEntryTableEntry entry{};
  for (SlotEntry& e : entry.slots.entries) e = {0xFFFF, 0, 0, 0, 0};
  // Slot 6 sits at place 3 of the list, so the lookup must search by slot number and not use it as
  // an index. The id names position 1, which is record b with quantity 2.
  entry.slots.entries[3] = {0, 6, slot_test::ItemId(0, 6, 1), 0, 0};
  EXPECT_EQ(GetEntrySlotItemId(&entry, 6), slot_test::ItemId(0, 6, 1));
  EXPECT_EQ(GetEntrySlotItemId(&entry, 5), -1);
  EXPECT_EQ(GetEntrySlotItemId(nullptr, 6), -1);
  EXPECT_EQ(FindSlotItemForEntry(&table, &entry, 6)->baseQuantity, 2);
  EXPECT_EQ(FindSlotItemForEntry(&table, nullptr, 6), nullptr);
}

}  // namespace
