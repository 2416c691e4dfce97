/*
 * Writes small stage light packs and name tables with the fixture writers, loads them and checks
 * what the lookups give. The light tests share one global table: Load builds it, ApplyStageLight
 * picks a record by key, keeps its values in the table and may pass them on to a live
 * OffscreenViewPass, and TearDown destroys it. That last step matters because a load does nothing
 * while a table exists. The name table test works on a table of its own.
 */
#include "render/services/stage_tables.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/tests/test_heaps.h"
#include "render/services/offscreen_view_pass.h"
#include "render/services/services_data.h"
#include "tools/fixtures/stage_table_writer.h"

namespace {

class StageTablesTest : public ::testing::Test {
 protected:
  void TearDown() override { DestroyStageLightTable(); }
  void Load(const std::vector<fixtures::StageLightSpec>& records,
            std::optional<int32_t> count = std::nullopt) {
    // A given count is written in place of the real number of records, so a test can announce
    // fewer than it stores. The pack dies with this call, yet the tests read the table afterwards.
    const std::vector<uint8_t> pack =
        fixtures::WriteStageLightPack(fixtures::WriteStageLightMarkup(records, count));
    LoadStageLightTable(pack.data(), uint32_t(pack.size()));
  }
  engine_test::ArenaHeaps heaps_{size_t(8) << 20, 1, 2048};
};

TEST_F(StageTablesTest, TheFirstRecordOfAKeyIsAppliedToTheService) {
  // The fields are key, apply, follow, two angles and level. Key 7 stands in records 0 and 1, so
  // index 0 after the lookup shows that the first one wins.
  Load({{7, 1, 0, 1000, 2000, 500}, {7, 1, 1, 9, 9, 9}, {8, 0, 1, 300, 400, 100}});
  StageLightTable* t = gStageLightTable;
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->loaded.load(), 1);
  ASSERT_EQ(t->count, 3);
  OffscreenViewPass service;
  service.optionFlags = 3;
  ApplyStageLight(t, 7);
  EXPECT_EQ(t->currentIndex, 0);
  EXPECT_EQ(t->lookupWord, 0);
  EXPECT_EQ(service.lightAngles[0], 1000.0f * kStageAngleScale);
  EXPECT_EQ(service.lightAngles[1], 2000.0f * kStageAngleScale);
  EXPECT_EQ(service.passThreadValue, 500.0f * kStageLevelScale);
  EXPECT_EQ(service.optionFlags, 2u);  // follow 0 clears bit 0 only
  EXPECT_EQ(service.externalMode, 0u);
  service.lightAngles[0] = 5.0f;
  ApplyStageLight(t, 8);  // applyToService 0: the table's values only
  EXPECT_EQ(t->angleA, 300.0f * kStageAngleScale);
  EXPECT_EQ(service.lightAngles[0], 5.0f);
  ApplyStageLight(t, 99);         // no such key
  EXPECT_EQ(t->currentIndex, 2);  // still the record of key 8
  // A second load while the table exists changes nothing.
  Load({});
  EXPECT_EQ(gStageLightTable->count, 3);
}

TEST_F(StageTablesTest, ARecordWithoutTheApplyFieldAndRecordsPastTheCount) {
  Load({{5, std::nullopt, 1, 10, 20, 30}, {6, 1, 1, 1, 1, 1}}, 1);
  StageLightTable* t = gStageLightTable;
  EXPECT_EQ(t->count, 1);
  EXPECT_EQ(FindStageLightRecord(t, 6), -1);  // past the announced count: ignored
  OffscreenViewPass service;
  ApplyStageLight(t, 5);
  EXPECT_EQ(t->angleB, 20.0f * kStageAngleScale);
  EXPECT_NE(service.lightAngles[1], 20.0f * kStageAngleScale);
}

// The loaded flag is 1 even with no records, so it tells that a load has finished and not that it
// found anything.
TEST_F(StageTablesTest, AMissingEntryGivesAnEmptyLoadedTable) {
  const std::vector<uint8_t> pack = fixtures::WriteStageLightPack({});
  LoadStageLightTable(pack.data(), 4);  // not even a pack: one empty entry
  ASSERT_NE(gStageLightTable, nullptr);
  EXPECT_EQ(gStageLightTable->loaded.load(), 1);
  EXPECT_EQ(gStageLightTable->count, 0);
  EXPECT_EQ(FindStageLightRecord(gStageLightTable, 0), -1);
  DestroyStageLightTable();
  DestroyStageLightTable();  // no table: only clears
  EXPECT_EQ(gStageLightTable, nullptr);
}

TEST_F(StageTablesTest, NameTablesCutLongNamesAndKeepLowBytes) {
  const std::string longName(40, 'n');
  const std::vector<uint8_t> markup = fixtures::WriteNameTableMarkup({{"ring", 300}, {longName, 7}});
  NameTable table;
  ConstructNameTable(&table, markup.data(), uint32_t(markup.size()));
  ASSERT_EQ(table.count, 2);
  EXPECT_STREQ(table.records[0].name, "ring");
  EXPECT_EQ(table.records[0].value, 44);  // 300 in eight bits
  EXPECT_EQ(std::string(table.records[1].name), longName.substr(0, 30));
  // The same variable is constructed again below, so its records are given back first.
  DestroyNameTable(&table);
  const std::vector<uint8_t> negative = fixtures::WriteNameTableMarkup({{"a", 1}}, -3);
  ConstructNameTable(&table, negative.data(), uint32_t(negative.size()));
  EXPECT_EQ(table.count, 0);
  EXPECT_EQ(table.records, nullptr);
}

}  // namespace
