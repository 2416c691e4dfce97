// The record chooser's names of the player records' operations: each
// reaches the records' own, and the chooser's few store words.
#include "engine/records/player_record_services.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "base/blob.h"
#include "engine/records/item_inventory.h"
#include "engine/records/player_record_store.h"
#include "engine/records/record_layouts.h"
#include "engine/records/record_store_init.h"

namespace {

using I = RecordStoreInitLayout;

class PlayerRecordServicesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    CreatePlayerRecordStore();
    InitPlayerRecordStore();
    ConstructItemInventory(GetRecordStoreBase());
  }
  void TearDown() override {
    SetSlotItemValueHooks(nullptr, nullptr);
    DestroyPlayerRecordStore();
  }
  uint8_t* Row(uint16_t index) {
    return GetRecordStoreBase() + I::kItemEntries + size_t(index) * I::kItemEntrySize;
  }
  uint8_t* EntryOf(uint8_t* record, int32_t slot) {
    return record + PlayerRecordLayout::kSlotEntries + size_t(slot) * PlayerRecordLayout::kSlotEntrySize;
  }
};

TEST_F(PlayerRecordServicesTest, SlotValuesByModeAndTheirByteOrder) {
  uint8_t* r = GetPlayerRecord(2);
  StoreBE16(EntryOf(r, 3), 7);  // names item-table row 7
  StoreBE16(Row(7) + 4, 0x0123);
  EXPECT_EQ(GetSlotEntryValue(r, 0, 3), 0x0123u);
  // Mode 1 writes the inline copy, at most 100, and the row follows it.
  SetSlotEntryValue(r, 1, 3, 250);
  EXPECT_EQ(EntryOf(r, 3)[6], 0x00);  // big-endian in the record
  EXPECT_EQ(EntryOf(r, 3)[7], 100);
  EXPECT_EQ(GetSlotEntryValue(r, 1, 3), 100u);
  EXPECT_EQ(LoadBE16(Row(7) + 4), 100);
  // Mode 0 writes the row and the inline copy follows it.
  SetSlotEntryValue(r, 0, 3, 0x0042);
  EXPECT_EQ(LoadBE16(Row(7) + 4), 0x0042);
  EXPECT_EQ(LoadBE16(EntryOf(r, 3) + 6), 0x0042);
  // Slots above 10, other modes and a null record: nothing.
  EXPECT_EQ(GetSlotEntryValue(r, 1, 11), 0u);
  EXPECT_EQ(GetSlotEntryValue(r, 2, 3), 0u);
  EXPECT_EQ(GetSlotEntryValue(nullptr, 1, 3), 0u);
  SetSlotEntryValue(r, 1, 11, 5);
  SetSlotEntryValue(nullptr, 1, 1, 5);
}

TEST_F(PlayerRecordServicesTest, WordEntriesPoolAndCounters) {
  uint8_t* base = GetRecordStoreBase();
  for (int32_t i = 0; i < I::kCountedEntryCount; ++i)
    StoreBE16(base + I::kCountedEntries + 4 * size_t(i), 0xFFFF);
  StoreBE16(base + I::kCountedEntries + 8, 0);  // entry 2 has key 0
  EXPECT_EQ(FindWordEntryIndex(base, 0), 2);
  EXPECT_EQ(FindWordEntry(base, 0), base + I::kCountedEntries + 8);
  // A missing key gives a free scratch entry outside the store: writing it
  // changes no byte of the store.
  EXPECT_EQ(FindWordEntryIndex(base, 9), -1);
  uint8_t* miss = FindWordEntry(base, 9);
  ASSERT_NE(miss, nullptr);
  EXPECT_TRUE(miss < base || miss >= base + RecordStoreBaseLayout::kSize);
  EXPECT_EQ(LoadBE16(miss), 0xFFFF);
  EXPECT_EQ(WordEntryValue(miss), 0);
  const std::vector<uint8_t> before(base, base + RecordStoreBaseLayout::kSize);
  SetWordEntryValue(miss, 777);
  EXPECT_EQ(std::vector<uint8_t>(base, base + RecordStoreBaseLayout::kSize), before);
  EXPECT_EQ(WordEntryValue(FindWordEntry(base, 9)), 0);  // reset on every miss
  EXPECT_EQ(FindWordEntry(nullptr, 0), nullptr);
  SetWordEntryValue(FindWordEntry(base, 0), 321);
  EXPECT_EQ(WordEntryValue(FindWordEntry(base, 0)), 321);
  SetRecordStoreBalance(-5);
  EXPECT_EQ(GetRecordStoreBalance(), -5);
  EXPECT_EQ(LoadBE32(base + I::kBalance), uint32_t(-5));
  uint8_t* r = GetPlayerRecord(0);
  SetRecordCounter(r, 1, 44);
  EXPECT_EQ(GetRecordCounter(r, 1), 44);
  EXPECT_EQ(GetRecordCounter(r, 3), 0);
}

// A step cost of 2 a level for every slot, and a step amount of the rate
// row plus the factor, so the chooser's names can be told apart.
int32_t TwoALevel(const uint8_t*, int32_t, int32_t, int32_t level) { return 2 * level; }
int32_t RowPlusFactor(const uint8_t*, int32_t, int32_t, int32_t row, int32_t factor) {
  return 10 * row + factor;
}

TEST_F(PlayerRecordServicesTest, CountsTotalsAndRelease) {
  EXPECT_EQ(CountActivePlayerRecords(), 0);
  uint8_t* r = GetPlayerRecord(4);
  std::strcpy(reinterpret_cast<char*>(r + IdRecordLayout::kName), "X");
  StoreBE16(r + IdRecordLayout::kOwnId, 4);
  EXPECT_EQ(CountActivePlayerRecords(), 1);
  SetSlotItemValueHooks(&TwoALevel, &RowPlusFactor);
  for (int32_t slot = 1; slot <= 10; ++slot) SetSlotEntryValue(r, 1, slot, slot == 2 ? 3 : slot == 9 ? 1 : 0);
  // Slots 1..10 at their levels: 3 x 2 + 1 x 2.
  EXPECT_EQ(SumSlotItemValues(r, 1, 0), 8);
  EXPECT_EQ(GetSlotItemValueAt(r, 1, 2, 1), 2);
  EXPECT_EQ(GetSlotItemRateValue(r, 1, 2, 0, 1), 1);
  EXPECT_EQ(GetSlotItemRateValue(r, 1, 2, 3, 1), 31);
  // Without a catalogue the items have no value.
  SetSlotItemValueHooks(nullptr, nullptr);
  EXPECT_EQ(SumSlotItemValues(r, 1, 0), 0);
  EXPECT_EQ(GetSlotItemValueAt(r, 1, 2, 1), 0);
  EXPECT_EQ(SumSlotItemIdValues(r), 0);
  // The release removes the record's items and takes the record out of use.
  const int32_t a = AddIdEntry(GetRecordStoreBase(), 1, 7, 20, 0);
  const int32_t b = AddIdEntry(GetRecordStoreBase(), 9, 8, 5, 0);
  SetSlotEntryId(r, 1, uint16_t(a));
  SetSlotEntryId(r, 9, uint16_t(b));
  DeletePlayerRecord(r);
  EXPECT_EQ(LoadBE16(Row(uint16_t(a)) + 0), 0xFFFF);
  EXPECT_EQ(LoadBE16(Row(uint16_t(b)) + 0), 0xFFFF);
  EXPECT_EQ(LoadBE16(EntryOf(r, 1)), 0xFFFF);
  EXPECT_EQ(IsPlayerRecordActive(4), 0);
  EXPECT_EQ(CountActivePlayerRecords(), 0);
}

TEST_F(PlayerRecordServicesTest, TheFlagIsTheStoresOwnWord) {
  uint8_t* head = GetRecordStoreHeadWords();
  uint8_t* statics = GetRecordStoreStatics();
  const uint32_t staticsWord = LoadBE32(statics + 4);
  SetRecordStoreFlag(5);
  EXPECT_EQ(LoadBE32(head + 4), 1u);
  EXPECT_EQ(GetRecordStoreChangedFlag(), 1u);
  EXPECT_EQ(LoadBE32(statics + 4), staticsWord);
  SetRecordStoreFlag(0);
  EXPECT_EQ(LoadBE32(head + 4), 0u);
}

}  // namespace
