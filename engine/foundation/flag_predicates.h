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

// The bit predicates, in the family's order.
uint32_t TestFlagWord0Bit0(const ButtonState* s);
uint32_t TestFlagWord0Bit1(const ButtonState* s);
uint32_t TestFlagWord0Bit2(const ButtonState* s);
uint32_t TestFlagWord0Bit3(const ButtonState* s);
uint32_t TestFlagWord0Bit4(const ButtonState* s);
uint32_t TestFlagWord0Bit5(const ButtonState* s);
uint32_t TestFlagWord0Bit6(const ButtonState* s);
uint32_t TestFlagWord0Bit7(const ButtonState* s);
uint32_t TestFlagWord0Bit8(const ButtonState* s);
uint32_t TestFlagWord0Bit9(const ButtonState* s);
uint32_t TestFlagWord0Bit10(const ButtonState* s);
uint32_t TestFlagWord0Bit11(const ButtonState* s);
uint32_t TestFlagWord0Bit12(const ButtonState* s);
uint32_t TestFlagWord0Bit13(const ButtonState* s);
uint32_t TestFlagWord0Bit14(const ButtonState* s);
uint32_t TestFlagWord0Bit15(const ButtonState* s);
uint32_t TestFlagWord0Bit16(const ButtonState* s);
uint32_t TestFlagWord0Bit17(const ButtonState* s);
uint32_t TestFlagWord0Bit18(const ButtonState* s);
uint32_t TestFlagWord0Bit19(const ButtonState* s);
uint32_t TestFlagWord0Bit20(const ButtonState* s);
uint32_t TestFlagWord0Bit21(const ButtonState* s);
uint32_t TestFlagWord0Bit22(const ButtonState* s);
uint32_t TestFlagWord0Bit23(const ButtonState* s);
uint32_t TestFlagWord1Bit0(const ButtonState* s);
uint32_t TestFlagWord1Bit1(const ButtonState* s);
uint32_t TestFlagWord1Bit2(const ButtonState* s);
uint32_t TestFlagWord1Bit3(const ButtonState* s);
uint32_t TestFlagWord1Bit4(const ButtonState* s);
uint32_t TestFlagWord1Bit5(const ButtonState* s);
uint32_t TestFlagWord1Bit6(const ButtonState* s);
uint32_t TestFlagWord1Bit7(const ButtonState* s);
uint32_t TestFlagWord1Bit8(const ButtonState* s);
uint32_t TestFlagWord1Bit9(const ButtonState* s);
uint32_t TestFlagWord1Bit10(const ButtonState* s);
uint32_t TestFlagWord1Bit11(const ButtonState* s);
uint32_t TestFlagWord1Bit12(const ButtonState* s);
uint32_t TestFlagWord1Bit13(const ButtonState* s);
uint32_t TestFlagWord1Bit14(const ButtonState* s);
uint32_t TestFlagWord1Bit15(const ButtonState* s);
uint32_t TestFlagWord1Bit16(const ButtonState* s);
uint32_t TestFlagWord1Bit17(const ButtonState* s);
uint32_t TestFlagWord1Bit18(const ButtonState* s);
uint32_t TestFlagWord1Bit19(const ButtonState* s);
uint32_t TestFlagWord1Bit20(const ButtonState* s);
uint32_t TestFlagWord1Bit21(const ButtonState* s);
uint32_t TestFlagWord1Bit22(const ButtonState* s);
uint32_t TestFlagWord1Bit23(const ButtonState* s);
uint32_t TestFlagWord2Bit0(const ButtonState* s);
uint32_t TestFlagWord2Bit1(const ButtonState* s);
uint32_t TestFlagWord2Bit2(const ButtonState* s);
uint32_t TestFlagWord2Bit3(const ButtonState* s);
uint32_t TestFlagWord2Bit4(const ButtonState* s);
uint32_t TestFlagWord2Bit5(const ButtonState* s);
uint32_t TestFlagWord2Bit6(const ButtonState* s);
uint32_t TestFlagWord2Bit7(const ButtonState* s);
uint32_t TestFlagWord2Bit8(const ButtonState* s);
uint32_t TestFlagWord2Bit9(const ButtonState* s);
uint32_t TestFlagWord2Bit10(const ButtonState* s);
uint32_t TestFlagWord2Bit11(const ButtonState* s);
uint32_t TestFlagWord2Bit12(const ButtonState* s);
uint32_t TestFlagWord2Bit13(const ButtonState* s);
uint32_t TestFlagWord2Bit14(const ButtonState* s);
uint32_t TestFlagWord2Bit15(const ButtonState* s);
uint32_t TestFlagWord2Bit16(const ButtonState* s);
uint32_t TestFlagWord2Bit17(const ButtonState* s);
uint32_t TestFlagWord2Bit18(const ButtonState* s);
uint32_t TestFlagWord2Bit19(const ButtonState* s);
uint32_t TestFlagWord2Bit20(const ButtonState* s);
uint32_t TestFlagWord2Bit21(const ButtonState* s);
uint32_t TestFlagWord2Bit22(const ButtonState* s);
uint32_t TestFlagWord2Bit23(const ButtonState* s);
uint32_t TestFlagWord3Bit0(const ButtonState* s);
uint32_t TestFlagWord3Bit1(const ButtonState* s);
uint32_t TestFlagWord3Bit2(const ButtonState* s);
uint32_t TestFlagWord3Bit3(const ButtonState* s);
uint32_t TestFlagWord3Bit4(const ButtonState* s);
uint32_t TestFlagWord3Bit5(const ButtonState* s);
uint32_t TestFlagWord3Bit6(const ButtonState* s);
uint32_t TestFlagWord3Bit7(const ButtonState* s);
uint32_t TestFlagWord3Bit8(const ButtonState* s);
uint32_t TestFlagWord3Bit9(const ButtonState* s);
uint32_t TestFlagWord3Bit10(const ButtonState* s);
uint32_t TestFlagWord3Bit11(const ButtonState* s);
uint32_t TestFlagWord3Bit12(const ButtonState* s);
uint32_t TestFlagWord3Bit13(const ButtonState* s);
uint32_t TestFlagWord3Bit14(const ButtonState* s);
uint32_t TestFlagWord3Bit15(const ButtonState* s);
uint32_t TestFlagWord3Bit16(const ButtonState* s);
uint32_t TestFlagWord3Bit17(const ButtonState* s);
uint32_t TestFlagWord3Bit18(const ButtonState* s);
uint32_t TestFlagWord3Bit19(const ButtonState* s);
uint32_t TestFlagWord3Bit20(const ButtonState* s);
uint32_t TestFlagWord3Bit21(const ButtonState* s);
uint32_t TestFlagWord3Bit22(const ButtonState* s);
uint32_t TestFlagWord3Bit23(const ButtonState* s);
uint32_t TestFlagWord4Bit0(const ButtonState* s);
uint32_t TestFlagWord4Bit1(const ButtonState* s);
uint32_t TestFlagWord4Bit2(const ButtonState* s);
uint32_t TestFlagWord4Bit3(const ButtonState* s);
uint32_t TestFlagWord4Bit4(const ButtonState* s);
uint32_t TestFlagWord4Bit5(const ButtonState* s);
uint32_t TestFlagWord4Bit6(const ButtonState* s);
uint32_t TestFlagWord4Bit7(const ButtonState* s);
uint32_t TestFlagWord4Bit8(const ButtonState* s);
uint32_t TestFlagWord4Bit9(const ButtonState* s);
uint32_t TestFlagWord4Bit10(const ButtonState* s);
uint32_t TestFlagWord4Bit11(const ButtonState* s);
uint32_t TestFlagWord4Bit12(const ButtonState* s);
uint32_t TestFlagWord4Bit13(const ButtonState* s);
uint32_t TestFlagWord4Bit14(const ButtonState* s);
uint32_t TestFlagWord4Bit15(const ButtonState* s);
uint32_t TestFlagWord4Bit16(const ButtonState* s);
uint32_t TestFlagWord4Bit17(const ButtonState* s);
uint32_t TestFlagWord4Bit18(const ButtonState* s);
uint32_t TestFlagWord4Bit19(const ButtonState* s);
uint32_t TestFlagWord4Bit20(const ButtonState* s);
uint32_t TestFlagWord4Bit21(const ButtonState* s);
uint32_t TestFlagWord4Bit22(const ButtonState* s);
uint32_t TestFlagWord4Bit23(const ButtonState* s);
uint32_t TestFlagWord5Bit0(const ButtonState* s);
uint32_t TestFlagWord5Bit1(const ButtonState* s);
uint32_t TestFlagWord5Bit2(const ButtonState* s);
uint32_t TestFlagWord5Bit3(const ButtonState* s);
uint32_t TestFlagWord5Bit4(const ButtonState* s);
uint32_t TestFlagWord5Bit5(const ButtonState* s);
uint32_t TestFlagWord5Bit6(const ButtonState* s);
uint32_t TestFlagWord5Bit7(const ButtonState* s);
uint32_t TestFlagWord5Bit8(const ButtonState* s);
uint32_t TestFlagWord5Bit9(const ButtonState* s);
uint32_t TestFlagWord5Bit10(const ButtonState* s);
uint32_t TestFlagWord5Bit11(const ButtonState* s);
uint32_t TestFlagWord5Bit12(const ButtonState* s);
uint32_t TestFlagWord5Bit13(const ButtonState* s);
uint32_t TestFlagWord5Bit14(const ButtonState* s);
uint32_t TestFlagWord5Bit15(const ButtonState* s);
uint32_t TestFlagWord5Bit16(const ButtonState* s);
uint32_t TestFlagWord5Bit17(const ButtonState* s);
uint32_t TestFlagWord5Bit18(const ButtonState* s);
uint32_t TestFlagWord5Bit19(const ButtonState* s);
uint32_t TestFlagWord5Bit20(const ButtonState* s);
uint32_t TestFlagWord5Bit21(const ButtonState* s);
uint32_t TestFlagWord5Bit22(const ButtonState* s);
uint32_t TestFlagWord5Bit23(const ButtonState* s);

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
