#include "engine/foundation/button_state.h"

#include <gtest/gtest.h>

TEST(ButtonState, PressRepeatAndRelease) {
  ButtonRepeatParams params{3, 2, 1, 100};
  ButtonState s;
  s.parameters = &params;
  s.Update(1);
  EXPECT_EQ(s.pressed, 1u);
  EXPECT_EQ(s.repeatFire, 1u);
  // Quiet until elapsed passes the initial delay.
  s.Update(1);
  EXPECT_EQ(s.repeatFire, 0u);
  s.Update(1);
  EXPECT_EQ(s.repeatFire, 0u);
  s.Update(1);  // elapsed 4 > 3: first repeat
  EXPECT_EQ(s.repeatFire, 1u);
  EXPECT_EQ(s.heldPastDelay, 1u);
  s.Update(1);
  s.Update(1);
  EXPECT_EQ(s.repeatFire, 0u);
  s.Update(1);  // after the repeat interval
  EXPECT_EQ(s.repeatFire, 1u);
  s.Update(0);
  EXPECT_EQ(s.released, 1u);
  EXPECT_EQ(s.counters[0][0], 0);
  EXPECT_EQ(s.counters[0][1], 0);
  EXPECT_EQ(s.counters[0][2], 0);
}

TEST(ButtonState, ZeroThresholdSwitchesToFastAtOnce) {
  ButtonRepeatParams params{1, 5, 1, 0};
  ButtonState s;
  s.parameters = &params;
  s.Update(0x80000000u);
  s.Update(0x80000000u);  // elapsed 2 > 1: repeat with the fast interval
  EXPECT_EQ(s.repeatFire, 0x80000000u);
  EXPECT_EQ(s.counters[31][0], 1);
  EXPECT_EQ(s.counters[31][2], 0);
  uint16_t frozen = s.counters[31][1];
  s.Update(0x80000000u);
  EXPECT_EQ(s.counters[31][1], frozen);
}

TEST(ButtonState, ParamBlockClearAndMappings) {
  InputParamBlock block;
  InitIoParamBlock(&block);
  EXPECT_EQ(block.count, 1u);
  EXPECT_EQ(block.values[0], 4608);
  EXPECT_EQ(block.values[3], 0);
  ButtonState* s = CreateButtonState();
  ASSERT_NE(s, nullptr);
  s->buffer1[5] = 9;
  ButtonStateClear(s);
  EXPECT_EQ(s->buffer1[5], 0);
  ButtonStateDelete(s, 1);
  SetMappingRecord(1, 5, 6, 7, 8);
  uint32_t record[kMappingWords];
  CopyMappingRecord(1, record);
  EXPECT_EQ(record[0], 5u);
  EXPECT_EQ(record[4], 256u);
  EXPECT_EQ(record[11], 2048u);
  SetMappingRecord(9, 1, 1, 1, 1);  // no such controller: ignored
  EXPECT_EQ(GetMappingWord(), 0u);
}
