/*
 * Loads packs of scene parameter tables and checks how the row for the current scene index reaches
 * the view parameter block. A test builds tables in memory, hands them to the loader as one pack,
 * then stores an index in the game statics and applies it. The tables, the statics and the view
 * block pointer are globals, so the fixture sets them up before each test and clears them
 * afterwards. The cases cover index limits, rows that are not there, and a second load on top of a
 * first.
 */
#include "render/services/scene_param_tables.h"

#include <gtest/gtest.h>

#include <bit>
#include <map>
#include <vector>

#include "engine/boot/boot_data.h"
#include "engine/core/tests/test_heaps.h"
#include "engine/game_root.h"
#include "render/views/view_param_block.h"
#include "tools/fixtures/scene_table_writer.h"

namespace {

// Keeps the float's bits, since the table rows are made of raw 32-bit words.
uint32_t FloatBits(float f) { return std::bit_cast<uint32_t>(f); }

// Row r of a table of `words` words: word j = r * 100 + j (as floats for
// the float words), flags 1.
fixtures::SceneTableSpec Table(uint32_t rows, uint32_t words, uint32_t shift = 0) {
  fixtures::SceneTableSpec t;
  t.rowShift = shift;
  for (uint32_t r = 0; r < rows; ++r) {
    std::vector<uint32_t> row;
    // Row 99, word 4 holds 9904, so an expected value names the row and word it came from.
    for (uint32_t j = 0; j < words; ++j) row.push_back(FloatBits(float(r * 100 + j)));
    t.rows.push_back(row);
  }
  return t;
}

class SceneParamTablesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    CreateSceneParamTables();
    ASSERT_NE(gSceneParamTables, nullptr);
    gViewParamBlock = &view_;
    GetGameStatics()->Zero();
  }
  void TearDown() override {
    DestroySceneParamTables();
    gViewParamBlock = nullptr;
    GetGameStatics()->Zero();
  }
  void Load(const std::map<uint16_t, fixtures::SceneTableSpec>& tables) {
    // The pack is freed when this returns, but Apply reads the tables later, so the loader cannot
    // keep pointers into it.
    const std::vector<uint8_t> pack = fixtures::WriteSceneTablePack(tables);
    LoadSceneParamTables(pack.data(), uint32_t(pack.size()));
  }
  void Apply(int32_t index) {
    GetGameStatics()->SetS32(GameStaticsLayout::kSceneIndex, index);
    ApplySceneParameters();
  }
  engine_test::ArenaHeaps heaps_{size_t(8) << 20};
  ViewParamBlock view_;
};

TEST_F(SceneParamTablesTest, IndexNinetyNineAppliesEveryTableAndAHundredNone) {
  fixtures::SceneTableSpec t0 = Table(100, 6), t2 = Table(100, 4), t3 = Table(100, 2), t4 = Table(100, 10);
  // Word 0 of these rows is an integer flag, so the float from Table is replaced by a plain 1.
  for (auto* t : {&t0, &t2, &t3}) t->rows[99][0] = 1;
  t0.rows[99][1] = 2;           // not exactly 1: written as 0
  t0.rows[99][2] = 0xFFFFFFFF;  // -1 too
  // Table 4 is read as signed integers here: word 2 holds 2000 and word 9 holds 9000, which fields
  // 97 and 101 show after scaling.
  for (uint32_t j = 2; j < 10; ++j) t4.rows[99][j] = uint32_t(int32_t(j) * 1000);
  Load({{0, t0}, {1, Table(100, 20)}, {2, t2}, {3, t3}, {4, t4}, {5, Table(100, 3)}});
  // Indices 100 and -1 lie just outside 0 to 99; field 1 stays 0 until a valid index is applied.
  Apply(100);
  EXPECT_EQ(view_.fields[1], 0u);
  Apply(-1);
  EXPECT_EQ(view_.fields[1], 0u);
  Apply(99);
  EXPECT_EQ(view_.F(1), 9900.0f);  // row word 0
  EXPECT_EQ(view_.F(5), 9904.0f * kRowScaleA);
  EXPECT_EQ(view_.F(21), view_.F(5));
  EXPECT_EQ(view_.F(29), kViewFixedA);
  EXPECT_EQ(view_.F(36), boot_data::kUnitLow);
  EXPECT_EQ(view_.fields[39], 1u);
  EXPECT_EQ(view_.fields[40], 0u);
  EXPECT_EQ(view_.fields[41], 0u);
  EXPECT_EQ(view_.F(42), 9903.0f * kRowScaleB);
  EXPECT_EQ(view_.fields[47], 1u);
  EXPECT_EQ(view_.fields[51], 1u);
  EXPECT_EQ(view_.F(52), 9901.0f * kRowScaleB);
  EXPECT_EQ(view_.F(97), 2000.0f * kRowScaleB);
  EXPECT_EQ(view_.F(101), 9000.0f * kFineScale);
}

TEST_F(SceneParamTablesTest, AShortTableIsSkippedAndUnalignedRowsRead) {
  Load({{1, Table(100, 20, 2)}, {0, Table(3, 6)}, {3, Table(3, 2)}});
  view_.SetF(42, 7.0f);
  view_.SetF(52, 7.0f);
  Apply(50);
  EXPECT_EQ(view_.F(1), 5000.0f);  // an unaligned row, read byte by byte
  EXPECT_EQ(view_.F(20), 5019.0f);
  EXPECT_EQ(view_.F(42), 7.0f);  // table 0 has no row 50
  EXPECT_EQ(view_.F(52), 0.0f);  // reset by the device fields' routine all the same
}

TEST_F(SceneParamTablesTest, ALoadKeepsTheTablesItDoesNotCarryAndALyingCountIsSafe) {
  Load({{1, Table(10, 20)}});
  fixtures::SceneTableSpec lying = Table(2, 6);
  // The header claims 1000 rows while the pack holds two.
  lying.rowCountOverride = 1000;
  Load({{0, lying}});
  ASSERT_NE(gSceneParamTables->tables[1], nullptr);
  Apply(5);
  EXPECT_EQ(view_.F(1), 500.0f);
  view_.SetF(42, 3.0f);
  // Row 7 passes the claimed count, so the check has to be made against the table's real size.
  Apply(7);  // row 7 of table 0 is past its bytes: skipped
  EXPECT_EQ(view_.F(42), 3.0f);
  gViewParamBlock = nullptr;
  Apply(5);  // without the view block nothing is written
}

}  // namespace
