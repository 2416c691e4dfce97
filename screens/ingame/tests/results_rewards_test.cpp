/*
 * Checks the points balance clamp and the level row arithmetic directly, with no screen and no
 * record store. Each case gives the state before, the amount and the state expected after.
 */
#include "screens/ingame/results_rewards.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

TEST(ResultsRewards, PointsBalanceIsClampedAfterA64BitSum) {
  struct Case {
    int32_t old;
    int32_t delta;
    int32_t balance;
  };
  // 999999800 + 500 stops at the maximum and 100 - 500 at zero. The maximum plus the largest int32
  // would overflow a 32-bit sum.
  const Case cases[] = {{999999800, 500, kPointsBalanceMax},
                        {100, -500, 0},
                        {100, 250, 350},
                        {kPointsBalanceMax, std::numeric_limits<int32_t>::max(), kPointsBalanceMax},
                        {0, std::numeric_limits<int32_t>::min(), 0},
                        {5, 0, 5}};
  for (const Case& c : cases)
    EXPECT_EQ(ClampedPointsBalance(c.old, c.delta), c.balance) << c.old << " " << c.delta;
}

TEST(ResultsRewards, LevelRowsRiseByThousandsAndFillAtTheTop) {
  struct Case {
    LevelRow before;
    int32_t amount;
    LevelRow after;
  };
  // 800 + 2300 = 3100, so three levels up with 100 left. From level 98, 450 more reaches 99, where
  // the points become 999 instead of 250.
  const Case cases[] = {
      {{800, 5}, 450, {250, 6}},   {{800, 5}, 2300, {100, 8}},
      {{800, 98}, 450, {999, 99}}, {{10, 99}, 2000, {999, 99}},
      {{10, 99}, 0, {10, 99}},     {{10, 99}, -5, {10, 99}},
      {{500, 5}, -100, {500, 5}},  {{0, 1}, 999, {999, 1}},
      {{0, 1}, 1000, {0, 2}},      {{900, 50}, std::numeric_limits<int32_t>::max(), {999, 99}},
  };
  for (const Case& c : cases) {
    LevelRow rows[kLevelRowCount] = {};
    rows[2] = c.before;
    AddLevelPoints(rows, 2, c.amount);
    EXPECT_EQ(rows[2].points, c.after.points) << c.before.points << "/" << c.before.level << " +" << c.amount;
    EXPECT_EQ(rows[2].level, c.after.level) << c.before.points << "/" << c.before.level << " +" << c.amount;
    EXPECT_EQ(rows[1].level, 0);  // other rows untouched
  }
  LevelRow rows[kLevelRowCount] = {{1, 1}, {1, 1}, {1, 1}, {1, 1}, {1, 1}};
  // Row indexes 5 and -1 lie just outside the five rows and must write nothing.
  AddLevelPoints(rows, 5, 100);
  AddLevelPoints(rows, -1, 100);
  for (const LevelRow& row : rows) EXPECT_EQ(row.points, 1);
}

}  // namespace
