// The load's repair of usable-after-repair saved data: owned items the slot
// no longer allows take the slot's default item back (the saved slot names
// its selection entry, slot - 1; slots outside the selection are left), and
// each player record in use is brought up to date.
#include "screens/manager/load_repair.h"

#include <gtest/gtest.h>

#include <vector>

#include "base/blob.h"
#include "engine/records/player_record_store.h"
#include "engine/records/record_selection.h"
#include "engine/records/record_store_init.h"
#include "engine/slots/slot_data_tables.h"
#include "screens/manager/system_flow_controller.h"

namespace {

uint8_t* Entry(int32_t i) {
  return GetRecordStoreBase() + RecordStoreInitLayout::kItemEntries +
         size_t(i) * RecordStoreInitLayout::kItemEntrySize;
}

void SetEntry(int32_t i, uint16_t slot, uint16_t id, uint16_t value) {
  StoreBE16(Entry(i), slot);
  StoreBE16(Entry(i) + 2, id);
  StoreBE16(Entry(i) + 4, value);
}

std::vector<int32_t> gRepaired;

TEST(LoadRepair, ItemsTheirSlotRefusesTakeTheSelectionsDefault) {
  CreatePlayerRecordStore();
  for (int32_t i = 0; i < RecordStoreInitLayout::kItemEntryCount; ++i) SetEntry(i, 0xFFFF, 0xFFFF, 0);
  static const SlotPresetMember kMembers[3] = {{501, 1, 0}, {502, 2, 0}, {503, 3, 0}};
  static const SlotPreset kPresets[2] = {{7, 1, nullptr}, {121, 3, kMembers}};
  static const SlotDataTable<SlotPreset> kPresetTable{0, 2, kPresets};
  SlotDataTables tables{};
  tables.presets = &kPresetTable;
  SlotDataTables* saved = gSlotDataTables;
  gSlotDataTables = &tables;
  // Items with an id of 100 or more are no longer allowed in their slot.
  SetRepairItemRule([](int32_t, int32_t id) { return id < 100; });
  struct Case {
    uint16_t slot, id, value;
    uint16_t idAfter, valueAfter;
  };
  const Case cases[] = {
      {1, 50, 9, 50, 9},         // allowed: kept
      {1, 150, 9, 501, 0},       // refused: the selection's first member
      {3, 300, 4, 503, 0},       // refused: the third
      {0, 150, 9, 150, 9},       // slot 0 names no entry: left
      {4, 150, 9, 150, 9},       // past the selection's three: left
      {0xFFFF, 150, 9, 150, 9},  // a free entry
  };
  for (int32_t i = 0; i < int32_t(std::size(cases)); ++i)
    SetEntry(i, cases[i].slot, cases[i].id, cases[i].value);
  for (int32_t r = 0; r < 7; ++r)
    GetPlayerRecord(r)[PlayerRecordLayout::kInUseByte] = (r == 2 || r == 5) ? 1 : 0;
  gRepaired.clear();
  SetRepairPlayerRecordHook([](int32_t record) { gRepaired.push_back(record); });
  RepairLoadedData(nullptr);
  for (int32_t i = 0; i < int32_t(std::size(cases)); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(LoadBE16(Entry(i) + 2), cases[i].idAfter);
    EXPECT_EQ(LoadBE16(Entry(i) + 4), cases[i].valueAfter);
  }
  // Without the selection table nothing is replaced.
  gSlotDataTables = nullptr;
  SetEntry(0, 1, 150, 9);
  RepairLoadedData(nullptr);
  EXPECT_EQ(LoadBE16(Entry(0) + 2), 150);
  // Each record in use was repaired, once per pass.
  EXPECT_EQ(gRepaired, (std::vector<int32_t>{2, 5, 2, 5}));
  SetRepairItemRule(nullptr);
  SetRepairPlayerRecordHook(nullptr);
  gSlotDataTables = saved;
  DestroyPlayerRecordStore();
}

TEST(LoadRepair, StaleRecordsAreDiscardedByTheirContentStatus) {
  CreatePlayerRecordStore();
  SystemFlowController controller;
  struct Case {
    uint32_t status;
    bool inUse;
    uint32_t reportedId;  // the record's own content id is 500
    bool cleared;
  };
  // Records 0..6, one case each.
  const Case cases[7] = {
      {2, true, 0, false},     // not closed: left
      {3, true, 500, false},   // good, same id: left
      {3, true, 501, true},    // good, another id: cleared
      {0, true, 0, true},      // no content while in use: cleared
      {0, false, 0, false},    // no content, not in use: left
      {1, false, 0, true},     // unreadable: cleared even when not in use
      {3, false, 501, false},  // another id, not in use: left
  };
  for (int32_t i = 0; i < 7; ++i) {
    uint8_t* r = GetPlayerRecord(i);
    r[100] = 0x5A;  // something to clear
    r[PlayerRecordLayout::kInUseByte] = cases[i].inUse ? 'N' : 0;
    StoreBE32(r + 636, 500);
    controller.storageBlock.state[i] = cases[i].status;
    controller.storageBlock.valueA[i] = cases[i].reportedId;
  }
  // The remembered pair names record 2, which goes.
  uint8_t* pair = GetRecordSelection();
  StoreBE16(pair, 2);
  EXPECT_EQ(DiscardStalePlayerRecords(&controller), 1u);
  for (int32_t i = 0; i < 7; ++i) EXPECT_EQ(GetPlayerRecord(i)[100] == 0, cases[i].cleared) << i;
  EXPECT_EQ(LoadBE16(pair), 100);
  // Every status 2: nothing cleared.
  for (int32_t i = 0; i < 7; ++i) controller.storageBlock.state[i] = 2;
  EXPECT_EQ(DiscardStalePlayerRecords(&controller), 0u);
  EXPECT_EQ(DiscardStalePlayerRecords(nullptr), 0u);
  DestroyPlayerRecordStore();
}

}  // namespace
