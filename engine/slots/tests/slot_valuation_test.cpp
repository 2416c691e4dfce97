/*
 * Checks the arithmetic that turns an item's grade and base quantity into percentages, counts and
 * values, then the builders of slot selections and the formatting of item names. The valuation and
 * preset tests place small local tables behind the global gSlotDataTables, which the tested
 * functions read, and clear it when done. Formatting a name draws on more: the catalogue finds the
 * item's position, the slot table supplies its record, and the text table supplies both texts.
 */
#include "engine/slots/slot_valuation.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>

#include "engine/slots/slot_data_tables.h"
#include "engine/slots/slot_item_name.h"
#include "engine/slots/slot_pack.h"
#include "engine/slots/slot_selection.h"
#include "engine/slots/slot_table.h"
#include "engine/slots/slot_tuning_data.h"
#include "engine/slots/tests/slot_test_support.h"
#include "engine/text/string_utils.h"
#include "engine/text/text_table.h"

namespace {

class ValuationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::memset(&item, 0, sizeof item);
    // The rate of grade g is the signed byte at 2 + g, and grade 0 keeps rate 0 from the zeroed
    // row.
    rateRow.bytes[2 + 1] = 30;           // grade 1: rate 30
    rateRow.bytes[2 + 2] = uint8_t(-5);  // grade 2: rate -5
    rateRow.bytes[2 + 3] = 0x80;         // grade 3: negative
    rows = {1, &rateRow};
    values[0] = 100;
    values[1] = 1000;
    // Two values are listed, so only grades 0 and 1 have one.
    valueTable = {0, 2, values};
    data.rateRows = &rows;
    data.valueTable = &valueTable;
    gSlotDataTables = &data;
  }
  // The tables are members of the fixture, so the global must not outlive them.
  void TearDown() override { gSlotDataTables = nullptr; }
  SlotItemRecord item;
  SlotRateRow rateRow{};
  SlotRateRows rows{};
  int32_t values[2];
  SlotDataTable<int32_t> valueTable{};
  SlotDataTables data;
};

TEST_F(ValuationTest, RatePercentAndCount) {
  item.gradeIndex = 1;
  EXPECT_EQ(SlotItemRatePercent(&item, 0, 0), 0);
  EXPECT_EQ(SlotItemRatePercent(&item, 0, -3), 0);
  EXPECT_EQ(SlotItemRatePercent(&item, 0, 4), 100);  // 120 capped
  EXPECT_EQ(SlotItemRatePercent(&item, 0, 3), 90);
  EXPECT_EQ(SlotItemRatePercent(&item, 1, 3), 0);  // no such row
  // Both 100 / 30 = 3.33 giving 4 and -45 / 30 = -1.5 giving -1 fit rounding up, not rounding to
  // nearest.
  EXPECT_EQ(SlotItemRateCount(&item, 0, 100), 4);  // 3.33 rounded up
  EXPECT_EQ(SlotItemRateCount(&item, 0, 90), 3);
  EXPECT_EQ(SlotItemRateCount(&item, 0, -45), -1);  // toward zero
  // A negative rate still gives a percentage, 3 * -5 = -15, but no count. Rate 0 gives a count of
  // 0 too, where dividing by it would be undefined for integers.
  item.gradeIndex = 2;
  EXPECT_EQ(SlotItemRatePercent(&item, 0, 3), -15);
  EXPECT_EQ(SlotItemRateCount(&item, 0, 100), 0);
  item.gradeIndex = 0;
  EXPECT_EQ(SlotItemRateCount(&item, 0, 100), 0);  // rate 0
  item.gradeIndex = 3;
  EXPECT_EQ(SlotItemRateCount(&item, 0, 100), 0);  // rate byte 0x80
  item.gradeIndex = 5;
  EXPECT_EQ(SlotItemRatePercent(&item, 0, 3), 0);  // grade above 4
}

TEST_F(ValuationTest, ValueAndCounts) {
  // Grade 1 selects values[1] = 1000; with a quantity of 100 the steps are 10, 1000 and finally
  // 10. The order of the products matters, since each one is rounded and the comparison is exact.
  item.gradeIndex = 1;
  item.baseQuantity = 100;
  // ((1000 * 0.01) * 100) * 0.01, each product rounded to single precision.
  float expected = ((1000.0f * kModifierScale) * 100.0f) * kModifierScale;
  EXPECT_EQ(SlotItemValue(&item), expected);
  EXPECT_EQ(ScaledSlotValue(&item, 0), 0);
  // The share takes the sign of the product before the cast cuts off the fraction, so 3 and -3
  // give results of equal size and opposite sign.
  EXPECT_EQ(ScaledSlotValue(&item, 3), int32_t(expected * 3.0f + kPairShare));
  EXPECT_EQ(ScaledSlotValue(&item, -3), int32_t(expected * -3.0f - kPairShare));
  // amount / value: -2.7 rounds away from zero to -3.
  ASSERT_EQ(expected, 10.0f);
  int32_t amount = -27;
  EXPECT_EQ(SlotItemValueCount(&item, amount), -3);
  // Index 2 is the first one past the table. The item's value is then 0, and the count must be 0
  // as well instead of a division by that value.
  item.gradeIndex = 2;  // equal to the table's count
  EXPECT_EQ(SlotItemValue(&item), 0.0f);
  EXPECT_EQ(SlotItemValueCount(&item, 100), 0);
  gSlotDataTables = nullptr;
  EXPECT_EQ(SlotItemValue(&item), 0.0f);
}

TEST_F(ValuationTest, RankComparison) {
  item.rankIndex = 2;
  // The sign tells how the item's rank stands to the argument: rank 2 is below 3, hence -1, and
  // above 1, hence 1.
  EXPECT_EQ(CompareSlotItemRank(&item, 2), 0);
  EXPECT_EQ(CompareSlotItemRank(&item, 3), -1);
  EXPECT_EQ(CompareSlotItemRank(&item, 1), 1);
}

TEST(SlotSelectionTest, Builders) {
  SlotSelection sel;
  for (int32_t& id : sel.ids) id = -1;
  // Members 101 and 102 both hold slot 4 to show which one wins; 103 names slot 0, which this
  // builder leaves untouched.
  SlotMemberRecord a{101, 4, 0}, b{102, 4, 0}, c{103, 0, 0}, d{104, 12, 0};
  SlotMemberGroup group{{&a, &b, &c, &d}};
  EXPECT_EQ(CollectSlotValues(&sel, &group), 1);
  EXPECT_EQ(sel.ids[4], 101);  // the first member with the slot
  EXPECT_EQ(sel.ids[0], -1);   // word 0 never written
  EXPECT_EQ(sel.ids[5], -1);   // no member holds slot 5: unchanged
  for (int32_t& id : sel.ids) id = -1;

  // Slot 4 is doubled here as well, but the preset builder lets the later member overwrite the
  // earlier, the opposite of the group builder.
  SlotPresetMember members[3] = {{201, 4, 0}, {202, 4, 0}, {203, 11, 0}};
  SlotPreset preset{77, 3, members};
  SlotDataTable<SlotPreset> presets{0, 1, &preset};
  SlotDataTables data;
  data.presets = &presets;
  gSlotDataTables = &data;
  // Key 78 matches no preset, so the result is 0 and the selection keeps the -1 set just before.
  EXPECT_EQ(CollectPresetSlotValues(&sel, 78), 0);
  EXPECT_EQ(sel.ids[4], -1);
  EXPECT_EQ(CollectPresetSlotValues(&sel, 77), 1);
  EXPECT_EQ(sel.ids[4], 202);  // later members win
  gSlotDataTables = nullptr;

  SlotEntryRecord record{};
  // Entry k names slot k with id 300 + k. Slot 0 therefore has id 300 on offer, yet the builder
  // leaves it at -1.
  for (int k = 0; k < 11; ++k) record.entries[k] = {0, uint16_t(k), uint16_t(300 + k), 7, 0};
  EXPECT_EQ(CollectPlayerSlotValues(nullptr, &sel, &record), 1);
  EXPECT_EQ(sel.ids[1], 301);
  EXPECT_EQ(sel.ids[10], 310);
  EXPECT_EQ(sel.ids[0], -1);
}

class NameBanks : public RecordBlockRegistry {
 public:
  std::string last;
  // The text is made from the requested id, so the finished name shows which ids were looked up.
  // The map keeps each string in place while others are added, so earlier pointers stay valid.
  const char* FindByKey(int32_t, uint32_t id) override {
    texts[id] = "t" + std::to_string(id);
    return texts[id].c_str();
  }
  const uint16_t* FindByKey16(int32_t, uint32_t) override { return nullptr; }
  uint8_t ScanByKey(int32_t, uint32_t) override { return kNoTextAttribute; }
  std::map<uint32_t, std::string> texts;
};

TEST(SlotItemNameTest, KindTextsAndFormatting) {
  // A result of 0 means that there is no kind text, as for slot 5 with rank 7. For slot 10 the
  // third argument chooses between two texts.
  EXPECT_EQ(SlotItemKindTextId(3, 2, 0), 25036u);
  EXPECT_EQ(SlotItemKindTextId(7, 4, 0), 25058u);
  EXPECT_EQ(SlotItemKindTextId(5, 7, 0), 0u);
  EXPECT_EQ(SlotItemKindTextId(10, 0, 0), 25071u);
  EXPECT_EQ(SlotItemKindTextId(10, 0, 1), 25072u);
  EXPECT_EQ(SlotItemKindTextId(0, 0, 0), 0u);

  slot_test::TestHeaps heaps;
  slot_test::TestCatalogue catalogue(1);
  SlotTable table;
  fixtures::SlotItemSpec slot3Item;
  // Field 11 is the rank that selects the kind text: 2 in slot 3 leads to 25036, while 7 in slot 5
  // leads to none.
  slot3Item.fields[11] = 2;
  fixtures::SlotItemSpec slot5Item;
  slot5Item.fields[11] = 7;
  std::vector<uint8_t> pack =
      fixtures::WriteSlotPack({{0, 3, {slot3Item}}, {0, 5, {slot5Item}}}, kSlotPackKeyStride);
  AppendSlotTablePack(&table, pack.data(), uint32_t(pack.size()));
  NameBanks banks;
  CreateTextTable();
  gTextTable->registry = &banks;
  for (int i = 0; i < 6; ++i) gTextTable->slots[i] = i;
  char buf[64] = "unchanged";
  FormatSlotItemName(&table, buf, sizeof buf, 3, slot_test::ItemId(0, 3, 0));
  char expected[64];
  // The second text belongs to the item itself: 20000 + 10 * 3 + 0 = 20030 for position 0 of slot
  // 3.
  FormatString(expected, sizeof expected, kSlotItemNameFormat, "t25036", "t20030");
  EXPECT_STREQ(buf, expected);
  // The buffer is refilled because the call above changed it; a name that cannot be formed must
  // leave it as it was.
  std::strcpy(buf, "unchanged");
  FormatSlotItemName(&table, buf, sizeof buf, 5, slot_test::ItemId(0, 5, 0));  // rank 7: no kind text
  EXPECT_STREQ(buf, "unchanged");
  // The catalogue lists this id, but the pack put no record into slot 4.
  FormatSlotItemName(&table, buf, sizeof buf, 4, slot_test::ItemId(0, 4, 0));  // no item
  EXPECT_STREQ(buf, "unchanged");
  FormatSlotItemName(&table, nullptr, 0, 3, 0);
  // The text table points to the local banks, so it is destroyed before they go out of scope.
  DestroyTextTable();
}

}  // namespace
