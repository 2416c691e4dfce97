/*
 * Checks the values and the texts that queries by id and key return, over a small two-item slot
 * setup. The fixture installs its tables, record store view and catalogue through globals, so the
 * query functions find them without being passed them, and takes them down again after each test.
 * Expected numbers come either from literals or from a slot evaluation run by hand, and expected
 * texts are printed with the same format constants and helpers the records code offers. Values are
 * checked first, then texts, including the empty and default results.
 */
#include "engine/records/id_queries.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "base/blob.h"
#include "engine/core/thread_heap.h"
#include "engine/records/player_record_store.h"
#include "engine/records/record_layouts.h"
#include "engine/records/record_store_ports.h"
#include "engine/records/records_data.h"
#include "engine/records/tests/records_test_heaps.h"
#include "engine/slots/slot_catalogue.h"
#include "engine/slots/slot_data_tables.h"
#include "engine/slots/slot_eval.h"
#include "engine/slots/slot_selection.h"
#include "engine/slots/slot_sources.h"
#include "engine/slots/slot_table.h"
#include "engine/slots/tests/catalogue_test_support.h"
#include "engine/text/integer_text.h"
#include "engine/text/measure_text.h"

namespace {

constexpr uint16_t kItemA = 40;  // slot 1
constexpr uint16_t kItemB = 50;  // slot 8
constexpr int32_t kPlayerId = 2;
constexpr int32_t kRecordId = 150;   // a base-set id record
constexpr int32_t kNoRecordId = 20;  // ids 7..49 have no record

// Keys and the summary statistic each reads.
struct KeyCase {
  int32_t key;
  int32_t statistic;
};
// The derived and height keys are left out because they are not compared with a summary statistic:
// the first is checked against derived_, the second against the record's scaled value. The order
// is not regular, for example key 7 reads statistic 6 and key 8 reads statistic 2.
constexpr KeyCase kKeyCases[] = {{0, 0},  {1, 1}, {2, 3}, {3, 4}, {4, 8},   {5, 9},
                                 {6, 10}, {7, 6}, {8, 2}, {9, 5}, {12, 18}, {13, 19}};

// The two overloads keep the argument type matched to the format, since snprintf cannot convert an
// int32_t for a floating-point conversion or the reverse.
std::string Printed(const char* format, double value) {
  char b[64];
  std::snprintf(b, sizeof b, format, value);
  return b;
}
std::string Printed(const char* format, int32_t value) {
  char b[64];
  std::snprintf(b, sizeof b, format, value);
  return b;
}

// A record locator that knows one text, and one that knows none.
uint32_t gLocatorAsked = 0;
// Remembers the id it was called with, so the price test can check which text was requested.
const char* FixedLocatorText(uint32_t id) {
  gLocatorAsked = id;
  return "Not for sale";
}
const char* EmptyLocatorText(uint32_t) { return nullptr; }

// Slot data with one item in slot 1 and one in slot 8; player record 2 and
// the test record name both.
class IdQueriesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The store has to exist before a test calls GetPlayerRecord or GetRecordById.
    records_test::StartFreshRecordStore();
    catalogue_ =
        std::make_unique<catalogue_test::InstalledCatalogue>(std::vector<fixtures::CatalogueCellSpec>{
            catalogue_test::Cell(0, 1, {{kItemA, 0}}), catalogue_test::Cell(0, 8, {{kItemB, 0}})});
    itemA_ = SlotItemRecord{};
    // Item B leaves field0 at zero, so the total for statistic 0 is 123 + 0 = 123, the literal the
    // key 0 checks expect.
    itemA_.field0 = 123;
    itemA_.field1 = 12;
    itemA_.field5 = 3;
    itemA_.variant = 4;
    itemA_.kindByte = 2;
    itemA_.baseQuantity = 4500;
    itemB_ = SlotItemRecord{};
    itemB_.field1 = 20;
    itemB_.field2 = 6;
    itemB_.secondChoice = 7;
    itemB_.capacityStats[6] = 30;  // statistic 18
    itemB_.baseQuantity = 500;
    // The cells point at fixture members and not at heap storage, so TearDown has to clear these
    // pointers before tables_ is destroyed.
    SlotCellAddress(&tables_.itemTable, 0, 1)->count = 1;
    SlotCellAddress(&tables_.itemTable, 0, 1)->records = &itemA_;
    SlotCellAddress(&tables_.itemTable, 0, 8)->count = 1;
    SlotCellAddress(&tables_.itemTable, 0, 8)->records = &itemB_;
    gSlotDataTables = &tables_;

    // Zeroing also leaves the kind byte at 0, which the price test changes case by case.
    record_.Zero();
    SetSlotEntry(record_.data(), 1, kItemA);
    SetSlotEntry(record_.data(), 8, kItemB);
    record_.SetS16(IdRecordLayout::kScaledValue, 185);

    // The player record reaches its items through the store's assignments.
    assignments_[0] = {1, kItemA, 0};
    // The position in this array is what a slot entry's index refers to: slot 8 holds index 1,
    // which leads to this assignment and so to item 50.
    assignments_[1] = {8, kItemB, 0};
    // Every slot is marked unused before two are filled in. The array is static and outlives a
    // test, so this also drops what an earlier test left.
    for (SlotEntry& e : playerEntries_.entries) e = {kUnusedSlotHalfword, 0, 0, 0, 0};
    playerEntries_.entries[1].index = 0;
    playerEntries_.entries[8].index = 1;
    view_ = {&PlayerEntries, &AssignmentAt, nullptr, nullptr};
    gSlotRecordStore = &view_;
  }
  void TearDown() override {
    for (SlotCell& c : tables_.itemTable.cells) c.records = nullptr;
    // The global would otherwise point into a destroyed fixture.
    gSlotDataTables = nullptr;
    catalogue_.reset();
    gSlotRecordStore = nullptr;
    // The hook is global too, and a locator set by one test would change the price texts of the
    // next.
    SetRecordLocatorTextHook(nullptr);
    DestroyPlayerRecordStore();
  }
  // Writes three big-endian halfwords: index 0, the slot number and the item. Slot 8 with item B
  // stores 0, 8, 50 at eight entry sizes past kSlotEntries. Other bytes of the entry keep their
  // value, so the record should be zeroed first.
  static void SetSlotEntry(uint8_t* record, int slot, uint16_t item) {
    uint8_t* e =
        record + PlayerRecordLayout::kSlotEntries + size_t(slot) * PlayerRecordLayout::kSlotEntrySize;
    StoreBE16(e + 0, 0);
    StoreBE16(e + 2, uint16_t(slot));
    StoreBE16(e + 4, item);
  }
  // Answers for the one player id the fixture sets up; for another id it returns false and leaves
  // the output untouched.
  static bool PlayerEntries(int32_t id, SlotEntryRecord* out) {
    if (id != kPlayerId) return false;
    *out = playerEntries_;
    return true;
  }
  static bool AssignmentAt(uint32_t index, SlotAssignment* out) {
    if (index >= 2) return false;
    *out = assignments_[index];
    return true;
  }

  // The summary block of the same evaluation, run here by hand.
  SlotStatsEntry Reference() {
    SlotSelection s;
    // -1 marks a slot without an item; only slots 1 and 8 are then given one.
    for (int32_t& id : s.ids) id = -1;
    s.ids[1] = kItemA;
    s.ids[8] = kItemB;
    SlotStatsRecord stats;
    ClearSlotStatsRecords(&stats);
    SlotEntryRecord entries{};
    entries.entries[1] = {0, 1, kItemA, 0, 0};
    entries.entries[8] = {0, 8, kItemB, 0, 0};
    // 300 is the same id the tests pass along with record_.
    RunSlotEvaluation(&tables_.itemTable, &stats, &s, &entries, 300);
    // Stored as a side effect, so derived_ stays 0 until a test has called Reference.
    derived_ = DeriveSlotStatsValues(&stats);
    return stats.entries[kSlotTotalEntry];
  }

  std::unique_ptr<catalogue_test::InstalledCatalogue> catalogue_;
  SlotItemRecord itemA_{}, itemB_{};
  SlotDataTables tables_;
  PlayerRecord record_;
  // Static because the store view takes plain function pointers, whose functions have no fixture
  // instance to read from.
  static inline SlotAssignment assignments_[2]{};
  SlotRecordStoreView view_{};
  int32_t derived_ = 0;
  static inline SlotEntryRecord playerEntries_{};
};

// Fractions are cut toward zero, so -3.7 gives -3, and values out of range stop at the nearest
// limit. NaN gives INT32_MIN. The value 2147483646.5 is exact in a double and must lose only its
// half, not jump to the limit.
TEST(IdQueryValues, IntegerFormsSaturate) {
  struct Case {
    double value;
    int32_t expected;
  };
  const Case cases[] = {{1e10, INT32_MAX},
                        {-1e10, INT32_MIN},
                        {std::numeric_limits<double>::quiet_NaN(), INT32_MIN},
                        {-3.7, -3},
                        {3.7, 3},
                        {2147483647.0, INT32_MAX},
                        {2147483646.5, 2147483646},
                        {-2147483648.0, INT32_MIN}};
  for (const Case& c : cases) EXPECT_EQ(SaturateQueryValue(c.value), c.expected) << c.value;
}

// Runs without the fixture, so the default must come back even with a null record. The loop starts
// one below the first key and ends at kQueryKeyCount, which is itself past the last key.
TEST(IdQueryValues, WithoutSlotDataEveryKeyIsTheDefault) {
  gSlotDataTables = nullptr;
  for (int32_t key = -1; key <= kQueryKeyCount; ++key) {
    EXPECT_EQ(QueryIdValue(kPlayerId, key), double(records_data::kQueryDefaultValue));
    EXPECT_EQ(QueryRecordValue(nullptr, kPlayerId, key), double(records_data::kQueryDefaultValue));
  }
}

TEST_F(IdQueriesTest, KeysReadTheirSummaryStatistics) {
  SlotStatsEntry total = Reference();
  // A literal anchors the comparison, since the loop below would also pass if both sides were
  // wrongly zero.
  EXPECT_EQ(QueryRecordValue(record_.data(), 300, 0), 123.0);
  for (const KeyCase& c : kKeyCases) {
    double expected = double(SlotSwitchValue(&total, c.statistic));
    EXPECT_EQ(QueryRecordValue(record_.data(), 300, c.key), expected) << "key " << c.key;
  }
  // The derived integer passes through float, which rounds magnitudes above 2^24: 16777217 would
  // become 16777216.
  EXPECT_EQ(QueryRecordValue(record_.data(), 300, kQueryKeyDerived), double(float(derived_)));
  EXPECT_EQ(QueryRecordValue(record_.data(), 300, kQueryKeyCount), double(records_data::kQueryDefaultValue));
  EXPECT_EQ(QueryRecordValue(record_.data(), 300, -1), double(records_data::kQueryDefaultValue));
}

TEST_F(IdQueriesTest, PlayerIdsEvaluateTheirOwnSlots) {
  uint8_t* player = GetPlayerRecord(kPlayerId);
  // The height is read from the player's stored record, while the items come through the store
  // view, so it has to be set separately from record_.
  StoreBE16(player + IdRecordLayout::kScaledValue, 185);
  EXPECT_EQ(QueryIdValue(kPlayerId, 0), 123.0);
  // Both routes name the same two items, so the store's assignments and the raw record entries
  // must give equal results.
  EXPECT_EQ(QueryIdValueAsInt(kPlayerId, 13), QueryRecordValueAsInt(record_.data(), 300, 13));
  double key10 = QueryIdValue(kPlayerId, kQueryKeyDerived);
  EXPECT_EQ(key10, std::trunc(key10));
  EXPECT_EQ(QueryIdValue(kPlayerId, kQueryKeyHeight), double(185.0f * records_data::kHeightValueFactor));
}

TEST_F(IdQueriesTest, HeightOfAnIdWithoutRecordIsTheDefault) {
  ASSERT_EQ(GetRecordById(kNoRecordId), nullptr);
  EXPECT_EQ(QueryIdValue(kNoRecordId, kQueryKeyHeight), double(records_data::kQueryDefaultValue));
  uint8_t* r = GetRecordById(kRecordId);
  ASSERT_NE(r, nullptr);
  // Stored as 65336, which must be read back as a signed halfword to give -200.
  StoreBE16(r + IdRecordLayout::kScaledValue, uint16_t(-200));
  EXPECT_EQ(QueryIdValue(kRecordId, kQueryKeyHeight), double(-200.0f * records_data::kHeightValueFactor));
}

TEST_F(IdQueriesTest, GeneralAndPercentTexts) {
  char b[31];
  ASSERT_EQ(QueryRecordValueText(record_.data(), 300, 0, b, sizeof b), 1);
  EXPECT_EQ(std::string(b), Printed(records_data::kQueryFormatADecimal, 123.0));
  ASSERT_EQ(QueryRecordValueTextInt(record_.data(), 300, 0, b, sizeof b), 1);
  EXPECT_EQ(std::string(b), Printed(records_data::kQueryFormatAInteger, 123));
  double percent = QueryRecordValue(record_.data(), 300, kQueryKeyPercent);
  ASSERT_EQ(QueryRecordValueTextInt(record_.data(), 300, kQueryKeyPercent, b, sizeof b), 1);
  // The integer text prints the saturated value, while the decimal text below prints the unrounded
  // one.
  EXPECT_EQ(std::string(b), Printed(records_data::kQueryFormatBInteger, SaturateQueryValue(percent)));
  ASSERT_EQ(QueryRecordValueText(record_.data(), 300, kQueryKeyPercent, b, sizeof b), 1);
  EXPECT_EQ(std::string(b), Printed(records_data::kQueryFormatBDecimal, percent));
  // Past key 13: the default value by the general rule.
  ASSERT_EQ(QueryIdValueText(kPlayerId, 14, b, sizeof b), 1);
  EXPECT_EQ(std::string(b),
            Printed(records_data::kQueryFormatADecimal, double(records_data::kQueryDefaultValue)));
}

TEST_F(IdQueriesTest, NullOrShortBuffers) {
  EXPECT_EQ(QueryIdValueText(kPlayerId, 0, nullptr, 31), 0);
  EXPECT_EQ(FormatQueryValue(1, kPlayerId, nullptr, 0, nullptr, 31, kQueryStyleInteger, 1.0), 0);
  char b[3] = {'x', 'y', 'z'};
  // The five digits and terminator cannot fit in three bytes. The call still returns 1, but the
  // buffer is cleared to its end instead of holding a cut-off "12".
  EXPECT_EQ(FormatQueryValue(12345, kPlayerId, nullptr, 0, b, sizeof b, kQueryStyleInteger, 12345.0), 1);
  EXPECT_EQ(b[0], 0);
  EXPECT_EQ(b[2], 0);
}

TEST_F(IdQueriesTest, HeightTexts) {
  char b[31], expected[31] = {};
  ASSERT_EQ(FormatQueryValue(1, kPlayerId, nullptr, kQueryKeyHeight, b, sizeof b, kQueryStyleDecimal, 1.85),
            1);
  FormatMeasureText(expected, sizeof expected, float(double(records_data::kHeightTextFactor) * 1.85));
  EXPECT_STREQ(b, expected);

  uint8_t* r = GetRecordById(kRecordId);
  // For this record the text is built from three stored bytes, not from the numeric value as in
  // the player case above; the 4 in the expected call is fixed.
  r[IdRecordLayout::kFirstDisplayField] = 6;
  r[IdRecordLayout::kSecondDisplayField] = 1;
  r[IdRecordLayout::kThirdDisplayField] = 2;
  ASSERT_EQ(QueryIdValueText(kRecordId, kQueryKeyHeight, b, sizeof b), 1);
  FormatWholePartFraction(expected, sizeof expected, 6, 1, 2, 4);
  EXPECT_STREQ(b, expected);

  // Old contents make the check meaningful: an untouched buffer would fail it, so the call must
  // write the empty string itself.
  std::strcpy(b, "stale");
  ASSERT_EQ(QueryIdValueText(kNoRecordId, kQueryKeyHeight, b, sizeof b), 1);
  EXPECT_STREQ(b, "");
}

TEST_F(IdQueriesTest, PriceTextsFollowTheRecordKind) {
  char b[31], expected[31] = {};
  FormatInteger(expected, sizeof expected, 4500, 1, 0);
  // No record: the integer value.
  ASSERT_EQ(
      FormatQueryValue(4500, kNoRecordId, nullptr, kQueryKeyPrice, b, sizeof b, kQueryStyleDecimal, 4500.0),
      1);
  EXPECT_STREQ(b, expected);

  // Kind 1: the locator's text; nothing without a locator or a text.
  record_.SetU8(IdRecordLayout::kKind, 1);
  // The cast gives both list elements one type; a bare nullptr would stop the list's type from
  // being deduced.
  for (RecordLocatorTextHook hook : {RecordLocatorTextHook(nullptr), &EmptyLocatorText}) {
    SetRecordLocatorTextHook(hook);
    std::strcpy(b, "stale");
    ASSERT_EQ(
        FormatQueryValue(4500, 300, record_.data(), kQueryKeyPrice, b, sizeof b, kQueryStyleDecimal, 4500.0),
        1);
    EXPECT_STREQ(b, "");
  }
  gLocatorAsked = 0;
  SetRecordLocatorTextHook(&FixedLocatorText);
  ASSERT_EQ(
      FormatQueryValue(4500, 300, record_.data(), kQueryKeyPrice, b, sizeof b, kQueryStyleDecimal, 4500.0),
      1);
  EXPECT_STREQ(b, "Not for sale");
  EXPECT_EQ(gLocatorAsked, kQueryKindOneTextId);

  // The locator is still installed here, yet kind 2 gives an empty text.
  record_.SetU8(IdRecordLayout::kKind, 2);
  ASSERT_EQ(
      FormatQueryValue(4500, 300, record_.data(), kQueryKeyPrice, b, sizeof b, kQueryStyleDecimal, 4500.0),
      1);
  EXPECT_STREQ(b, "");

  // A given record wins over the id's own record.
  GetRecordById(kRecordId)[IdRecordLayout::kKind] = 2;
  // The two records now disagree: the passed one has kind 0 and gives the 4500 text, while the
  // id's own has kind 2 and gives an empty text once null is passed.
  record_.SetU8(IdRecordLayout::kKind, 0);
  ASSERT_EQ(FormatQueryValue(4500, kRecordId, record_.data(), kQueryKeyPrice, b, sizeof b, 0, 4500.0), 1);
  EXPECT_STREQ(b, expected);
  ASSERT_EQ(FormatQueryValue(4500, kRecordId, nullptr, kQueryKeyPrice, b, sizeof b, 0, 4500.0), 1);
  EXPECT_STREQ(b, "");
}

}  // namespace
