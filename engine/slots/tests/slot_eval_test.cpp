#include "engine/slots/slot_eval.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <vector>

#include "engine/slots/slot_data_tables.h"
#include "engine/slots/slot_entries.h"
#include "engine/slots/slot_export.h"
#include "engine/slots/slot_pack.h"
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
    for (int i = 0; i < 5; ++i)
      rates[i] = LevelRateRow{{i + 0.5f, i + 0.25f, 0, 0, 0}, 0.0f, 0.0f, 0.0f, 0, 0.0f};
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

// Step C worked by hand on a record set directly, for three pairs of bonus
// tables. The values below assume the game data's factors as they stand:
static_assert(kPairShare == 0.5f && kPercentBias == 100.0f && kModifierScale == 0.01f &&
                  kModifierBase == 1.0f && kStat4Spread == 0.25f,
              "the hand-worked values of StepCByHand assume these factors");

TEST(SlotEvalStepCTest, StepCByHand) {
  // The record, the same in every case:
  //   P = (6 + 2) * 0.5 = 4; Q = fma((50 + 100) * 0.01, 4, 4) = 1.5 * 4 + 4 = 10
  //   A = (100 + 20) + 4 = 124; B = (200 + 30) + 4 = 234
  //   e5.s3 = 234 + 10 = 244; e4.s3 = 10 + 124 = 134; T.s3 = 378
  //   T.s14 = 40 * ((-50 + 100) * 0.01) = 20; T.s16 = 80 * (0.01 * (0 + 100)) = 80
  //   D = (3 + 5) * 0.25 = 2 onto stat 4 of slots 1, 3, 4, 5 (1, 2, 3, 4)
  //   ratio1 = T.s18 / T.s16 = 20 / 80 = 0.25; ratio2 = T.s12 / T.s13 = 30 / 40 = 0.75
  // Level rates: eight rows, row k = (k + 0.5, k + 0.25, k + 0.125, k + 0.0625,
  // k + 0.75); index i reads row max(i - 1, 0) and is limited to 0..7.
  auto fill = [](SlotStatsRecord* r) {
    *r = SlotStatsRecord{};
    SlotStatsEntry* e = r->entries;
    auto f = [&](int entry, int stat, float v) { *SlotStatFloat(&e[entry], stat) = v; };
    auto i = [&](int stat, int32_t v) { *SlotStatInt(&e[kSlotTotalEntry], stat) = v; };
    f(9, 3, 6.0f), f(10, 3, 2.0f), f(1, 15, 50.0f), f(8, 14, 4.0f);
    f(4, 3, 100.0f), f(6, 3, 20.0f), f(5, 3, 200.0f), f(7, 3, 30.0f);
    f(kSlotTotalEntry, 14, 40.0f), f(kSlotTotalEntry, 15, -50.0f);
    f(kSlotTotalEntry, 16, 80.0f), f(kSlotTotalEntry, 17, 0.0f), f(kSlotTotalEntry, 18, 20.0f);
    f(kSlotTotalEntry, 12, 30.0f), f(kSlotTotalEntry, 13, 40.0f), f(kSlotTotalEntry, 1, 10.0f);
    f(9, 4, 3.0f), f(10, 4, 5.0f), f(1, 4, 1.0f), f(3, 4, 2.0f), f(4, 4, 3.0f), f(5, 4, 4.0f);
    i(2, 2), i(5, 1), i(6, 3), i(8, 2), i(9, 4), i(10, 1);
    r->sumA = 3;
    r->sumB = 4;
  };
  LevelRateRow rates[8];
  for (int k = 0; k < 8; ++k)
    rates[k] =
        LevelRateRow{{k + 0.5f, k + 0.25f, k + 0.125f, k + 0.0625f, k + 0.75f}, 0.0f, 0.0f, 0.0f, 0, 0.0f};
  const SlotDataTable<LevelRateRow> rateTable{0, 8, rates};

  struct Expected {
    uint32_t total1Bits;         // T.s1 = 10 * M1
    float total3, side4, side5;  // T.s3, e4.s3, e5.s3, each times M3
    int32_t t2, t5, t6, t8, t9, t10, sumA, sumB;
    float rateSumA, rateSumB, rateSumPair, rateStat2, rateStat8, rateStat9, rateStat10;
    int32_t levelStat5, levelStat8;
  };
  struct Case {
    const char* what;
    std::vector<RatioBonusRowA> a;
    std::vector<RatioBonusRowB> b;
    Expected x;
  };
  const Case cases[] = {
      // A: 0.25 lies on the low bound of row 1 (25 * 0.01 = 0.25 in single
      // precision); M1 = fma(20, 0.01, 1) = 1.2 (0x3F99999A). B: 0.75 lies
      // in no row (0.1 and 0.7 are the highs), so the last row: M1 =
      // fma(10, 0.01, 1.2) = 1.30000007 (0x3FA66667, rounded up), M3 =
      // fma(50, 0.01, 1) = 1.5. T.s1 = 10 * 1.30000007 = 13.000001
      // (0x41500001). T.s3 = 378 * 1.5 = 567, e4 = 201, e5 = 366.
      // Sums 3 + 2 = 5 and 4 + 2 = 6: rows 4 and 5; T.s2 = 3 (row 2),
      // T.s8 = 6 (row 5), T.s9 = 7 (row 6), T.s10 = 3 (row 2), T.s5 = 4.
      {"A on a low bound, B falls back to its last row",
       {{0, 24, 90, 9, 9, 9, 9}, {25, 50, 20, 1, 2, 3, 4}, {51, 100, 70, 7, 7, 7, 7}},
       {{0, 10, 40, 1, 1, 10}, {20, 70, 10, 2, 3, 50}},
       {0x41500001, 567.0f, 201.0f, 366.0f, 3,     4,      5,       6,     7, 3, 5,
        6,          4.5f,   5.5f,   5.0f,   2.25f, 5.125f, 6.0625f, 2.75f, 4, 6}},
      // A: 0.25 lies in no row, so the last: M1 = fma(50, 0.01, 1) = 1.5.
      // B: 0.75 lies on both bounds of row 1 (75 * 0.01 = 0.75), not in row
      // 0 (0.74): M1 = fma(20, 0.01, 1.5) = 1.7 (0x3FD9999A), M3 =
      // fma(-50, 0.01, 1) = 0.5. T.s1 = 17 (10 * 1.70000005 rounds to 17).
      // T.s3 = 189, e4 = 67, e5 = 122. Sums 4 and 5: rows 3 and 4;
      // T.s2 = 3 (row 2), T.s8 = 3 (row 2), T.s9 = 5 (row 4), T.s10 = 2
      // (row 1), T.s5 = 2.
      {"A falls back to its last row, B on both bounds of a row",
       {{0, 10, 30, 0, 0, 0, 0}, {60, 90, 50, 1, 1, 1, 1}},
       {{0, 74, 0, 5, 5, 0}, {75, 75, 20, 1, 1, -50}, {0, 100, 99, 9, 9, 99}},
       {0x41880000, 189.0f, 67.0f, 122.0f, 3,     2,      4,       3,     5, 2, 4,
        5,          3.5f,   4.5f,  4.0f,   2.25f, 2.125f, 4.0625f, 1.75f, 2, 3}},
      // B empty: it adds nothing and M3 stays 1; M1 = 1.2 from A's row 1.
      // T.s1 = 12 (10 * 1.20000005 rounds to 12). T.s9 = 4 (row 3),
      // T.s10 = 1 (row 0).
      {"an empty table B",
       {{0, 24, 90, 9, 9, 9, 9}, {25, 50, 20, 1, 2, 3, 4}},
       {},
       {0x41400000, 378.0f, 134.0f, 244.0f, 3,     4,      5,       6,     4, 1, 5,
        6,          4.5f,   5.5f,   5.0f,   2.25f, 5.125f, 3.0625f, 0.75f, 4, 6}},
  };
  for (const Case& c : cases) {
    const SlotDataTable<RatioBonusRowA> tableA{0, int32_t(c.a.size()), c.a.data()};
    const SlotDataTable<RatioBonusRowB> tableB{0, int32_t(c.b.size()), c.b.data()};
    SlotDataTables data;
    data.ratioBonusA = &tableA;
    data.ratioBonusB = &tableB;
    data.levelRates = &rateTable;
    gSlotDataTables = &data;
    SlotStatsRecord r;
    fill(&r);
    EXPECT_EQ(SlotEvalStepC(nullptr, &r), 1) << c.what;
    gSlotDataTables = nullptr;
    SlotStatsEntry* e = r.entries;
    auto F = [&](int entry, int stat) { return *SlotStatFloat(&e[entry], stat); };
    auto I = [&](int stat) { return *SlotStatInt(&e[kSlotTotalEntry], stat); };
    const Expected& x = c.x;
    EXPECT_EQ(std::bit_cast<uint32_t>(F(kSlotTotalEntry, 1)), x.total1Bits) << c.what;
    EXPECT_EQ(F(kSlotTotalEntry, 3), x.total3) << c.what;
    EXPECT_EQ(F(4, 3), x.side4) << c.what;
    EXPECT_EQ(F(5, 3), x.side5) << c.what;
    EXPECT_EQ(F(6, 3), 0.0f) << c.what;
    EXPECT_EQ(F(7, 3), 0.0f) << c.what;
    EXPECT_EQ(F(kSlotTotalEntry, 14), 20.0f) << c.what;
    EXPECT_EQ(F(kSlotTotalEntry, 16), 80.0f) << c.what;
    EXPECT_EQ(F(1, 4), 3.0f) << c.what;
    EXPECT_EQ(F(3, 4), 4.0f) << c.what;
    EXPECT_EQ(F(4, 4), 5.0f) << c.what;
    EXPECT_EQ(F(5, 4), 6.0f) << c.what;
    EXPECT_EQ(I(2), x.t2) << c.what;
    EXPECT_EQ(I(5), x.t5) << c.what;
    EXPECT_EQ(I(6), x.t6) << c.what;
    EXPECT_EQ(I(8), x.t8) << c.what;
    EXPECT_EQ(I(9), x.t9) << c.what;
    EXPECT_EQ(I(10), x.t10) << c.what;
    EXPECT_EQ(r.sumA, x.sumA) << c.what;
    EXPECT_EQ(r.sumB, x.sumB) << c.what;
    EXPECT_EQ(r.rateSumA, x.rateSumA) << c.what;
    EXPECT_EQ(r.rateSumB, x.rateSumB) << c.what;
    EXPECT_EQ(r.rateSumPair, x.rateSumPair) << c.what;
    EXPECT_EQ(r.rateStat2, x.rateStat2) << c.what;
    EXPECT_EQ(r.rateStat8, x.rateStat8) << c.what;
    EXPECT_EQ(r.rateStat9, x.rateStat9) << c.what;
    EXPECT_EQ(r.rateStat10, x.rateStat10) << c.what;
    EXPECT_EQ(r.levelStat5, x.levelStat5) << c.what;
    EXPECT_EQ(r.levelStat8, x.levelStat8) << c.what;
  }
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
