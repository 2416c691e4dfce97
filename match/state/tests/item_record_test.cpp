/*
 * Tests the functions that write and read the 100-byte item record: setters that clamp or
 * truncate, fills from the slot catalogue, fills from a selection's preset members, and the
 * counting and reordering of record arrays. Most tests initialise a record, call one function and
 * compare bytes at fixed offsets, with 16-bit and 32-bit fields read big-endian. A lookup without
 * an explicit block searches the catalogue's currently listed cell, so tests that need one build
 * that listing first. The catalogue and the data tables are globals, and some tests replace or
 * remove them.
 */
#include "match/state/item_record.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/slots/slot_data_tables.h"
#include "match/state/state_data.h"
#include "match/state/tests/state_test_support.h"

namespace {

using state_test::CatalogueExtra;
using state_test::CatalogueId;

class ItemRecordTest : public state_test::StateWorld {};

// Works out the expected value from the same limit table the setters use, so the test stays right
// when a limit in the table changes.
int32_t Clamped(int32_t v, int32_t entry) {
  const auto& l = state_data::kParamLimits[size_t(entry)];
  return std::min(std::max(v, l.minimum), l.maximum);
}

TEST_F(ItemRecordTest, ClampedSettersStoreWithinTheirLimitEntry) {
  struct Setter {
    void (*set)(uint8_t*, int32_t);
    size_t offset;
    // True for a field stored as 16 bits, false for a single byte; it decides how the stored value
    // is read back.
    bool word;
    int32_t entry;
  };
  const Setter setters[] = {
      {&SetItemLevelA, ItemRecordLayout::kLevelA, false, state_data::kLevelLimitEntry},
      {&SetItemLevelB, ItemRecordLayout::kLevelB, false, state_data::kLevelLimitEntry},
      {&SetItemDefaultW, 10, true, state_data::kDefaultWLimitEntry},  // word 10
      {&SetItemLevelC, ItemRecordLayout::kLevelC, false, state_data::kLevelCDLimitEntry},
      {&SetItemLevelD, ItemRecordLayout::kLevelD, false, state_data::kLevelCDLimitEntry},
  };
  for (const Setter& s : setters) {
    const auto& l = state_data::kParamLimits[size_t(s.entry)];
    // Covers both edges of each range and values far outside it. 100000 does not fit the field:
    // cut to 16 bits it would be 34464, so the setter has to clamp before it narrows.
    for (int32_t v : {l.minimum - 1, l.minimum, l.minimum + 1, l.maximum, l.maximum + 1, -100000, 100000}) {
      ItemRecord r;
      InitItemRecord(r.data());
      s.set(r.data(), v);
      const int32_t stored = s.word ? r.U16(s.offset) : r.U8(s.offset);
      EXPECT_EQ(stored, Clamped(v, s.entry)) << s.offset << " " << v;
    }
  }
}

TEST_F(ItemRecordTest, PlainSettersAndColoursStoreTheirWidthAndIgnoreOtherIndexes) {
  ItemRecord r;
  InitItemRecord(r.data());
  // These setters have no limits and simply keep the low bits: 0x1FF is stored as 0xFF in a byte,
  // and 0x12345 as 0x2345 in a word.
  SetItemLeadByte(r.data(), 0x1FF);
  SetItemMatchValue(r.data(), 7);
  SetItemTailByte(r.data(), 9);
  SetItemDefaultA(r.data(), 0x12345);
  SetItemDefaultB(r.data(), 14);
  SetItemDefaultRow(r.data(), 16);
  SetItemMark(r.data(), 2, 0x33);
  SetItemMark(r.data(), 4, 0x44);  // no fifth mark
  EXPECT_EQ(r.U8(3), 0xFF);
  EXPECT_EQ(r.U8(8), 7);
  EXPECT_EQ(r.U8(9), 9);
  EXPECT_EQ(r.U16(12), 0x2345);
  EXPECT_EQ(r.U16(14), 14);
  EXPECT_EQ(r.U8(16), 16);
  EXPECT_EQ(r.U8(22), 0x33);
  EXPECT_EQ(r.U8(24), 0xFF);  // the byte after the marks is colour 0's
  const uint8_t c[4] = {1, 2, 3, 4};
  ItemRecord before = r;
  // Each of these indexes is one step too far, and a write would run into the next field, so the
  // record must come out unchanged.
  SetItemColour(r.data(), 4, c);
  SetItemColourB(r.data(), 5, c);
  SetItemSubColour(r.data(), 2, 2, c);
  EXPECT_EQ(r.bytes, before.bytes);
  SetItemColour(r.data(), 3, c);
  SetItemColourB(r.data(), 0, c);
  SetItemColourB(r.data(), 4, c);
  SetItemSubColour(r.data(), 1, 1, c);
  // The colour bytes 1, 2, 3, 4 are stored in the order given, which read big-endian makes
  // 0x01020304.
  EXPECT_EQ(r.U32(36), 0x01020304u);
  EXPECT_EQ(r.U32(40), 0x01020304u);
  EXPECT_EQ(r.U32(56), 0x01020304u);
  EXPECT_EQ(r.U32(52), 0x01020304u);
  SetItemRecordCategory(r.data(), 5);
  EXPECT_EQ(r.U8(ItemRecordLayout::kCategory), 5);
  // Setting the category puts the marks back to 0xFF, wiping the 0x33 stored in mark 2 above. Code
  // that fills a record therefore has to set the category before the marks.
  EXPECT_EQ(r.U32(ItemRecordLayout::kMarks), 0xFFFFFFFFu);
  float a = -1, b = -1;
  EXPECT_EQ(GetItemParamRange(state_data::kLevelRangeEntry, &a, &b), state_data::kParamLimits[5].b);
  EXPECT_EQ(a, state_data::kParamLimits[5].a);
  // n is taken modulo 2^28; an entry the table lacks reads 0.
  EXPECT_EQ(GetItemParamRange(0x10000005u, &a, &b), state_data::kParamLimits[5].b);
  // For a missing entry the out value is written as 0 too, replacing what the earlier call left in
  // it.
  EXPECT_EQ(GetItemParamRange(999, &a, &b), 0.0f);
  EXPECT_EQ(a, 0.0f);
}

TEST_F(ItemRecordTest, ItemFromTheListedCellTakesItsSlotBlockAndExtraValues) {
  // With no block passed, the item is looked up in the listed cell, so cell (0, 3) has to be
  // listed before the call.
  BuildCatalogueListing(gSlotCatalogue, 0, 3, 0, 0);
  ItemRecord r;
  InitItemRecord(r.data());
  SetItemRecordItem(r.data(), CatalogueId(3, 1), nullptr);
  const uint8_t* item = FindRecord12At(gSlotCatalogue, 0, 3, CatalogueId(3, 1));
  const auto e = CatalogueExtra(3, 1);
  EXPECT_EQ(r.U16(ItemRecordLayout::kItemId), CatalogueId(3, 1));
  EXPECT_EQ(r.U16(ItemRecordLayout::kCatalogueId), CatalogueId(3, 1));
  EXPECT_EQ(r.U16(ItemRecordLayout::kPhase0Pack), 31);
  // The item's 40-byte block goes to bytes 60 to 99 of the record, but its first four bytes are
  // replaced by bytes 2 to 5 of the extra record.
  for (size_t i = 0; i < 4; ++i) EXPECT_EQ(r.U8(60 + i), e[2 + i]);
  for (size_t i = 4; i < 40; ++i) {
    if (i >= 34 && i <= 36) continue;  // bytes 94 and 96 come from the extra record
    EXPECT_EQ(r.U8(60 + i), item[i]) << i;
  }
  // Colours are the extra's (x, y, z, w) stored as (w, x, y, z).
  EXPECT_EQ(r.U8(24), e[16]);
  EXPECT_EQ(r.U8(25), e[13]);
  EXPECT_EQ(r.U8(26), e[14]);
  EXPECT_EQ(r.U8(27), e[15]);
  EXPECT_EQ(r.U8(36), e[28]);
  EXPECT_EQ(r.U8(37), e[25]);
  // The level from the extra record passes through the same upper limit as a direct set, so a
  // large catalogue value is cut to the maximum.
  EXPECT_EQ(r.U8(ItemRecordLayout::kLevelB), std::min<int32_t>(e[29], state_data::kParamLimits[4].maximum));
  EXPECT_EQ(r.U8(40), e[33]);
  EXPECT_EQ(r.U8(41), e[30]);
  EXPECT_EQ(r.U8(94), e[7]);
  EXPECT_EQ(r.U8(96), e[8]);

  // With a block given, only its 40 bytes are taken.
  ItemRecord s;
  InitItemRecord(s.data());
  uint8_t block[40];
  for (int i = 0; i < 40; ++i) block[i] = uint8_t(200 + i);
  SetItemRecordItem(s.data(), 7, block);
  EXPECT_EQ(s.U16(ItemRecordLayout::kItemId), 7);
  EXPECT_EQ(s.U8(60), 200);
  EXPECT_EQ(s.U8(24), 255);  // colours untouched
}

TEST_F(ItemRecordTest, LookupsThatFindNothingLeaveTheFields) {
  // The listed cell (0, 0) is empty: no item, no extra.
  ItemRecord r;
  InitItemRecord(r.data());
  ItemRecord before = r;
  // The id is stored even when the lookup finds nothing, so it is the one difference expected from
  // a freshly initialised record.
  before.SetU16(ItemRecordLayout::kItemId, 123);
  SetItemRecordItem(r.data(), 123, nullptr);
  EXPECT_EQ(r.bytes, before.bytes);
  // The second round runs with no catalogue at all, where the calls must also leave the record as
  // it is, sub-item id included.
  DestroySlotCatalogueSingleton();
  SetItemRecordItem(r.data(), 123, nullptr);
  LoadItemRecordFromCatalogue(r.data(), nullptr);
  SetItemRecordSubItem(r.data(), 0, 5, nullptr);
  EXPECT_EQ(r.bytes, before.bytes);
}

TEST_F(ItemRecordTest, SubItemsComeFromRowOneOrAreCleared) {
  BuildCatalogueListing(gSlotCatalogue, 0, 4, 0, 0);
  ItemRecord r;
  InitItemRecord(r.data());
  // The sub-item's id is the row 0 id plus 5000, and its extra values are those the test world
  // files under 10 + 4 = 14.
  const uint16_t id = uint16_t(CatalogueId(4, 2) + 5000);
  SetItemRecordSubItem(r.data(), 1, id, gSlotCatalogue);
  const auto e = CatalogueExtra(14, 2);
  EXPECT_EQ(r.U16(ItemRecordLayout::kSubIds + 2), id);
  EXPECT_EQ(r.U8(ItemRecordLayout::kSubKinds + 1), e[2]);
  // Sub-item 1's colour starts at byte 48 and has its last component moved to the front, as the
  // item's own colours do.
  EXPECT_EQ(r.U8(48), e[16]);
  EXPECT_EQ(r.U8(49), e[13]);
  // -1 clears the sub-item but keeps its colour.
  SetItemRecordSubItem(r.data(), 1, -1, gSlotCatalogue);
  EXPECT_EQ(r.U16(ItemRecordLayout::kSubIds + 2), 0xFFFF);
  EXPECT_EQ(r.U8(ItemRecordLayout::kSubKinds + 1), 255);
  EXPECT_EQ(r.U8(48), e[16]);
  // Only sub-items 0..3 exist.
  ItemRecord before = r;
  SetItemRecordSubItem(r.data(), 4, -1, gSlotCatalogue);
  EXPECT_EQ(r.bytes, before.bytes);
}

TEST_F(ItemRecordTest, SelectionFillTakesTheFirstMemberOfTheCategory) {
  // Category 5 has two members, with item index 2 listed before index 1, so taking the first in
  // list order differs from taking the lowest.
  const SlotPresetMember members[] = {
      {CatalogueId(2, 0), 2, 0}, {CatalogueId(5, 2), 5, 0}, {CatalogueId(5, 1), 5, 0}};
  const SlotPreset preset{61, 3, members};
  const SlotDataTable<SlotPreset> presets{0, 1, &preset};
  SlotDataTables tables;
  tables.presets = &presets;
  // The global now points at objects on this test's stack, so it has to be cleared before the test
  // returns.
  gSlotDataTables = &tables;
  ItemRecord r;
  FillItemRecordFromSelection(r.data(), 61, 5, 0);
  // The record keeps the item's index in its cell as its id (2), and the
  // item of that value in the listed cell (the first, as no item has id 2).
  EXPECT_EQ(r.U8(ItemRecordLayout::kCategory), 5);
  EXPECT_EQ(r.U16(ItemRecordLayout::kItemId), 2);
  // No listing was built here by hand: the fill lists the category's cell itself and leaves it
  // listed.
  EXPECT_EQ(gSlotCatalogue->Listing.Slot, 5u);
  EXPECT_EQ(r.U16(ItemRecordLayout::kCatalogueId), CatalogueId(5, 0));
  // No member of the category: initialised with the category only.
  ItemRecord none;
  FillItemRecordFromSelection(none.data(), 61, 7, 0);
  EXPECT_EQ(none.U16(ItemRecordLayout::kItemId), 0xFFFF);
  EXPECT_EQ(none.U8(ItemRecordLayout::kCategory), 7);
  // Selection 202 builds nothing; another selection fills the members in order.
  std::vector<uint8_t> array(kItemRecords11Size, 0xEE);
  BuildItemRecordsFromSelection(array.data(), gSlotCatalogue, state_data::kNoSelection, 0);
  EXPECT_EQ(array, std::vector<uint8_t>(kItemRecords11Size, 0xEE));
  BuildItemRecordsFromSelection(array.data(), gSlotCatalogue, 61, 0);
  EXPECT_EQ(LoadBE16(array.data() + 0), CatalogueId(2, 0));
  EXPECT_EQ(array[2], 2);
  // Records follow each other every 100 bytes, so the third member starts at byte 200 and byte 300
  // is the first one past the result.
  EXPECT_EQ(LoadBE16(array.data() + 200), CatalogueId(5, 1));
  EXPECT_EQ(array[300], 0xEE);  // three members, three records
  gSlotDataTables = nullptr;
  array.assign(kItemRecords11Size, 0xEE);
  BuildItemRecordsFromSelection(array.data(), gSlotCatalogue, 61, 0);
  EXPECT_EQ(array[0], 0xEE);  // no selection holder
}

TEST_F(ItemRecordTest, CountersAndVariantPromotion) {
  ItemRecord below = state_test::MakeItem(2, 1), atLimit = state_test::MakeItem(9, 2), unused;
  InitItemRecord(unused.data());
  // The counts below depend on which side of the limit these two categories fall, so the table is
  // checked first.
  ASSERT_LT(state_data::kCategoryCodeTable[2][2], state_data::kCodeLimit);
  ASSERT_GE(state_data::kCategoryCodeTable[9][2], state_data::kCodeLimit);
  EXPECT_EQ(CountUsedItemRecords(below.data()), 1);
  EXPECT_EQ(CountUsedItemRecords(unused.data()), 0);
  EXPECT_EQ(IsItemBelowCodeLimit(below.data()), 1);
  EXPECT_EQ(IsItemBelowCodeLimit(atLimit.data()), 0);
  EXPECT_EQ(CountItemsBelowCodeLimit(below.data()), 1);
  EXPECT_EQ(CountItemsAtCodeLimit(atLimit.data()), 1);
  // An unused record counts for neither side of the limit.
  EXPECT_EQ(CountItemsAtCodeLimit(unused.data()), 0);
  // A saved record's selector past the table has no code below the limit.
  ItemRecord odd = below;
  odd.SetU8(ItemRecordLayout::kItemVariant, 7);
  EXPECT_EQ(IsItemBelowCodeLimit(odd.data()), 0);

  std::vector<uint8_t> array(3 * ItemRecordLayout::kSize);
  auto place = [&](size_t k, const ItemRecord& r) { std::memcpy(array.data() + 100 * k, r.data(), 100); };
  place(0, atLimit);
  place(1, unused);
  place(2, below);
  // From (atLimit, unused, below), promoting record 2 puts it in front and moves the former record
  // 0 to place 1, overwriting the unused record there.
  PromoteItemVariant(array.data(), 2);
  EXPECT_EQ(std::memcmp(array.data(), below.data(), 100), 0);
  EXPECT_EQ(std::memcmp(array.data() + 100, atLimit.data(), 100), 0);
  // k = 0 does nothing; an unused variant leaves record 0 to the kept one.
  place(0, atLimit);
  place(1, unused);
  const std::vector<uint8_t> before = array;
  PromoteItemVariant(array.data(), 0);
  EXPECT_EQ(array, before);
  // Record 1 is unused, so the swap must not bring an empty record to the front; the item that was
  // in record 0 stays there.
  PromoteItemVariant(array.data(), 1);
  EXPECT_EQ(std::memcmp(array.data(), atLimit.data(), 100), 0);
}

}  // namespace
