#include "engine/slots/slot_eval.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "engine/slots/slot_data_tables.h"
#include "engine/slots/slot_export.h"
#include "engine/slots/slot_pack.h"
#include "engine/slots/slot_entries.h"
#include "engine/slots/slot_table.h"
#include "engine/slots/tests/slot_test_support.h"

namespace {

using fixtures::SlotCellSpec;
using fixtures::SlotItemSpec;
using slot_test::ItemId;

// The synthetic slot data: two items per slot of row 0; item k of slot s
// has field 0 = 10 s + k and fixed values elsewhere (see the expectations).
std::vector<uint8_t> SyntheticPack() {
  std::vector<SlotCellSpec> cells;
  for (int s = 1; s <= 10; ++s) {
    SlotCellSpec cell{0, s, {}};
    for (int k = 0; k < 2; ++k) {
      SlotItemSpec it;
      it.fields[0] = 10 * s + k;
      it.fields[2] = 4;
      it.fields[3] = 100;
      it.fields[4] = 20;
      it.fields[6] = s == 4 ? 3 : s == 6 ? 1 : s == 5 ? 2 : 0;
      it.fields[12] = 5;
      it.fields[17] = 7;
      it.fields[19] = 1000;
      it.fields[21] = 60;
      cell.items.push_back(it);
    }
    cells.push_back(cell);
  }
  return fixtures::WriteSlotPack(cells, kSlotPackKeyStride);
}

class SlotEvalTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::vector<uint8_t> pack = SyntheticPack();
    AppendSlotTablePack(&table, pack.data(), uint32_t(pack.size()));
    for (int s = 0; s < 11; ++s) selection.ids[s] = s == 0 ? -1 : ItemId(0, s, 1);
    for (int k = 0; k < 11; ++k) record.entries[k] = {0, uint16_t(k), 0, 10, 0};

    modifier.threshold = 100;
    modifier.values[5] = 50.0f;    // F = 1.5
    modifier.values[9] = 100.0f;   // F = 2.0
    modifier.values[13] = -50.0f;  // F = 0.5
    modifier.values[15] = 3.7f;    // + 3
    modifiers = {0, 1, &modifier};
    bonusA[0] = {0, 100000, 10, 1, 2, 0, 0};
    bonusTableA = {0, 1, bonusA};
    for (int i = 0; i < 5; ++i) rates[i] = {{i + 0.5f, i + 0.25f, 0, 0, 0}, {}};
    rateTable = {0, 5, rates};
    data.levelModifiers = &modifiers;
    data.ratioBonusA = &bonusTableA;
    data.levelRates = &rateTable;
  }
  void TearDown() override { gSlotDataTables = nullptr; }

  float F(int entry, int stat) { return *SlotStatFloat(&stats.entries[entry], stat); }
  int32_t I(int entry, int stat) { return *SlotStatInt(&stats.entries[entry], stat); }

  slot_test::TestHeaps heaps;
  slot_test::TestCatalogue catalogue{2};
  SlotTable table;
  SlotStatsRecord stats;
  SlotSelection selection;
  SlotEntryRecord record;
  LevelModifierRecord modifier{};
  SlotDataTable<LevelModifierRecord> modifiers{};
  RatioBonusRowA bonusA[1];
  SlotDataTable<RatioBonusRowA> bonusTableA{};
  LevelRateRow rates[5];
  SlotDataTable<LevelRateRow> rateTable{};
  SlotDataTables data;
};

TEST_F(SlotEvalTest, StepACopiesFieldsBySlotTable) {
  std::memset(&stats, 0x55, sizeof stats);
  EXPECT_EQ(SlotEvalStepA(&table, &stats, &selection), 1);
  EXPECT_EQ(F(1, 0), 11.0f);
  EXPECT_EQ(F(2, 0), 0.0f);  // slot 2 takes no stat 0
  EXPECT_EQ(F(10, 0), 101.0f);
  EXPECT_EQ(F(kSlotTotalEntry, 0), 11.0f + 31.0f + 41.0f + 51.0f + 101.0f);
  EXPECT_EQ(F(8, 17), 7.0f);  // only slot 8 takes stat 17
  EXPECT_EQ(F(1, 17), 0.0f);
  EXPECT_EQ(F(8, 12), 0.0f);  // slot 8 never takes stat 12
  EXPECT_EQ(F(9, 12), 5.0f);
  EXPECT_EQ(F(kSlotTotalEntry, 12), 45.0f);
  EXPECT_EQ(I(10, 21), 50);  // 60 clamped per entry
  EXPECT_EQ(I(9, 21), 0);
  EXPECT_EQ(I(kSlotTotalEntry, 21), 50);
  EXPECT_EQ(I(kSlotTotalEntry, 2), 10);  // 16 clamped
  EXPECT_EQ(F(kSlotTotalEntry, 3), 700.0f);
  EXPECT_EQ(I(5, 19), 1000);
  EXPECT_EQ(I(kSlotTotalEntry, 19), 10000);
  // Side sums: slots 4 and 6 against 5 and 7; the total is their mean.
  EXPECT_EQ(stats.sumA, 4);
  EXPECT_EQ(stats.sumB, 2);
  EXPECT_EQ(I(kSlotTotalEntry, 6), 3);
  // Entry 0 is never filled.
  EXPECT_EQ(F(0, 0), 0.0f);
}

TEST_F(SlotEvalTest, StepAWithoutSelectionTakesFirstRecords) {
  for (int32_t& id : selection.ids) id = -1;
  SlotEvalStepA(&table, &stats, &selection);
  EXPECT_EQ(F(1, 0), 10.0f);
  EXPECT_EQ(F(10, 0), 100.0f);
}

TEST_F(SlotEvalTest, StepBAppliesLevelModifiers) {
  gSlotDataTables = &data;
  SlotEvalStepA(&table, &stats, &selection);
  EXPECT_EQ(SlotEvalStepB(&table, &stats, &record, 0), 1);
  EXPECT_EQ(F(1, 0), 16.5f);
  EXPECT_EQ(F(4, 0), 82.0f);
  EXPECT_EQ(F(5, 0), 102.0f);
  EXPECT_EQ(F(4, 4), 20.0f);  // word 10 is 0: factor 1
  EXPECT_EQ(F(6, 3), 50.0f);
  EXPECT_EQ(F(7, 3), 50.0f);
  EXPECT_EQ(I(7, 5), 3);
  EXPECT_EQ(F(kSlotTotalEntry, 0), 16.5f + 31.0f + 82.0f + 102.0f + 101.0f);
  EXPECT_EQ(I(kSlotTotalEntry, 5), 3);
}

TEST_F(SlotEvalTest, StepBInvalidCategoryAndNullRecord) {
  gSlotDataTables = &data;
  SlotEvalStepA(&table, &stats, &selection);
  SlotStatsRecord afterA = stats;
  EXPECT_EQ(SlotEvalStepB(&table, &stats, nullptr, 0), 1);
  EXPECT_EQ(std::memcmp(&stats, &afterA, sizeof stats), 0);
  EXPECT_EQ(SlotEvalStepB(&table, &stats, &record, 7), 1);
  EXPECT_EQ(F(1, 0), 11.0f);  // no modifier
  EXPECT_EQ(F(kSlotTotalEntry, 0), afterA.entries[kSlotTotalEntry].floatsA[0]);
}

TEST_F(SlotEvalTest, StepCMergesPairsAndLooksUpRates) {
  gSlotDataTables = &data;
  SlotEvalStepA(&table, &stats, &selection);
  SlotEvalStepB(&table, &stats, &record, 0);
  float e4 = F(4, 3), e5 = F(5, 3), e6 = F(6, 3), e7 = F(7, 3), e9 = F(9, 3), e10 = F(10, 3);
  float t1 = F(kSlotTotalEntry, 1);
  EXPECT_EQ(SlotEvalStepC(&table, &stats), 1);
  float p = (e9 + e10) * kPairShare;
  float q = std::fma((F(1, 15) + kPercentBias) * kModifierScale, F(8, 14), F(8, 14));
  EXPECT_EQ(F(6, 3), 0.0f);
  EXPECT_EQ(F(7, 3), 0.0f);
  EXPECT_EQ(F(4, 3), q + ((e4 + e6) + p));
  EXPECT_EQ(F(5, 3), ((e5 + e7) + p) + q);
  EXPECT_EQ(F(kSlotTotalEntry, 3), F(5, 3) + F(4, 3));
  // Bonus row A: multiplier 10 percent, stat 6 +2 on both side sums.
  EXPECT_EQ(F(kSlotTotalEntry, 1), t1 * std::fma(10.0f, kModifierScale, kModifierBase));
  EXPECT_EQ(stats.sumA, 6);
  EXPECT_EQ(stats.sumB, 4);
  // Rates: 5 rows, indexes limited to 0..4; row(i) is rates[max(i - 1, 0)].
  EXPECT_EQ(stats.rateSumA, 3.5f);
  EXPECT_EQ(stats.rateSumB, 3.5f);
  EXPECT_EQ(stats.rateSumPair, 3.5f);
  EXPECT_EQ(stats.levelStat8, I(kSlotTotalEntry, 8) > 4 ? 4 : I(kSlotTotalEntry, 8));
}

TEST_F(SlotEvalTest, RunSlotEvaluationNeedsTheGameData) {
  EXPECT_EQ(RunSlotEvaluation(&table, &stats, &selection, &record, 0), 0);
  EXPECT_EQ(F(6, 3), 0.0f);  // step C still merged the pairs
  EXPECT_EQ(stats.rateSumA, 0.0f);
  gSlotDataTables = &data;
  EXPECT_EQ(RunSlotEvaluation(&table, &stats, &selection, &record, 0), 1);
  EXPECT_EQ(RunSlotEvaluationAB(&table, &stats, &selection, &record, 0), 1);
  EXPECT_EQ(F(6, 3), 50.0f);  // A and B only
  EXPECT_EQ(RunSlotEvaluationAC(&table, &stats, &selection), 1);
  EXPECT_EQ(F(1, 0), 11.0f);  // no level modifiers
}

TEST_F(SlotEvalTest, ExportWritesRowsAndDerivedValues) {
  gSlotDataTables = &data;
  SlotExportRow rows[10];
  float sumA = -1, pair = -1;
  int32_t level8 = -1;
  SlotEvalOutputs out{rows, &sumA, nullptr, &pair, nullptr, nullptr, nullptr, nullptr, nullptr, &level8};
  EXPECT_EQ(ExportSlotEvaluation(&table, &out, &selection, &record, 0), 1);
  SlotStatsRecord ref;
  ClearSlotStatsRecords(&ref);
  RunSlotEvaluation(&table, &ref, &selection, &record, 0);
  EXPECT_EQ(sumA, ref.rateSumA);
  EXPECT_EQ(pair, ref.rateSumPair);
  EXPECT_EQ(level8, ref.levelStat8);
  for (int s = 1; s <= 10; ++s) {
    EXPECT_EQ(rows[s - 1].words[0], rows[s - 1].words[1]);
    float stat0;
    std::memcpy(&stat0, &rows[s - 1].words[0], 4);
    EXPECT_EQ(stat0, ref.entries[s].floatsA[0]);
    EXPECT_EQ(int32_t(rows[s - 1].words[3]), *SlotStatInt(&ref.entries[s], 2));
  }
  // Without the game data the rows are written and the derived values cleared.
  gSlotDataTables = nullptr;
  ExportSlotEvaluation(&table, &out, &selection, &record, 0);
  EXPECT_EQ(sumA, 0.0f);
  EXPECT_EQ(level8, 0);
}

TEST(SlotRatingTest, DeriveSlotStatsValues) {
  SlotStatsRecord r;
  ClearSlotStatsRecords(&r);
  SlotElement elements[2] = {{{0, 0, 1000, 0, 0, 0}}, {{0, 0, 0, 0, 0, 0}}};
  SlotDataTable<SlotElement> elementTable{0, 2, elements};
  SlotDataTables data;
  data.elementTable = &elementTable;
  gSlotDataTables = &data;
  // total = 1000: 0.01 * (0.1 * 1000)^2 = 100, rounded half away from zero.
  EXPECT_EQ(DeriveSlotStatsValues(&r), 100);
  r.entries[10].countsB[2] = 1;
  EXPECT_EQ(DeriveSlotStatsValues(&r), 0);
  r.entries[kSlotTotalEntry].floatsA[0] = 1e6f;
  EXPECT_EQ(DeriveSlotStatsValues(&r), 9999);
  r.entries[kSlotTotalEntry].floatsA[0] = NAN;
  EXPECT_EQ(DeriveSlotStatsValues(&r), 0);
  // An element index outside the table counts no base.
  r.entries[kSlotTotalEntry].floatsA[0] = 0.0f;
  r.entries[10].countsB[2] = 5000;
  EXPECT_EQ(DeriveSlotStatsValues(&r), 0);
  gSlotDataTables = nullptr;
}

}  // namespace
