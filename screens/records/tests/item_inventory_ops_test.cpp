// The item inventory's searches, pair entries, obtained-item registry and
// removal, and the record slots over it: what lands in the store's bytes.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "base/blob.h"
#include "engine/foundation/table_a.h"
#include "engine/game_root.h"
#include "engine/records/id_queries.h"
#include "engine/records/item_inventory.h"
#include "engine/records/player_record_operations.h"
#include "engine/records/player_record_store.h"
#include "engine/records/player_records.h"
#include "engine/records/record_store_init.h"

namespace {

// Byte places of the inventory and a record, pinned here.
constexpr size_t kEntries = 96;
constexpr size_t kPairs = 8116;
constexpr size_t kSlots = 640;

class ItemInventoryOpsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    CreatePlayerRecordStore();
    InitPlayerRecordStore();
    ConstructItemInventory(Inv());
    ClearObtainedItemRegistry(GetObtainedItemRegistry());
  }
  void TearDown() override {
    SetKeyedRecordQuery(nullptr);
    DestroyPlayerRecordStore();
  }
  static uint8_t* Inv() { return GetRecordStoreBase(); }
  static uint8_t* Entry(int32_t i) { return Inv() + kEntries + 8 * size_t(i); }
  static std::vector<uint16_t> EntryWords(int32_t i) {
    const uint8_t* e = Entry(i);
    return {LoadBE16(e), LoadBE16(e + 2), LoadBE16(e + 4), LoadBE16(e + 6)};
  }
  static std::vector<uint16_t> SlotWords(int32_t record, int32_t slot) {
    const uint8_t* e = GetPlayerRecord(record) + kSlots + 10 * size_t(slot);
    return {LoadBE16(e), LoadBE16(e + 2), LoadBE16(e + 4), LoadBE16(e + 6), LoadBE16(e + 8)};
  }
  static void Name(int32_t record) { GetPlayerRecord(record)[30] = 'P'; }
  static void SetOwnId(int32_t record) { StoreBE16(GetPlayerRecord(record) + 28, uint16_t(record)); }
};

TEST_F(ItemInventoryOpsTest, EitherHalfFreeMakesAnEntryFree) {
  StoreBE16(Entry(0), 0xFFFF);
  StoreBE16(Entry(0) + 2, 5);
  StoreBE16(Entry(1), 5);
  StoreBE16(Entry(1) + 2, 0xFFFF);
  EXPECT_EQ(CountFilledEntryPairs(Inv()), 0);
  EXPECT_EQ(AddIdEntry(Inv(), 2, 3, 4, 5), 0);
  EXPECT_EQ(AddIdEntry(Inv(), 2, 4, 4, 5), 1);
  EXPECT_EQ(EntryWords(1), (std::vector<uint16_t>{2, 4, 4, 5}));
}

TEST_F(ItemInventoryOpsTest, SearchesFindTheFirstMatchAndMissesTouchNothing) {
  EXPECT_EQ(FindIdEntryIndex(Inv(), 3, 7), -1);
  AddIdEntry(Inv(), 3, 8, 10, 0);
  AddIdEntry(Inv(), 3, 7, 20, 0);
  AddIdEntry(Inv(), 3, 7, 30, 0);
  EXPECT_EQ(FindIdEntryIndex(Inv(), 3, 7), 1);
  EXPECT_EQ(FindIdEntryPair(Inv(), 3, 7), Entry(1));
  EXPECT_EQ(FindIdEntryValue(Inv(), 3, 7), 20);
  EXPECT_EQ(RecountEntryPairs(Inv(), 3, 7), 2);
  EXPECT_EQ(RecountEntryPairs(Inv(), 3, 8), 1);
  // A miss answers a free entry outside the store; writing through it
  // leaves the balance and every other byte as they were.
  StoreBE32(Inv() + 92, 123456789);
  const std::vector<uint8_t> before(Inv(), Inv() + 8560);
  uint8_t* miss = FindIdEntryPair(Inv(), 4, 4);
  ASSERT_NE(miss, nullptr);
  EXPECT_EQ(LoadBE16(miss + 4), 0);
  EXPECT_EQ(FindIdEntryValue(Inv(), 4, 4), 0);
  StoreBE16(miss + 4, 999);
  EXPECT_EQ(std::vector<uint8_t>(Inv(), Inv() + 8560), before);
  EXPECT_EQ(LoadBE16(FindIdEntryPair(Inv(), 4, 4) + 4), 0);  // reset on every miss
  // Indices outside the entries reach the scratch entry too.
  EXPECT_EQ(GetIdEntry(Inv(), -1), InventoryScratchEntry());
  EXPECT_EQ(GetIdEntry(Inv(), 1000), InventoryScratchEntry());
  EXPECT_EQ(GetWordEntry(Inv(), 5), InventoryScratchEntry());
  EXPECT_EQ(std::vector<uint8_t>(Inv(), Inv() + 8560), before);
}

TEST_F(ItemInventoryOpsTest, CountedEntriesLimitOnlyTheAddingPath) {
  EXPECT_EQ(AddWordEntryAmount(Inv(), {7, 8000}), 0);
  EXPECT_EQ(AddWordEntryAmount(Inv(), {7, 3000}), 0);
  EXPECT_EQ(LoadBE16(GetWordEntry(Inv(), 0) + 2), 9999);
  EXPECT_EQ(AddWordEntryAmount(Inv(), {8, 12000}), 1);
  EXPECT_EQ(LoadBE16(GetWordEntry(Inv(), 1) + 2), 12000);
}

TEST_F(ItemInventoryOpsTest, PairEntriesAndTheKeyedService) {
  EXPECT_EQ(FindOrAddOwnedPair(Inv(), 4, 9), 0);
  EXPECT_EQ(FindOrAddOwnedPair(Inv(), 4, 9), 0);
  EXPECT_EQ(FindOrAddOwnedPair(Inv(), 5, 9), 1);
  EXPECT_EQ(LoadBE16(Inv() + kPairs + 4), 5);
  EXPECT_EQ(FindShortEntryA(Inv(), 4, 9), 1);
  EXPECT_EQ(FindShortEntryA(Inv(), 6, 1), 0);
  // A pair not stored asks the keyed record service for (6 + 20) x 100,000 + 1.
  static int32_t asked;
  asked = 0;
  SetKeyedRecordQuery([](int32_t key) {
    asked = key;
    return 3;
  });
  EXPECT_EQ(FindShortEntryA(Inv(), 6, 1), 1);
  EXPECT_EQ(asked, 2600001);
  for (int32_t k = 2; k < 100; ++k) FindOrAddOwnedPair(Inv(), uint16_t(100 + k), 1);
  EXPECT_EQ(FindOrAddOwnedPair(Inv(), 900, 1), -1);
  EXPECT_EQ(FindOrAddOwnedPair(nullptr, 900, 1), -1);
}

TEST_F(ItemInventoryOpsTest, ObtainingAnItemTwiceAddsOneEntry) {
  uint8_t* registry = GetObtainedItemRegistry();
  ASSERT_EQ(registry, GetRecordStoreStatics() + 3516);
  EXPECT_EQ(HasIdPair(registry, 2, 40), 0);
  AddIdPair(registry, 2, 40);
  AddIdPair(registry, 2, 40);
  EXPECT_EQ(HasIdPair(registry, 2, 40), 1);
  EXPECT_EQ(LoadBE16(registry + 16), 2);
  EXPECT_EQ(LoadBE16(registry + 18), 40);
  EXPECT_EQ(CountFilledEntryPairs(Inv()), 1);
  EXPECT_EQ(EntryWords(0), (std::vector<uint16_t>{2, 40, 0, 0}));
  ClearObtainedItemRegistry(registry);
  EXPECT_EQ(HasIdPair(registry, 2, 40), 0);
}

TEST_F(ItemInventoryOpsTest, RemovalClosesTheGapAndRenumbersTheMovedItemsSlot) {
  for (uint16_t i = 0; i < 5; ++i) AddIdEntry(Inv(), 2, uint16_t(10 + i), i, 0);
  // Record 0 slot 2 names entry 4; record 1 slot 2 names the removed entry.
  SetSlotEntryId(GetPlayerRecord(0), 2, 4);
  SetSlotEntryId(GetPlayerRecord(1), 2, 3);
  const std::vector<uint16_t> copy = SlotWords(0, 2);
  EXPECT_EQ(RemoveIdEntry(Inv(), 3), 1);
  EXPECT_EQ(CountFilledEntryPairs(Inv()), 4);
  EXPECT_EQ(EntryWords(3), (std::vector<uint16_t>{2, 14, 4, 0}));
  EXPECT_EQ(EntryWords(4), (std::vector<uint16_t>{0xFFFF, 0xFFFF, 0, 0}));
  EXPECT_EQ(SlotWords(0, 2), (std::vector<uint16_t>{3, copy[1], copy[2], copy[3], copy[4]}));
  // The slot that named the removed entry keeps its index (and its copy).
  EXPECT_EQ(SlotWords(1, 2)[0], 3);
  EXPECT_EQ(RemoveIdEntry(Inv(), 1000), 0);
  EXPECT_EQ(CountFilledEntryPairs(Inv()), 4);
}

TEST_F(ItemInventoryOpsTest, SlotItemsByModeAndTheirSync) {
  const int32_t e = AddIdEntry(Inv(), 5, 33, 7, 1);
  uint8_t* r = GetPlayerRecord(2);
  SetSlotEntryId(r, 5, uint16_t(e));
  EXPECT_EQ(SlotWords(2, 5), (std::vector<uint16_t>{uint16_t(e), 5, 33, 7, 1}));
  EXPECT_EQ(GetSlotItemRef(r, 0, 5), Entry(e));
  EXPECT_EQ(GetSlotItemRef(r, 1, 5), r + kSlots + 52);
  EXPECT_EQ(GetSlotItemRef(r, 2, 5), nullptr);
  EXPECT_EQ(GetSlotItemRef(r, 0, 11), nullptr);
  EXPECT_EQ(GetSlotItemRef(r, 0, 6), nullptr);  // names no entry
  // The inline copy onto the entry (mode 1).
  StoreBE16(r + kSlots + 52 + 6, 9);
  SyncSlotItem(r, 1, 5);
  EXPECT_EQ(EntryWords(e), (std::vector<uint16_t>{5, 33, 7, 9}));
  // A slot naming no entry has one side: its copy is left.
  SetSlotEntryId(r, 6, 0xFFFF);
  EXPECT_EQ(SlotWords(2, 6), (std::vector<uint16_t>{0xFFFF, 0xFFFF, 0xFFFF, 0, 0}));
  SyncAllSlotItems(r, 0);
  EXPECT_EQ(SlotWords(2, 6), (std::vector<uint16_t>{0xFFFF, 0xFFFF, 0xFFFF, 0, 0}));
  SetSlotEntryId(r, 11, 0);  // no slot 11: nothing
}

TEST_F(ItemInventoryOpsTest, DeletingARecordRemovesItsItemsAndMovesTheSelection) {
  for (uint16_t i = 0; i < 6; ++i) AddIdEntry(Inv(), uint16_t(i < 4 ? 9 : i - 3), uint16_t(i), 0, 0);
  // Record 3 holds entries 4 (slot 1) and 5 (slot 2); records 1 and 5 are in use.
  for (int32_t r : {1, 3, 5}) {
    Name(r);
    SetOwnId(r);
  }
  SetSlotEntryId(GetPlayerRecord(3), 1, 4);
  SetSlotEntryId(GetPlayerRecord(3), 2, 5);
  StoreBE32(Inv(), 3);  // selected record
  GameRoot root{};
  GameRoot* savedRoot = gGameRoot;
  gGameRoot = &root;
  root.head.words[3] = 3;  // the game root's selected record
  DeletePlayerRecord(GetPlayerRecord(3));
  EXPECT_EQ(root.head.words[3], 1u);
  gGameRoot = savedRoot;
  EXPECT_EQ(CountFilledEntryPairs(Inv()), 4);
  EXPECT_EQ(EntryWords(4), (std::vector<uint16_t>{0xFFFF, 0xFFFF, 0, 0}));
  EXPECT_EQ(LoadBE32(Inv()), 1u);
  EXPECT_EQ(IsPlayerRecordActive(3), 0);
  EXPECT_EQ(SlotWords(3, 1), (std::vector<uint16_t>{0xFFFF, 0xFFFF, 0xFFFF, 0, 0}));
  // The selected record with no other in use stays selected.
  for (int32_t r : {1, 5}) ClearPlayerRecord(r);
  Name(5);
  SetOwnId(5);
  StoreBE32(Inv(), 5);
  DeletePlayerRecord(GetPlayerRecord(5));
  EXPECT_EQ(LoadBE32(Inv()), 5u);
}

// A table-A entry as the table keeps it: id (u16 at 0), sub-keys (2, 3),
// kind (u16 at 94) and group (u16 at 96).
TableAEntry TableAOf(uint16_t id, uint16_t kind, uint16_t group, uint8_t keyA = 0) {
  TableAEntry e{};
  StoreBE16(e.bytes + 0, id);
  e.bytes[2] = keyA;
  StoreBE16(e.bytes + 94, kind);
  StoreBE16(e.bytes + 96, group);
  return e;
}

TEST_F(ItemInventoryOpsTest, CompositionTakesTheTableAKindsOfValue54sGroup) {
  std::vector<TableAEntry> entries = {TableAOf(30, 1, 8), TableAOf(41, 4, 8, 1), TableAOf(42, 4, 8),
                                      TableAOf(43, 6, 8), TableAOf(44, 7, 9)};
  TableA table{uint32_t(entries.size()), entries.data()};
  TableA* saved = gTableA;
  gTableA = &table;
  uint8_t* r = GetPlayerRecord(0);
  uint8_t* values = r + 420;
  StoreBE16(values + 2 * 54, 30);
  StoreBE16(values + 2 * 50, 777);
  r[402] = 5;
  const std::vector<uint8_t> before(r, r + 752);
  RecordDataCompose(r);
  // Kind 4 with zero sub-keys is 42 (41 has a sub-key); no kind 7 in group 8.
  EXPECT_EQ(LoadBE16(values + 2 * 55), 42);
  EXPECT_EQ(LoadBE16(values + 2 * 56), 43);
  EXPECT_EQ(LoadBE16(values + 2 * 50), 0);
  EXPECT_EQ(r[402], 5);  // no catalogue: the class byte keeps its value
  // Nothing else of the record changed, and a second run changes nothing.
  std::vector<uint8_t> after(r, r + 752);
  for (size_t v : {50u, 55u, 56u}) {
    after[420 + 2 * v] = before[420 + 2 * v];
    after[420 + 2 * v + 1] = before[420 + 2 * v + 1];
  }
  EXPECT_EQ(after, before);
  const std::vector<uint8_t> once(r, r + 752);
  RecordDataCompose(r);
  EXPECT_EQ(std::vector<uint8_t>(r, r + 752), once);
  // Value 54 naming no entry keeps the derived values.
  StoreBE16(values + 2 * 54, 99);
  StoreBE16(values + 2 * 55, 5);
  RecordDataCompose(r);
  EXPECT_EQ(LoadBE16(values + 2 * 55), 5);
  gTableA = saved;
}

}  // namespace

namespace {

TEST_F(ItemInventoryOpsTest, MeterPairsAreReadAndWrittenByIndex) {
  SetMeterPair(Inv(), 3, MeterPair{750, 4});
  // Pair k: the meter at 8,516 + 8k, the level after it.
  EXPECT_EQ(LoadBE32(Inv() + 8516 + 24), 750u);
  EXPECT_EQ(LoadBE32(Inv() + 8520 + 24), 4u);
  const MeterPair pair = GetMeterPair(Inv(), 3);
  EXPECT_EQ(pair.meter, 750);
  EXPECT_EQ(pair.level, 4);
  // Outside 0..4 or without an inventory: nothing.
  const std::vector<uint8_t> before(Inv(), Inv() + 8560);
  SetMeterPair(Inv(), 5, MeterPair{1, 1});
  SetMeterPair(Inv(), -1, MeterPair{1, 1});
  SetMeterPair(nullptr, 0, MeterPair{1, 1});
  EXPECT_EQ(std::vector<uint8_t>(Inv(), Inv() + 8560), before);
  EXPECT_EQ(GetMeterPair(Inv(), 5).meter, 0);
  EXPECT_EQ(GetMeterPair(nullptr, 0).level, 0);
}

}  // namespace
