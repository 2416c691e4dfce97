/*
 * Checks how a packed input word becomes a direction and button state. The upper half holds a
 * direction code, which DirectionCodeToSector maps to sectors 1 to 8 or 0 for none; the lower half
 * holds the buttons.
 */
#include "engine/foundation/input_value.h"

#include <gtest/gtest.h>

namespace {

TEST(InputValueTest, DirectionCodes) {
  // Hand-computed: a code's range picks the shift, the limit must be low enough.
  struct Case {
    uint32_t code, limit, sector;
  } cases[] = {
      {0, 0, 0},  {7, 0, 0},  {8, 1, 1},  {15, 1, 8}, {15, 2, 0},  {16, 2, 1},  {24, 2, 5},  {16, 3, 0},
      {32, 3, 1}, {40, 3, 3}, {64, 4, 1}, {80, 4, 3}, {128, 5, 1}, {200, 5, 6}, {255, 5, 1}, {255, 6, 0},
  };
  // Results round to the nearest sector and wrap: 200 is 72 past 128, and 72 / 16 = 4.5 rounds to
  // 5, giving sector 6, while 255 rounds up to 8 steps and returns to sector 1.
  for (const Case& c : cases)
    EXPECT_EQ(DirectionCodeToSector(c.code, c.limit), c.sector) << c.code << " " << c.limit;
}

TEST(InputValueTest, ApplyValue) {
  InputStateOwner owner{1};
  ActorInputState s{};
  s.owner = &owner;
  s.buttonMask = 0x00F0;
  ApplyInterpreterValue(&s, (9u << 16) | 0x1234);
  EXPECT_EQ(s.inputWord, (9u << 16) | 0x1234);
  // Code 9 is sector 2, stored from zero as 1; no direction becomes -1.
  EXPECT_EQ(s.sectorIndex, 1);
  EXPECT_EQ(s.resolvedSector, 1);
  EXPECT_EQ(s.buttons, 0x1234);
  // Mask bits are removed, not kept: 0x1234 without 0x00F0 is 0x1204.
  EXPECT_EQ(s.maskedButtons, 0x1204);
  ApplyInterpreterValue(&s, (3u << 16) | 1);  // a code below 8: no direction
  EXPECT_EQ(s.sectorIndex, -1);
  EXPECT_EQ(s.resolvedSector, -1);
  s.buttonMask = 0xFFFF;
  ApplyInterpreterValue(&s, 0xFFFF);
  EXPECT_EQ(s.maskedButtons, 0);
  EXPECT_EQ(s.buttons, 0xFFFF);
}

TEST(InputValueTest, RolesThatIgnoreInput) {
  for (int32_t role : {4, 5, 6, 10}) {
    InputStateOwner owner{role};
    ActorInputState s{};
    s.owner = &owner;
    ApplyInterpreterValue(&s, (9u << 16) | 0xFFFF);
    EXPECT_EQ(s.inputWord, 0u);
    EXPECT_EQ(s.buttons, 0);
    EXPECT_EQ(s.maskedButtons, 0);
    EXPECT_EQ(s.sectorIndex, -1);
    EXPECT_EQ(s.resolvedSector, -1);
  }
}

}  // namespace
