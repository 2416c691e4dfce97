// The flag predicates: the bit predicates of each condition word in the
// family's order, the mask predicates on the current assignment row, and
// the value-block accessors.
#include "engine/foundation/flag_predicates.h"

#include <gtest/gtest.h>

namespace {

// A state whose six condition words are set directly.
class FixedWords : public ButtonState {
 public:
  // One word per group, in the order of the predicate family: held, held before, pressed,
  // released, repeated, held past the delay.
  uint32_t words[6] = {};
  uint32_t HeldCodes() const override { return words[0]; }
  uint32_t HeldBeforeCodes() const override { return words[1]; }
  uint32_t PressedCodes() const override { return words[2]; }
  uint32_t ReleasedCodes() const override { return words[3]; }
  uint32_t RepeatCodes() const override { return words[4]; }
  uint32_t HeldPastDelayCodes() const override { return words[5]; }
};

TEST(FlagPredicates, BitPredicatesInFamilyOrder) {
  FixedWords s;
  for (int g = 0; g < 6; ++g) {
    for (uint32_t& w : s.words) w = 0;
    // Only bits 0 and 23 should answer, so for g = 3 just members 72 and 95 return 1. The other
    // five words are zero, which exposes a predicate that reads the wrong word.
    s.words[g] = 0xFF000000u | 1u | (1u << 23);  // bits 24..31 are never tested
    for (int k = 0; k < kFlagBitPredicates; ++k) {
      const int group = k / 24, bit = k % 24;
      const uint32_t want = group == g && (bit == 0 || bit == 23) ? 1 : 0;
      EXPECT_EQ(kFlagPredicateFamily[k](&s), want) << "word " << g << ", member " << k;
    }
  }
  // The loop proves positions, not names. These lines tie names to positions: member 89 is group
  // 3, bit 17, and the mask predicates follow directly after the bit predicates.
  EXPECT_EQ(kFlagPredicateFamily[3 * 24 + 17], &IsLeftStickRightReleased);
  EXPECT_EQ(kFlagPredicateFamily[kFlagBitPredicates], &IsConfirmPressed);
  EXPECT_EQ(kFlagPredicateFamily[kFlagBitPredicates + 4], &IsAnyButtonPressed);
  EXPECT_EQ(kFlagPredicateFamily[kFlagBitPredicates + kFlagMaskPredicates - 1], &WasFourthActionHeld);
  EXPECT_EQ(IsDpadUpHeldPastDelay(nullptr), 0u);
}

TEST(FlagPredicates, MaskPredicatesReadTheCurrentRowOnEveryCall) {
  FixedWords s;
  // Bits 0 to 3 and 16 to 19 do not count as a button for this predicate; bit 4, set next, does.
  s.words[2] = 0x000F000Fu;
  EXPECT_EQ(IsAnyButtonPressed(&s), 0u);
  s.words[2] = 0x10u;
  EXPECT_EQ(IsAnyButtonPressed(&s), 1u);
  // The mapping word is global and outlives the test, so it is put back at the end.
  const uint32_t before = GetMappingWord();
  SetMappingRecord(0, 0x1, 0x2, 0x4, 0x8);
  SetMappingRecord(1, 0x10, 0x20, 0x40, 0x80);
  // 0x4 is the third mask of row 0 and 0x20 the second mask of row 1. Changing the row therefore
  // flips both answers while the state itself stays the same.
  s.words[0] = 0x4;
  s.words[4] = 0x20;
  SetMappingWord(0);
  EXPECT_EQ(IsThirdActionHeld(&s), 1u);
  EXPECT_EQ(IsCancelRepeated(&s), 0u);
  SetMappingWord(1);
  EXPECT_EQ(IsThirdActionHeld(&s), 0u);
  EXPECT_EQ(IsCancelRepeated(&s), 1u);
  // The rows run from 0 to kMappingControllers - 1, so this is the first index past them.
  SetMappingWord(kMappingControllers);  // no such row: nothing matches
  EXPECT_EQ(IsCancelRepeated(&s), 0u);
  SetMappingWord(before);
}

TEST(FlagPredicates, ValueBlockAccessors) {
  ButtonState s;
  s.heldPastDelayBefore = 0x0F;  // flagsD
  s.heldPastDelay = 0x05;        // flagsDMask
  // 0x0F without the bits of 0x05 leaves 0x0A, so bit 0 tests as clear and bit 1 as set.
  EXPECT_EQ(GetFlagsDUnmasked(&s), 0x0Au);
  EXPECT_EQ(TestFlagsDUnmasked(&s, 0x01), 0u);
  EXPECT_EQ(TestFlagsDUnmasked(&s, 0x02), 1u);
  s.buttons = 0x3;
  EXPECT_EQ(GetInvertedFlagsA(&s), ~0x3u);
  EXPECT_EQ(TestFlagsA(&s, 0x2), 1u);
  EXPECT_EQ(TestInvertedFlagsA(&s, 0x2), 0u);
  EXPECT_EQ(TestInvertedFlagsA(&s, 0x4), 1u);
  s.pressed = 0x8;
  EXPECT_EQ(TestFlagsB(&s, 0x8), 1u);
  s.repeatFire = 0x40;
  EXPECT_EQ(GetFlagsC(&s), 0x40u);
  EXPECT_EQ(TestFlagsC(&s, 0x1), 0u);
  SetValueFloat(&s, 31, 0.25f);
  // Only the low 16 bits are kept: 0x12345 reads back as 0x2345.
  SetValueShort(&s, 3, 0x12345u);
  EXPECT_EQ(GetValueFloat(&s, 31), 0.25f);
  EXPECT_EQ(GetValueFloat(&s, 31), 0.25f);  // the same value block
  EXPECT_EQ(GetValueShort(&s, 3), 0x2345u);
  // Indexes past the 32 entries are refused.
  SetValueFloat(&s, 32, 9.0f);
  SetValueShort(&s, -1, 7);
  // A refused index reads as zero, the same as an entry holding zero.
  EXPECT_EQ(GetValueFloat(&s, 32), 0.0f);
  EXPECT_EQ(GetValueShort(&s, 32), 0u);
  SetValueWord(&s, 5);
  EXPECT_EQ(GetValueWord(&s), 5u);
}

}  // namespace
