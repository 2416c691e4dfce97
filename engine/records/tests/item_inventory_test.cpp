// The inventory's owned and counted entries on a store block built by the
// store's own constructor: first free entry, the full list, counting, the
// counted entries' cap and their full table.
#include "engine/records/item_inventory.h"

#include <gtest/gtest.h>

#include <vector>

#include "base/blob.h"
#include "engine/records/player_record_store.h"

namespace {

// These tests call the inventory functions on a raw byte block and read the results back from its
// bytes. Before each one the fixture zeroes a block of the store base's size and runs the
// constructor over it, which marks the entries free so that adds have places to take. Adding
// returns the index of the entry used, or -1 when nothing could be stored. No global record store
// is created, so the tests share no state.
class ItemInventoryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    block_.assign(RecordStoreBaseLayout::kSize, 0);
    ConstructItemInventory(block_.data());
  }
  uint8_t* Inv() { return block_.data(); }
  // Here f counts 16-bit big-endian words within the entry, so field 1 is at byte 2, where the
  // item id lies.
  uint16_t Field(int32_t i, int32_t f) { return LoadBE16(GetIdEntry(Inv(), i) + 2 * f); }
  // The argument is a place in the table, not a key; the key is read from bytes 0 and 1, the count
  // from 2 and 3.
  CountedItemEntry Counted(int32_t k) {
    const uint8_t* e = GetWordEntry(Inv(), k);
    return {LoadBE16(e), LoadBE16(e + 2)};
  }
  std::vector<uint8_t> block_;
};

TEST_F(ItemInventoryTest, EntriesGoToTheFirstFreePlaceAndAreCounted) {
  EXPECT_EQ(CountFilledEntryPairs(Inv()), 0);
  EXPECT_EQ(AddIdEntry(Inv(), 3, 40, 5, 6), 0);
  EXPECT_EQ(AddIdEntry(Inv(), 4, 41, 0, 0), 1);
  EXPECT_EQ(Field(0, 0), 3);
  EXPECT_EQ(Field(0, 1), 40);
  EXPECT_EQ(Field(0, 2), 5);
  EXPECT_EQ(Field(0, 3), 6);
  // An entry with only its item id free counts as free and is reused.
  StoreBE16(GetIdEntry(Inv(), 0) + 2, kInventoryFreeMark);
  EXPECT_EQ(CountFilledEntryPairs(Inv()), 1);
  // Entry 1 is still filled, so getting 0 rather than 2 shows that the search starts from the
  // front.
  EXPECT_EQ(AddIdEntry(Inv(), 7, 8, 0, 0), 0);
  EXPECT_EQ(CountFilledEntryPairs(Inv()), 2);
}

TEST_F(ItemInventoryTest, AFullListStoresNothing) {
  for (int32_t i = 0; i < ItemInventoryLayout::kEntryCount; ++i)
    ASSERT_EQ(AddIdEntry(Inv(), 1, uint16_t(i), 0, 0), i);
  // The whole block is copied, so a stray write outside the list would show as well.
  const std::vector<uint8_t> before = block_;
  EXPECT_EQ(AddIdEntry(Inv(), 2, 2, 0, 0), -1);
  EXPECT_EQ(block_, before);
  EXPECT_EQ(CountFilledEntryPairs(Inv()), ItemInventoryLayout::kEntryCount);
}

TEST_F(ItemInventoryTest, CountedEntriesAddCapAndFill) {
  struct Step {
    const char* name;
    CountedItemEntry source;
    int32_t index;
    int32_t entry;
    CountedItemEntry after;
  };
  // The rows run in order on one block and build on each other: 5 + 1 gives 6, while 9998 + 7 =
  // 10005 is over the cap. Key 0 is an ordinary key, not a free mark.
  const Step steps[] = {
      {"new key takes a free entry", {2, 5}, 0, 0, {2, 5}},
      {"same key adds", {2, 1}, 0, 0, {2, 6}},
      {"other key takes the next", {0, 9998}, 1, 1, {0, 9998}},
      {"sum capped", {0, 7}, 1, 1, {0, kCountedItemMax}},
      {"new key keeps its amount uncapped", {4, 12000}, 2, 2, {4, 12000}},
      {"an uncapped count is capped on the next add", {4, 1}, 2, 2, {4, kCountedItemMax}},
  };
  for (const Step& s : steps) {
    EXPECT_EQ(AddWordEntryAmount(Inv(), s.source), s.index) << s.name;
    EXPECT_EQ(Counted(s.entry).key, s.after.key) << s.name;
    EXPECT_EQ(Counted(s.entry).count, s.after.count) << s.name;
  }
}

TEST_F(ItemInventoryTest, AFullCountedTableRefusesANewKey) {
  for (uint16_t k = 0; k < ItemInventoryLayout::kCountedCount; ++k)
    ASSERT_EQ(AddWordEntryAmount(Inv(), {k, 1}), k);
  const std::vector<uint8_t> before = block_;
  // Key 9 is new only while the table has at most nine entries, since the loop stored keys from 0
  // up.
  EXPECT_EQ(AddWordEntryAmount(Inv(), {9, 1}), -1);
  EXPECT_EQ(block_, before);
  EXPECT_EQ(AddWordEntryAmount(Inv(), {3, 1}), 3);
  EXPECT_EQ(Counted(3).count, 2);
}

TEST(ItemInventoryNull, ANullInventoryAnswersWithoutWriting) {
  EXPECT_EQ(AddIdEntry(nullptr, 1, 1, 0, 0), -1);
  EXPECT_EQ(CountFilledEntryPairs(nullptr), 0);
  EXPECT_EQ(AddWordEntryAmount(nullptr, {1, 1}), -1);
}

}  // namespace
