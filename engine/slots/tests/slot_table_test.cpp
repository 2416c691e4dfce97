/*
 * Checks the slot table's building blocks: the rules for field values, item records as stored
 * bytes, numbered access to stats, their sums and ratios, and number conversions. The last test
 * joins them to the catalogue, which turns an item id into a position within a cell, and that
 * position selects the record. Out-of-range numbers give a fixed result, such as 0, null or a
 * reserved index, and the tests pin these down along with the edges of the ranges.
 */
#include "engine/slots/slot_table.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "engine/slots/slot_catalogue.h"
#include "engine/slots/slot_pack.h"
#include "engine/slots/tests/slot_test_support.h"

namespace {

using fixtures::SlotItemSpec;
using slot_test::ItemId;

TEST(SlotFieldRulesTest, AcceptedValues) {
  struct Case {
    int32_t value;
    uint32_t field;
    int32_t accepted;
  } cases[] = {
      {10, 7, 0}, {7, 7, 1},  {1, 0, 1},  {2, 0, 0},   {10, 3, 1}, {3, 3, 0},  {-5, 18, 1},
      {0, 18, 1}, {0, 19, 1}, {0, 20, 1}, {10, 21, 1}, {9, 21, 0}, {6, 22, 1}, {5, 23, 1},
      {8, 23, 0}, {1, 24, 0}, {8, 17, 1}, {9, 17, 0},  {11, 6, 0}, {-1, 6, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(IsValidSlotFieldValue(c.value, c.field), c.accepted) << c.value << " " << c.field;
  // Zero is accepted by fields 18, 19 and 20 alone.
  for (uint32_t n = 0; n < 24; ++n) EXPECT_EQ(IsValidSlotFieldValue(0, n), n >= 18 && n <= 20 ? 1 : 0) << n;
}

TEST(SlotRecordTest, StoredBytesReadWithSignedness) {
  SlotItemSpec item;
  // Each field holds its number plus one, so a field read from a wrong offset shows up as a wrong
  // value. The fields overwritten below are checked one by one and left out of the later loop.
  for (int i = 0; i < 24; ++i) item.fields[i] = i + 1;
  item.fields[2] = 0xFF;    // signed byte: -1
  item.fields[11] = 0xFF;   // unsigned byte: 255
  item.fields[0] = 0xFFFE;  // signed 16: -2
  item.fields[19] = -70000;
  item.tailPattern = 3;
  std::vector<uint8_t> bytes = fixtures::WriteSlotItemRecordBytes(item);
  SlotItemRecord r;
  ASSERT_TRUE(ReadSlotItemRecord(ByteView(bytes), &r));
  EXPECT_EQ(SlotItemField(r, 2), -1);
  EXPECT_EQ(SlotItemField(r, 11), 255);
  EXPECT_EQ(SlotItemField(r, 0), -2);
  EXPECT_EQ(SlotItemField(r, 19), -70000);
  for (int n : {1, 3, 4, 5, 6, 7, 8, 9, 10, 12, 13, 14, 15, 16, 17, 18, 20, 21, 22, 23})
    EXPECT_EQ(SlotItemField(r, n), n + 1) << n;
  EXPECT_EQ(SlotItemField(r, 24), 0);
  // Writing back gives the stored bytes, reserved and tail bytes included.
  uint8_t out[kSlotItemRecordSize];
  WriteSlotItemRecord(r, out);
  EXPECT_EQ(std::memcmp(out, bytes.data(), kSlotItemRecordSize), 0);
  // Converting twice restores the record; reserved bytes never change.
  SlotItemRecord c = r;
  ConvertSlotItemRecord(&c);
  ConvertSlotItemRecord(&c);
  EXPECT_EQ(std::memcmp(&c, &r, sizeof r), 0);
  EXPECT_FALSE(ReadSlotItemRecord(ByteView(bytes.data(), 195), &r));
}

TEST(SlotStatsTest, NumberedAccess) {
  SlotStatsEntry e;
  ClearSlotStatsEntry(&e);
  // Integer stats hold j and float stats j + 0.5, so a value tells both which stat it belongs to
  // and which kind it is.
  for (int j = 0; j < kSlotStatCount; ++j) {
    if (IsFloatSlotStat(j))
      *SlotStatFloat(&e, j) = float(j) + 0.5f;
    else
      *SlotStatInt(&e, j) = j;
  }
  // Memory order: 0, 1, 3, 4 | 5, 2, 6..11 | 12..18 | 19..21.
  EXPECT_EQ(e.floatsA[2], 3.5f);
  // Stat 5 lies before stat 2 in memory, so stat numbers must go through the accessors and not be
  // used as array offsets.
  EXPECT_EQ(e.countsA[0], 5);
  EXPECT_EQ(e.countsA[1], 2);
  EXPECT_EQ(e.countsB[2], 21);
  // Integer stats come back converted to float, and numbers outside 0 to 21 give 0.
  EXPECT_EQ(SlotSwitchValue(&e, 5), 5.0f);
  EXPECT_EQ(SlotSwitchValue(&e, 13), 13.5f);
  EXPECT_EQ(SlotSwitchValue(&e, 22), 0.0f);
  EXPECT_EQ(SlotSwitchValue(&e, -1), 0.0f);
}

TEST(SlotStatsTest, ClearSumsAndRatios) {
  SlotStatsRecord r;
  // The fill makes every int and float nonzero, so a stat that the clearing missed would be seen.
  std::memset(&r, 0x7F, sizeof r);
  ClearSlotStatsRecords(&r);
  for (SlotStatsEntry& e : r.entries)
    for (int j = 0; j < kSlotStatCount; ++j) EXPECT_EQ(SlotSwitchValue(&e, j), 0.0f);
  EXPECT_EQ(r.sumA, 0);
  EXPECT_EQ(r.levelStat8, 0);
  EXPECT_EQ(r.rateSumPair, 0.0f);

  // Each entry contributes its own bit, so the sum shows exactly which entries were added. A and B
  // share 3, 8, 9 and 10; A also takes 4 and 6, B takes 5 and 7.
  for (int s = 0; s <= 11; ++s) *SlotStatInt(&r.entries[s], 6) = 1 << s;
  EXPECT_EQ(SumSlotStat6A(&r), (1 << 3) + (1 << 4) + (1 << 6) + (1 << 8) + (1 << 9) + (1 << 10));
  EXPECT_EQ(SumSlotStat6B(&r), (1 << 3) + (1 << 5) + (1 << 7) + (1 << 8) + (1 << 9) + (1 << 10));

  SlotStatsEntry& t = r.entries[kSlotTotalEntry];
  *SlotStatFloat(&t, 18) = 3.0f;
  *SlotStatFloat(&t, 16) = 0.0f;
  // A zero in stat 16 gives 0 instead of a division; with 4 there the result is 3 / 4 = 0.75.
  EXPECT_EQ(SlotStatsRatioA(&r), 0.0f);
  *SlotStatFloat(&t, 16) = 4.0f;
  EXPECT_EQ(SlotStatsRatioA(&r), 0.75f);
  *SlotStatFloat(&t, 12) = 1.0f;
  *SlotStatFloat(&t, 13) = NAN;
  // The NaN must not reach the result, which is 0 instead.
  EXPECT_EQ(SlotStatsRatioB(&r), 0.0f);

  SlotStatsEntry total, cleared;
  ClearSlotStatsEntry(&total);
  ClearSlotStatsEntry(&cleared);
  *SlotStatInt(&total, 19) = INT32_MAX;
  SlotStatsEntry one = cleared;
  *SlotStatInt(&one, 19) = 1;
  *SlotStatFloat(&one, 0) = 2.5f;
  AccumulateSlotStats(&total, cleared);
  EXPECT_EQ(*SlotStatInt(&total, 19), INT32_MAX);
  AccumulateSlotStats(&total, one);
  EXPECT_EQ(*SlotStatInt(&total, 19), INT32_MIN);  // wraps
  EXPECT_EQ(*SlotStatFloat(&total, 0), 2.5f);
}

// Slot numbers 1 to 10 become 0 to 9 and others 10; positions 1 to 16 become 0 to 15 and others
// 16. Text ids run on from 30238 for position 1, so position 16 gives 30238 + 15 = 30253.
TEST(SlotIndexTest, NumbersAndPositions) {
  EXPECT_EQ(SlotNumberToIndex(1), 0);
  EXPECT_EQ(SlotNumberToIndex(10), 9);
  EXPECT_EQ(SlotNumberToIndex(0), 10);
  EXPECT_EQ(SlotNumberToIndex(11), 10);
  EXPECT_EQ(PositionToIndex16(0), 16);
  EXPECT_EQ(PositionToIndex16(17), 16);
  EXPECT_EQ(PositionToIndex16(16), 15);
  EXPECT_EQ(PositionTextId(16), 30253);
  EXPECT_EQ(PositionTextId(1), 30238);
  EXPECT_EQ(PositionTextId(0), 99999);
}

class SlotLookupTest : public ::testing::Test {
 protected:
  slot_test::TestHeaps heaps;
  // Three ids are listed per cell while the test stores two records, which leaves position 2
  // without a record.
  slot_test::TestCatalogue catalogue{3};
  SlotTable table;
};

TEST_F(SlotLookupTest, CellsAndItemsById) {
  EXPECT_EQ(SlotCellAddress(&table, 0, -1), nullptr);
  EXPECT_EQ(SlotCellAddress(&table, 0, 11), nullptr);
  EXPECT_EQ(SlotCellAddress(&table, 0, 12), nullptr);
  EXPECT_EQ(SlotCellAddress(&table, 1, 10), &table.cells[21]);

  fixtures::SlotCellSpec cell{0, 4, {}};
  for (int k = 0; k < 2; ++k) {
    SlotItemSpec item;
    item.fields[7] = 100 + k;
    cell.items.push_back(item);
  }
  std::vector<uint8_t> pack = fixtures::WriteSlotPack({cell}, kSlotPackKeyStride);
  AppendSlotTablePack(&table, pack.data(), uint32_t(pack.size()));
  // ItemId(0, 4, 1) is 1041, listed at position 1, so the second record with 101 is read.
  EXPECT_EQ(GetSlotItemField(&table, 0, 4, ItemId(0, 4, 1), 7), 101);
  // An id the catalogue does not list resolves to the cell's first record.
  EXPECT_EQ(GetSlotItemField(&table, 0, 4, 7777, 7), 100);
  EXPECT_EQ(GetSlotItemField(&table, 0, 4, -1, 7), 100);
  // Position 2 is listed but the cell holds two records.
  EXPECT_EQ(FindSlotItemRecord(&table, 0, 4, ItemId(0, 4, 2)), nullptr);
  EXPECT_EQ(FindSlotItemRecord(&table, 0, 5, ItemId(0, 5, 0)), nullptr);  // empty cell
  EXPECT_EQ(FindSlotItemRecord(&table, 0, 11, 0), nullptr);
  // Without the catalogue no position can be found, so the id that worked above now gives null,
  // with no fallback.
  DestroySlotCatalogueSingleton();
  EXPECT_EQ(FindSlotItemRecord(&table, 0, 4, ItemId(0, 4, 1)), nullptr);
}

}  // namespace
