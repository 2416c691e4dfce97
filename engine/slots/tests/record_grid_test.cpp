// The rule data's record grid: cells from the nested packs of the project's
// writer (the last nested entry left out), entry headers and records turned
// to big-endian, the getters' bounds, damaged entries and reloads.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/core/engine_heap.h"
#include "engine/core/tests/test_heaps.h"
#include "engine/core/thread_heap.h"
#include "engine/slots/game_data_members.h"
#include "tools/fixtures/pack_writer.h"

namespace {

// A little-endian grid record: byte i = seed + i.
std::vector<uint8_t> LittleGridRecord(uint8_t seed) {
  std::vector<uint8_t> r(kGridRecordBytes);
  for (uint32_t i = 0; i < kGridRecordBytes; ++i) r[i] = uint8_t(seed + i);
  return r;
}

std::vector<uint8_t> GridEntryBytes(uint8_t flag, uint16_t value, const std::vector<uint8_t>& seeds) {
  // The header is four bytes: record count, flag, then the value low byte first, so 0x1234 is
  // stored as 34 12. The count follows the seeds given; a test that wants a wrong count patches
  // byte 0 afterwards.
  std::vector<uint8_t> e = {uint8_t(seeds.size()), flag, uint8_t(value), uint8_t(value >> 8)};
  for (uint8_t s : seeds) {
    const std::vector<uint8_t> r = LittleGridRecord(s);
    e.insert(e.end(), r.begin(), r.end());
  }
  return e;
}

// A nested pack of the entries plus the trailing entry the grid leaves out.
std::vector<uint8_t> CellPack(const std::vector<std::vector<uint8_t>>& entries) {
  std::vector<fixtures::PackEntrySpec> packEntries;
  for (size_t k = 0; k < entries.size(); ++k)
    packEntries.push_back({uint16_t(k), fixtures::PackEntryKind::Plain, entries[k]});
  // Two bytes are less than an entry header. Four entries make a nested pack of five, and the grid
  // must count four.
  packEntries.push_back({uint16_t(entries.size()), fixtures::PackEntryKind::Plain, {0xAB, 0xCD}});
  return fixtures::WritePack(packEntries);
}

class RecordGridTest : public ::testing::Test {
 protected:
  RecordGridTest() : heaps_(1u << 20, 2, 256) {
    SetThreadHeap(1);
    ConstructRecordGrid(&grid_);
    heap0Before_ = engine_test::HeapFreeBytes(0);
  }
  ~RecordGridTest() override {
    ClearRecordGrid(&grid_);
    EXPECT_EQ(engine_test::HeapFreeBytes(0), heap0Before_);
  }
  // cells[row * 2 + column]; an empty optional-like vector means no key.
  void Load(const std::vector<std::pair<uint32_t, std::vector<uint8_t>>>& cells) {
    std::vector<fixtures::PackEntrySpec> packEntries;
    for (const auto& [cell, bytes] : cells) {
      // Cell 3 is row 1, column 1. A cell that is not listed gets no key in the outer pack at all.
      packEntries.push_back({kGridKeyTable[cell / 2][cell % 2], fixtures::PackEntryKind::Plain, bytes});
    }
    const std::vector<uint8_t> pack = fixtures::WritePack(packEntries);
    // The load returns 1 here and also for the junk in the reload test, so the result does not
    // tell whether a cell was filled. The pack dies with this function, so the grid must own its
    // bytes.
    EXPECT_EQ(LoadRecordGrid(&grid_, pack.data(), uint32_t(pack.size())), 1);
    EXPECT_EQ(GetThreadHeap(), 1u);
  }

  engine_test::ArenaHeaps heaps_;
  uint32_t heap0Before_ = 0;
  RecordGrid grid_{};
};

TEST_F(RecordGridTest, CellsHoldTheirNestedEntriesButTheLast) {
  Load({{0, CellPack({GridEntryBytes(7, 0x1234, {0x10}), GridEntryBytes(0, 5, {}), GridEntryBytes(1, 6, {}),
                      GridEntryBytes(2, 0xFFFF, {0x20, 0x30})})},
        {3, CellPack({})}});
  EXPECT_EQ(GetGridCount(&grid_, 0, 0), 4u);
  EXPECT_EQ(GetGridCount(&grid_, 0, 1), 0u);  // no key
  EXPECT_EQ(GetGridCount(&grid_, 1, 1), 0u);  // only the left-out entry
  EXPECT_EQ(grid_.entries[3], nullptr);
  const GridEntry* first = GetGridEntry(&grid_, 0, 0, 0);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->recordCount, 1);
  EXPECT_EQ(first->flag, 7);
  EXPECT_EQ(first->value, 0x1234);
  ASSERT_NE(first->records, nullptr);
  // 16-bit fields swapped, other bytes as stored.
  EXPECT_EQ(first->records[0], 0x11);
  // Bytes 0 and 1 form a 16-bit field stored as 10 11, hence 11 10 here. Byte 2 belongs to no such
  // field and keeps 0x12.
  EXPECT_EQ(first->records[1], 0x10);
  EXPECT_EQ(first->records[2], 0x12);
  EXPECT_EQ(first->records[44], 0x10 + 45);
  EXPECT_EQ(first->records[45], 0x10 + 44);
  EXPECT_EQ(first->records[52], 0x10 + 52);
  EXPECT_EQ(GetGridEntry(&grid_, 0, 0, 1)->records, nullptr);  // no records
  const GridEntry* last = GetGridEntry(&grid_, 0, 0, 3);
  ASSERT_EQ(last->recordCount, 2);
  EXPECT_EQ(last->records[kGridRecordBytes + 1], 0x30);
}

TEST_F(RecordGridTest, GettersAndFindAreBounded) {
  // The three entries sit in cell 1, which is row 0, column 1. Entries 0 and 2 share the value 9,
  // so the search must stop at the first; -3 is stored as 0xFFFD and has to compare as a signed
  // number.
  Load({{1, CellPack(
                {GridEntryBytes(0, 9, {}), GridEntryBytes(1, uint16_t(-3), {}), GridEntryBytes(2, 9, {})})}});
  EXPECT_EQ(GetGridEntry(&grid_, 0, 1, 3), nullptr);  // k equal to the count
  EXPECT_EQ(GetGridEntry(&grid_, 2, 0, 0), nullptr);
  // Row and column each need their own bound. Row 0, column 2 would otherwise work out to cell 2,
  // which is row 1, column 0.
  EXPECT_EQ(GetGridCount(&grid_, 0, 2), 0u);
  const struct {
    int16_t value;
    uint32_t row, column;
    int32_t entry;  // -1: none
  } cases[] = {{9, 0, 1, 0}, {-3, 0, 1, 1}, {4, 0, 1, -1}, {9, 0, 0, -1}, {9, 2, 1, -1}, {9, 0, 2, -1}};
  for (const auto& c : cases) {
    const GridEntry* expected = c.entry < 0 ? nullptr : GetGridEntry(&grid_, 0, 1, uint32_t(c.entry));
    EXPECT_EQ(FindGridEntryById(&grid_, c.value, c.row, c.column), expected) << c.value << " " << c.row;
  }
}

TEST_F(RecordGridTest, ANestedBlobWithoutTheMagicGivesAnEmptyCell) {
  Load({{2, GridEntryBytes(0, 1, {0x01})}});
  // LoadWideRecords takes a blob without the magic as one record; a grid cell ends up empty
  // instead.
  EXPECT_EQ(GetGridCount(&grid_, 1, 0), 0u);
  EXPECT_EQ(grid_.entries[2], nullptr);
}

TEST_F(RecordGridTest, RecordsPastAnEntrysBytesReadZero) {
  std::vector<uint8_t> claimsThree = GridEntryBytes(0, 2, {0x40, 0x41});
  claimsThree[0] = 3;                  // two records are not there
  // With 68-byte records this leaves the header, one whole record and two bytes: 4 + 68 + 2 = 74.
  claimsThree.resize(4 + 70);          // and two bytes of the second are
  std::vector<uint8_t> tiny = {5, 1};  // a header cut short
  Load({{0, CellPack({claimsThree, tiny})}});
  const GridEntry* e = GetGridEntry(&grid_, 0, 0, 0);
  // The claimed count is kept even though the bytes run out, so the array must have room for three
  // records, zero where nothing was stored.
  ASSERT_EQ(e->recordCount, 3);
  EXPECT_EQ(e->records[1], 0x40);
  EXPECT_EQ(e->records[kGridRecordBytes + 1], 0x41);  // the two bytes of the partial record, swapped
  EXPECT_EQ(e->records[kGridRecordBytes + 0], 0x42);
  for (uint32_t i = kGridRecordBytes + 2; i < 3 * kGridRecordBytes; ++i) EXPECT_EQ(e->records[i], 0) << i;
  const GridEntry* cut = GetGridEntry(&grid_, 0, 0, 1);
  EXPECT_EQ(cut->recordCount, 5);
  EXPECT_EQ(cut->value, 0);
  for (uint32_t i = 0; i < 5 * kGridRecordBytes; ++i) ASSERT_EQ(cut->records[i], 0);
}

TEST_F(RecordGridTest, AReloadClearsCellsWhoseKeyIsGone) {
  Load({{0, CellPack({GridEntryBytes(0, 1, {0x01, 0x02})})}, {1, CellPack({GridEntryBytes(0, 2, {})})}});
  EXPECT_EQ(GetGridCount(&grid_, 0, 0), 1u);
  const uint32_t afterFirst = engine_test::HeapFreeBytes(0);
  Load({{1, CellPack({GridEntryBytes(0, 3, {}), GridEntryBytes(0, 4, {})})}});
  // The new pack has no key for cell 0, so the old entries must be dropped there, not left
  // standing.
  EXPECT_EQ(GetGridCount(&grid_, 0, 0), 0u);
  EXPECT_EQ(GetGridEntry(&grid_, 0, 0, 0), nullptr);
  EXPECT_EQ(GetGridCount(&grid_, 0, 1), 2u);
  Load({{0, CellPack({GridEntryBytes(0, 1, {0x01, 0x02})})}, {1, CellPack({GridEntryBytes(0, 2, {})})}});
  // This pack has the same shape as the first, so equal free bytes mean that neither the entry
  // arrays nor the record arrays of earlier loads stayed behind.
  EXPECT_EQ(engine_test::HeapFreeBytes(0), afterFirst);
  const uint8_t junk[] = {'P', 'A', 'C', 'H', 0xFF, 0xFF, 0xFF, 0x7F};
  EXPECT_EQ(LoadRecordGrid(&grid_, junk, sizeof junk), 1);
  for (uint32_t cell = 0; cell < kGridCells; ++cell) EXPECT_EQ(grid_.counts[cell], 0u);
}

TEST(ConvertGridRecordTest, SwapsOnlyTheSixteenBitFields) {
  std::vector<uint8_t> r = LittleGridRecord(0);
  ConvertGridRecord(r.data());
  for (uint32_t i = 0; i < kGridRecordBytes; ++i) {
    uint32_t expected = i;
    for (uint32_t o : kGridRecordHalfOffsets) {
      // With seed 0 a byte's value is its old offset. For the field at 44, offset 44 must now hold
      // 45 and offset 45 must hold 44.
      if (i == o) expected = i + 1;
      if (i == o + 1) expected = o;
    }
    EXPECT_EQ(r[i], expected) << i;
  }
}

}  // namespace
