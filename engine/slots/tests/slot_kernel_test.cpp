/*
 * Checks which values one in-place call of SlotEvalKernel changes in a SlotStatsRecord and which
 * it leaves alone. Each test writes stats through F and I, runs the kernel and reads the same
 * places back. The record is cleared once per test, so results of earlier cases stay in it while
 * later cases run.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/slots/slot_eval.h"
#include "engine/slots/slot_table.h"
#include "engine/slots/slot_tuning_data.h"

namespace {

class SlotKernelTest : public ::testing::Test {
 protected:
  void SetUp() override { ClearSlotStatsRecords(&r); }
  float& F(int entry, int stat) { return *SlotStatFloat(&r.entries[entry], stat); }
  int32_t& I(int entry, int stat) { return *SlotStatInt(&r.entries[entry], stat); }
  SlotStatsRecord r;
};

// Only upper limits show here: -3 in stat 2 stays -3, while the same value in the total entry is
// raised to 1 in the next test.
TEST_F(SlotKernelTest, EntryUpperLimits) {
  struct IntCase {
    int stat;
    int32_t value, expected;
  } ints[] = {{2, 57, 10},  {2, -3, -3},  {5, 11, 10}, {10, 10, 10}, {11, 5, 4}, {19, 1000000000, 999999900},
              {20, 11, 10}, {21, 51, 50}, {21, 50, 50}};
  for (const IntCase& c : ints) {
    I(6, c.stat) = c.value;
    SlotEvalKernel(&r);
    EXPECT_EQ(I(6, c.stat), c.expected) << c.stat;
  }
  // The limit can depend on the slot as well as the stat: stat 0 stops at kLimitFirstBySlot in
  // slots 1 and 3, but at kLimitFirst in slot 2.
  struct FloatCase {
    int slot, stat;
    float value, expected;
  } floats[] = {
      {1, 0, 5000.0f, kLimitFirstBySlot[1]},
      {3, 0, 5000.0f, kLimitFirstBySlot[3]},
      {2, 0, 5000.0f, kLimitFirst},
      {1, 4, 5000.0f, kLimitFirst},
      {3, 4, 5000.0f, kLimitFourthBySlot[3]},
      {5, 3, 1e9f, kLimitThird},
      {0, 1, 1e9f, kLimitCommon},
      {7, 15, 1e9f, kPercentBias},
      {7, 17, 1e9f, kPercentBias},
      {9, 18, -1e9f, -1e9f},
  };
  for (const FloatCase& c : floats) {
    F(c.slot, c.stat) = c.value;
    SlotEvalKernel(&r);
    EXPECT_EQ(F(c.slot, c.stat), c.expected) << c.slot << " " << c.stat;
  }
}

TEST_F(SlotKernelTest, TotalAndSumRanges) {
  struct IntCase {
    int stat;
    int32_t value, expected;
  } ints[] = {{2, -3, 1}, {2, 0, 1}, {7, -3, 0}, {5, 20, 10}, {11, -1, 0}, {19, -5, 0}, {21, 70, 50}};
  for (const IntCase& c : ints) {
    I(kSlotTotalEntry, c.stat) = c.value;
    SlotEvalKernel(&r);
    EXPECT_EQ(I(kSlotTotalEntry, c.stat), c.expected) << c.stat;
  }
  F(kSlotTotalEntry, 0) = -1.0f;
  F(kSlotTotalEntry, 3) = 1e9f;
  F(kSlotTotalEntry, 15) = -1e9f;
  F(kSlotTotalEntry, 17) = 1e9f;
  r.sumA = 0;
  r.sumB = 12;
  SlotEvalKernel(&r);
  EXPECT_EQ(F(kSlotTotalEntry, 0), 0.0f);
  EXPECT_EQ(F(kSlotTotalEntry, 3), kLimitTotal);
  EXPECT_EQ(F(kSlotTotalEntry, 15), kLimitPairLow);
  EXPECT_EQ(F(kSlotTotalEntry, 17), kPercentBias);
  EXPECT_EQ(r.sumA, 1);
  EXPECT_EQ(r.sumB, 10);
}

TEST_F(SlotKernelTest, NanPassesAndTrailingValuesStay) {
  // NaN fails every ordered comparison, so a clamp must keep the value when its comparison is
  // false; one that picks the limit then would break this.
  F(4, 0) = NAN;
  F(kSlotTotalEntry, 12) = NAN;
  r.rateStat9 = 1e30f;
  r.levelStat5 = -77;
  SlotEvalKernel(&r);
  EXPECT_TRUE(std::isnan(F(4, 0)));
  EXPECT_TRUE(std::isnan(F(kSlotTotalEntry, 12)));
  EXPECT_EQ(r.rateStat9, 1e30f);
  EXPECT_EQ(r.levelStat5, -77);
}

}  // namespace
