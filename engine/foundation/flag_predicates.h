// The flag predicates: a generated family of 175 members that function
// tables of the game data list, each one separately addressable and taking
// the button state (the input device entry) first. 144 bit predicates
// (TestFlagWord{g}Bit{b}: bit b of condition word g), 17 mask predicates
// against the current row of the button assignment table, and 14 accessors
// of the value block: `flagsA` = `buttons`, `flagsB` = `pressed`,
// `floatValues`, `shortValues`, `flagsC` = `repeatFire`, `flagsDMask` =
// `heldPastDelay`, `flagsD` = `heldPastDelayBefore`, `valueWord` =
// `status`. A null state answers 0; an index outside 0..31 reads 0 and
// writes nothing.
#pragma once

#include <cstdint>

#include "engine/foundation/button_state.h"

#define GORVANE_FLAG_WORD_BITS(g)                        \
  uint32_t TestFlagWord##g##Bit0(const ButtonState* s);  \
  uint32_t TestFlagWord##g##Bit1(const ButtonState* s);  \
  uint32_t TestFlagWord##g##Bit2(const ButtonState* s);  \
  uint32_t TestFlagWord##g##Bit3(const ButtonState* s);  \
  uint32_t TestFlagWord##g##Bit4(const ButtonState* s);  \
  uint32_t TestFlagWord##g##Bit5(const ButtonState* s);  \
  uint32_t TestFlagWord##g##Bit6(const ButtonState* s);  \
  uint32_t TestFlagWord##g##Bit7(const ButtonState* s);  \
  uint32_t TestFlagWord##g##Bit8(const ButtonState* s);  \
  uint32_t TestFlagWord##g##Bit9(const ButtonState* s);  \
  uint32_t TestFlagWord##g##Bit10(const ButtonState* s); \
  uint32_t TestFlagWord##g##Bit11(const ButtonState* s); \
  uint32_t TestFlagWord##g##Bit12(const ButtonState* s); \
  uint32_t TestFlagWord##g##Bit13(const ButtonState* s); \
  uint32_t TestFlagWord##g##Bit14(const ButtonState* s); \
  uint32_t TestFlagWord##g##Bit15(const ButtonState* s); \
  uint32_t TestFlagWord##g##Bit16(const ButtonState* s); \
  uint32_t TestFlagWord##g##Bit17(const ButtonState* s); \
  uint32_t TestFlagWord##g##Bit18(const ButtonState* s); \
  uint32_t TestFlagWord##g##Bit19(const ButtonState* s); \
  uint32_t TestFlagWord##g##Bit20(const ButtonState* s); \
  uint32_t TestFlagWord##g##Bit21(const ButtonState* s); \
  uint32_t TestFlagWord##g##Bit22(const ButtonState* s); \
  uint32_t TestFlagWord##g##Bit23(const ButtonState* s);
GORVANE_FLAG_WORD_BITS(0)
GORVANE_FLAG_WORD_BITS(1)
GORVANE_FLAG_WORD_BITS(2)
GORVANE_FLAG_WORD_BITS(3)
GORVANE_FLAG_WORD_BITS(4)
GORVANE_FLAG_WORD_BITS(5)
#undef GORVANE_FLAG_WORD_BITS

// The mask predicates (free forms of ButtonState's members).
uint32_t TestFlagWord2Mask0(const ButtonState* s);
uint32_t TestFlagWord2Mask1(const ButtonState* s);
uint32_t TestFlagWord2Mask2(const ButtonState* s);
uint32_t TestFlagWord2Mask3(const ButtonState* s);
uint32_t TestFlagWord2Bits4To15(const ButtonState* s);
uint32_t TestFlagWord4Mask0(const ButtonState* s);
uint32_t TestFlagWord4Mask1(const ButtonState* s);
uint32_t TestFlagWord4Mask2(const ButtonState* s);
uint32_t TestFlagWord4Mask3(const ButtonState* s);
uint32_t TestFlagWord0Mask0(const ButtonState* s);
uint32_t TestFlagWord0Mask1(const ButtonState* s);
uint32_t TestFlagWord0Mask2(const ButtonState* s);
uint32_t TestFlagWord0Mask3(const ButtonState* s);
uint32_t TestFlagWord1Mask0(const ButtonState* s);
uint32_t TestFlagWord1Mask1(const ButtonState* s);
uint32_t TestFlagWord1Mask2(const ButtonState* s);
uint32_t TestFlagWord1Mask3(const ButtonState* s);

// The value-block accessors, in the family's order.
float GetValueFloat(const ButtonState* s, int32_t i);
uint32_t GetValueShort(const ButtonState* s, int32_t i);
uint32_t GetInvertedFlagsA(const ButtonState* s);
uint32_t GetFlagsC(const ButtonState* s);
uint32_t GetFlagsDUnmasked(const ButtonState* s);
uint32_t TestFlagsB(const ButtonState* s, uint32_t mask);
uint32_t TestFlagsC(const ButtonState* s, uint32_t mask);
uint32_t TestFlagsA(const ButtonState* s, uint32_t mask);
uint32_t TestInvertedFlagsA(const ButtonState* s, uint32_t mask);
uint32_t TestFlagsDUnmasked(const ButtonState* s, uint32_t mask);
void SetValueFloat(ButtonState* s, int32_t i, float value);
void SetValueShort(ButtonState* s, int32_t i, uint32_t value);
uint32_t GetValueWord(const ButtonState* s);
void SetValueWord(ButtonState* s, uint32_t value);

// The 161 predicates of the object alone (bit and mask predicates), in the
// family's order: the six rows of 24 bit predicates, then the 17 mask
// predicates.
using FlagPredicate = uint32_t (*)(const ButtonState*);
inline constexpr int32_t kFlagBitPredicates = 144;
inline constexpr int32_t kFlagMaskPredicates = 17;
extern const FlagPredicate kFlagPredicateFamily[kFlagBitPredicates + kFlagMaskPredicates];
