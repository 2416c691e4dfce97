// The prize table's tier look-up and its draw. The draw is checked against
// a model that draws from its own generator seeded like the engine's.
#include "match/data/prize_table.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "engine/random.h"

namespace {

PrizeTable TwoRowTable() {
  PrizeTable table;
  table.rows.resize(2);
  // The look-up gives a record's tier word less one, so key 30 gives 0 and the word 0 of key 32
  // gives -1. Key 31 stands twice, with the words 3 and 2: the expected tier 2 can only come from
  // the earlier record.
  table.rows[1].tierRecords = {{1, 30}, {3, 31}, {0, 32}, {2, 31}};
  PrizePool& pool = table.rows[1].pools[2];
  pool.drawCount = 3;
  // The weights 5, 0, 3, 7 and 1 add up to 16. Four candidates have a weight, so three draws
  // succeed whatever the seed; the fixed count of 3 in TheSameSeedGivesTheSamePrizes relies on
  // this.
  pool.candidates = {{{1, 10}, 5}, {{2, 11}, 0}, {{0, 2}, 3}, {{10, 40}, 7}, {{-1, 3}, 1}};
  return table;
}

TEST(PrizeTableTest, TierLookUp) {
  const PrizeTable table = TwoRowTable();
  struct Case {
    const char* name;
    const PrizeTable* table;
    uint32_t keyA;
    uint32_t keyB;
    int32_t tier;
  };
  const Case cases[] = {
      {"first record", &table, 1, 30, 0},
      {"the first match wins", &table, 1, 31, 2},
      {"a tier word of 0", &table, 1, 32, -1},
      {"no record", &table, 1, 99, kPrizeDefaultTier},
      {"empty row", &table, 0, 30, kPrizeDefaultTier},
      {"row past the table", &table, 2, 30, kPrizeDefaultTier},
      {"no table", nullptr, 1, 30, kPrizeDefaultTier},
  };
  for (const Case& c : cases) EXPECT_EQ(FindPrizeTier(c.table, c.keyA, c.keyB), c.tier) << c.name;
}

// The model: remaining candidates in a list, one erased per draw.
std::vector<PrizePair> ModelDraw(const PrizePool& pool, uint32_t seed) {
  MersenneTwister mt;
  SeedGenerator(&mt, seed);
  std::vector<PrizeCandidate> left = pool.candidates;
  std::vector<PrizePair> result;
  for (int32_t d = 0; d < std::min(pool.drawCount, 3); ++d) {
    uint32_t total = 0;
    // The total is summed again for each draw because the erased candidate's weight has gone: once
    // the candidate of weight 7 is taken, the next draw is modulo 9 instead of 16.
    for (const PrizeCandidate& c : left) total += c.weight;
    if (total == 0) break;
    uint32_t r = DrawGenerator(&mt) % total;
    // The walk takes each weight off r until r falls inside one. With all five candidates left and
    // r = 6, the 5 leaves 1, the weight 0 is passed, and 1 is below 3, so {0, 2} is drawn. As r is
    // below the total, the walk stops before the end of the list.
    auto it = left.begin();
    while (r >= it->weight) r -= (it++)->weight;
    result.push_back(it->prize);
    left.erase(it);
  }
  return result;
}

TEST(PrizeTableTest, SeededDrawsFollowTheModel) {
  const PrizeTable table = TwoRowTable();
  for (uint32_t seed : {1u, 7u, 12345u, 0xDEADBEEFu, 42u, 99u}) {
    // Each pass is reset and seeded anew because ModelDraw starts a new generator for each seed; a
    // draw left over from the pass before would put the two sequences out of step.
    ResetRandomForTests();
    SeedRandom(seed);
    PrizePair out[kPrizeDrawMax] = {};
    const int32_t n = PickPrizes(&table, 1, 2, out);
    const std::vector<PrizePair> expected = ModelDraw(table.rows[1].pools[2], seed);
    ASSERT_EQ(n, int32_t(expected.size())) << seed;
    std::set<std::pair<int16_t, int16_t>> seen;
    for (int32_t k = 0; k < n; ++k) {
      EXPECT_EQ(out[k].kind, expected[k].kind) << seed << " " << k;
      EXPECT_EQ(out[k].id, expected[k].id) << seed << " " << k;
      EXPECT_NE(out[k].id, 11) << "a weight of 0 is never drawn";
      seen.insert({out[k].kind, out[k].id});
    }
    EXPECT_EQ(seen.size(), size_t(n)) << "no prize twice in one draw";
  }
  ResetRandomForTests();
}

TEST(PrizeTableTest, TheSameSeedGivesTheSamePrizes) {
  const PrizeTable table = TwoRowTable();
  PrizePair first[kPrizeDrawMax] = {};
  PrizePair second[kPrizeDrawMax] = {};
  ResetRandomForTests();
  SeedRandom(2024);
  const int32_t a = PickPrizes(&table, 1, 2, first);
  ResetRandomForTests();
  SeedRandom(2024);
  const int32_t b = PickPrizes(&table, 1, 2, second);
  ASSERT_EQ(a, 3);
  ASSERT_EQ(b, 3);
  for (int32_t k = 0; k < a; ++k) {
    EXPECT_EQ(first[k].kind, second[k].kind);
    EXPECT_EQ(first[k].id, second[k].id);
  }
  ResetRandomForTests();
}

TEST(PrizeTableTest, DrawsStopAtTheirLimits) {
  PrizeTable table = TwoRowTable();
  // The cases share this one pool of row 1, so each must set both the draw count and the
  // candidates before it draws.
  PrizePool& pool = table.rows[1].pools[0];
  struct Case {
    const char* name;
    int32_t drawCount;
    std::vector<PrizeCandidate> candidates;
    uint32_t keyA;
    int32_t tier;
    int32_t n;
  };
  // In the first case the only weighted candidate is gone after one draw, which leaves a total of
  // 0 and ends the drawing at 1. In the second, four candidates could fill four of the nine draws,
  // but the limit of three holds.
  const std::vector<Case> cases = {
      {"fewer weighted candidates than draws", 3, {{{1, 1}, 2}, {{2, 2}, 0}}, 1, 0, 1},
      {"draw count above three", 9, {{{1, 1}, 1}, {{1, 2}, 1}, {{1, 3}, 1}, {{1, 4}, 1}}, 1, 0, 3},
      {"negative draw count", -2, {{{1, 1}, 1}}, 1, 0, 0},
      {"no weight", 2, {{{1, 1}, 0}}, 1, 0, 0},
      {"empty pool", 2, {}, 1, 0, 0},
      {"tier -1", 1, {{{1, 1}, 1}}, 1, -1, 0},
      {"tier 5", 1, {{{1, 1}, 1}}, 1, 5, 0},
      {"row past the table", 1, {{{1, 1}, 1}}, 7, 0, 0},
  };
  for (const Case& c : cases) {
    pool.drawCount = c.drawCount;
    pool.candidates = c.candidates;
    ResetRandomForTests();
    SeedRandom(5);
    PrizePair out[kPrizeDrawMax] = {};
    EXPECT_EQ(PickPrizes(&table, c.keyA, c.tier, out), c.n) << c.name;
  }
  PrizePair out[kPrizeDrawMax] = {};
  EXPECT_EQ(PickPrizes(nullptr, 1, 0, out), 0);
  ResetRandomForTests();
}

TEST(PrizeTableTest, ASingleWeightedCandidateIsAlwaysDrawnFirst) {
  PrizeTable table = TwoRowTable();
  // The candidate of weight 0 stands in front, so taking the head of the list would fail here. The
  // total is 9, and each remainder from 0 to 8 falls to {5, 77}.
  table.rows[0].pools[3] = PrizePool{1, {{{0, 4}, 0}, {{5, 77}, 9}}};
  for (uint32_t seed = 1; seed < 20; ++seed) {
    ResetRandomForTests();
    SeedRandom(seed);
    PrizePair out[kPrizeDrawMax] = {};
    ASSERT_EQ(PickPrizes(&table, 0, 3, out), 1);
    EXPECT_EQ(out[0].kind, 5);
    EXPECT_EQ(out[0].id, 77);
  }
  ResetRandomForTests();
}

}  // namespace
