/*
 * Checks how slot packs are appended to a SlotTable, and how the table is released and loaded
 * again from a file of packs. Each record carries a marker in field 19 that reads back as
 * baseQuantity, so the tests can tell which record landed in which place. AppendSlotTablePack adds
 * to what the table already holds, whereas LoadSlotTablePacks starts from an emptied one.
 */
#include "engine/slots/slot_pack.h"

#include <gtest/gtest.h>

#include "engine/slots/slot_table.h"
#include "engine/slots/tests/slot_test_support.h"
#include "tools/fixtures/pack_writer.h"

namespace {

using fixtures::SlotCellSpec;
using fixtures::SlotItemSpec;

SlotItemSpec Item(int32_t marker) {
  SlotItemSpec s;
  s.fields[19] = marker;
  return s;
}

// Four records in three cells; cell (0, 1) has two, so that order within a cell can be checked
// too.
std::vector<uint8_t> SamplePack() {
  return fixtures::WriteSlotPack({{0, 1, {Item(11), Item(12)}}, {0, 10, {Item(101)}}, {1, 3, {Item(213)}}},
                                 kSlotPackKeyStride);
}

class SlotPackTest : public ::testing::Test {
 protected:
  void Append(const std::vector<uint8_t>& pack) {
    AppendSlotTablePack(&table, pack.data(), uint32_t(pack.size()));
  }
  // A row has eleven cells, slots 0 to 10, so row 1 slot 3 is cell 1 * 11 + 3 = 14.
  int32_t Count(int row, int slot) { return table.cells[row * 11 + slot].count; }
  int32_t Marker(int row, int slot, int i) { return table.cells[row * 11 + slot].records[i].baseQuantity; }
  // Declared before the table, so the heaps are constructed first and destroyed last.
  slot_test::TestHeaps heaps;
  SlotTable table;
};

TEST_F(SlotPackTest, RecordsLieInCellOrderInOneBlock) {
  Append(SamplePack());
  EXPECT_EQ(Count(0, 1), 2);
  EXPECT_EQ(Count(0, 10), 1);
  EXPECT_EQ(Count(1, 3), 1);
  EXPECT_EQ(Count(0, 0), 0);
  EXPECT_EQ(table.cells[0].records, nullptr);
  // Cell 1 takes the first two records of the block, so cell 10 starts at block + 2 and cell 14,
  // after one more record, at block + 3.
  SlotItemRecord* block = table.cells[1].records;
  EXPECT_EQ(table.cells[10].records, block + 2);
  EXPECT_EQ(table.cells[14].records, block + 3);
  EXPECT_EQ(Marker(0, 1, 1), 12);
  EXPECT_EQ(Marker(1, 3, 0), 213);
}

// Records already in a cell stay in front and the new ones follow, which gives 11, 12, 11, 12.
TEST_F(SlotPackTest, AppendingTwiceDoublesEveryCell) {
  Append(SamplePack());
  Append(SamplePack());
  EXPECT_EQ(Count(0, 1), 4);
  EXPECT_EQ(Marker(0, 1, 0), 11);
  EXPECT_EQ(Marker(0, 1, 1), 12);
  EXPECT_EQ(Marker(0, 1, 2), 11);
  EXPECT_EQ(Marker(0, 1, 3), 12);
  EXPECT_EQ(Count(1, 3), 2);
  EXPECT_EQ(Marker(1, 3, 1), 213);
}

TEST_F(SlotPackTest, PacksThatAreNotSlotPacksChangeNothing) {
  Append(SamplePack());
  // Entry counts one below and one above 20 refuse the whole pack, even though it holds a complete
  // record with marker 99.
  for (uint32_t entries : {19u, 21u}) {
    std::vector<uint8_t> pack = fixtures::WriteSlotPack({{0, 1, {Item(99)}}}, kSlotPackKeyStride, entries);
    Append(pack);
    EXPECT_EQ(Count(0, 1), 2) << entries;
  }
  std::vector<uint8_t> junk = {1, 2, 3, 4, 5};
  Append(junk);
  AppendSlotTablePack(&table, nullptr, 0);
  EXPECT_EQ(Count(0, 1), 2);
}

TEST_F(SlotPackTest, MalformedEntriesAddOnlyWhatTheirBytesHold) {
  // The count in the header is bounded by the bytes present: 1000 is announced, one record is
  // there, one is added.
  SlotCellSpec tooMany{0, 2, {Item(1)}};
  tooMany.overrideCount = true;
  tooMany.headerCount = 1000;  // only one record is there
  SlotCellSpec negative{0, 3, {Item(2)}};
  negative.overrideCount = true;
  negative.headerCount = -4;
  // Five spare bytes make the whole cell unusable, so even its complete first record is not added.
  SlotCellSpec ragged{0, 4, {Item(3)}};
  ragged.trailingBytes = 5;      // the size holds no whole number of records
  SlotCellSpec empty{0, 5, {}};  // size 8, count 0: usable, adds nothing
  Append(fixtures::WriteSlotPack({tooMany, negative, ragged, empty}, kSlotPackKeyStride));
  EXPECT_EQ(Count(0, 2), 1);
  EXPECT_EQ(Marker(0, 2, 0), 1);
  EXPECT_EQ(Count(0, 3), 0);
  EXPECT_EQ(Count(0, 4), 0);
  EXPECT_EQ(Count(0, 5), 0);
}

TEST_F(SlotPackTest, ReleaseEmptiesEveryCell) {
  Append(SamplePack());
  ReleaseSlotTableRecords(&table);
  // Count and pointer are both reset, which is what makes a second release harmless and lets the
  // table be filled again.
  for (const SlotCell& cell : table.cells) {
    EXPECT_EQ(cell.count, 0);
    EXPECT_EQ(cell.records, nullptr);
  }
  ReleaseSlotTableRecords(&table);  // frees nothing the second time
  Append(SamplePack());
  EXPECT_EQ(Count(0, 1), 2);
}

// The slot data's file is a pack of slot packs: each entry's records are
// appended in entry order over a released table; an entry cut short adds
// none of its cell's records, and a file that is no pack leaves the table
// empty.
TEST_F(SlotPackTest, TheSlotDataFileAppendsEveryPackItHoldsOverAReleasedTable) {
  Append(SamplePack());
  std::vector<uint8_t> second = fixtures::WriteSlotPack({{0, 1, {Item(13)}}}, kSlotPackKeyStride);
  std::vector<uint8_t> file = fixtures::WritePack(
      {{0, fixtures::PackEntryKind::Plain, SamplePack()}, {1, fixtures::PackEntryKind::Plain, second}});
  // The two records appended above are dropped first, so cell (0, 1) ends with 2 + 1 = 3 records
  // and not 5.
  LoadSlotTablePacks(&table, file.data(), uint32_t(file.size()));
  EXPECT_EQ(Count(0, 1), 3);
  EXPECT_EQ(Marker(0, 1, 2), 13);
  EXPECT_EQ(Count(0, 10), 1);

  SlotCellSpec cut{0, 2, {Item(21)}};
  // The damage stays within its cell: cell 2 gets nothing, yet cell 4 of the same pack is still
  // loaded. Cell 1 is empty because the load released the table first.
  cut.trailingBytes = 100;  // a record cut short
  std::vector<uint8_t> cutFile =
      fixtures::WritePack({{0, fixtures::PackEntryKind::Plain,
                            fixtures::WriteSlotPack({cut, {0, 4, {Item(41)}}}, kSlotPackKeyStride)}});
  LoadSlotTablePacks(&table, cutFile.data(), uint32_t(cutFile.size()));
  EXPECT_EQ(Count(0, 1), 0);
  EXPECT_EQ(Count(0, 2), 0);
  EXPECT_EQ(Count(0, 4), 1);

  // How much of a truncated file gets in is left open; the bound of 2 only rules out more records
  // per cell than one sample pack holds. The third record of cell (0, 1) comes from the second
  // pack.
  for (size_t keep : {size_t(0), size_t(7), file.size() / 2}) {
    Append(SamplePack());
    LoadSlotTablePacks(&table, file.data(), uint32_t(keep));
    for (int slot = 1; slot <= 10; ++slot) EXPECT_LE(Count(0, slot), 2) << keep;
  }
  const uint8_t junk[16] = {1, 2, 3};
  LoadSlotTablePacks(&table, junk, sizeof junk);
  EXPECT_EQ(Count(0, 1), 0);
  EXPECT_EQ(table.cells[1].records, nullptr);
  // These two calls only have to return, with no file and with no table.
  LoadSlotTablePacks(&table, nullptr, 0);
  LoadSlotTablePacks(nullptr, file.data(), uint32_t(file.size()));
}

}  // namespace
