#include "engine/foundation/flag_predicates.h"

namespace {

uint32_t FlagWordOf(const ButtonState* s, uint32_t group) {
  if (s == nullptr) return 0;
  switch (group) {
    case 0:
      return s->HeldCodes();
    case 1:
      return s->HeldBeforeCodes();
    case 2:
      return s->PressedCodes();
    case 3:
      return s->ReleasedCodes();
    case 4:
      return s->RepeatCodes();
    default:
      return s->HeldPastDelayCodes();
  }
}

// Each getter is called once per predicate; bits 24..31 are never tested.
template <uint32_t G, uint32_t B>
uint32_t FlagBit(const ButtonState* s) {
  static_assert(G < 6 && B < 24);
  return (FlagWordOf(s, G) >> B) & 1u;
}

bool FlagIndexInside(int32_t i) { return i >= 0 && i < 32; }

}  // namespace

#define GORVANE_FLAG_BIT(name, g, b) \
  uint32_t name(const ButtonState* s) { return FlagBit<g, b>(s); }
GORVANE_FLAG_BIT(TestFlagWord0Bit0, 0, 0)
GORVANE_FLAG_BIT(TestFlagWord0Bit1, 0, 1)
GORVANE_FLAG_BIT(TestFlagWord0Bit2, 0, 2)
GORVANE_FLAG_BIT(TestFlagWord0Bit3, 0, 3)
GORVANE_FLAG_BIT(TestFlagWord0Bit4, 0, 4)
GORVANE_FLAG_BIT(TestFlagWord0Bit5, 0, 5)
GORVANE_FLAG_BIT(TestFlagWord0Bit6, 0, 6)
GORVANE_FLAG_BIT(TestFlagWord0Bit7, 0, 7)
GORVANE_FLAG_BIT(TestFlagWord0Bit8, 0, 8)
GORVANE_FLAG_BIT(TestFlagWord0Bit9, 0, 9)
GORVANE_FLAG_BIT(TestFlagWord0Bit10, 0, 10)
GORVANE_FLAG_BIT(TestFlagWord0Bit11, 0, 11)
GORVANE_FLAG_BIT(TestFlagWord0Bit12, 0, 12)
GORVANE_FLAG_BIT(TestFlagWord0Bit13, 0, 13)
GORVANE_FLAG_BIT(TestFlagWord0Bit14, 0, 14)
GORVANE_FLAG_BIT(TestFlagWord0Bit15, 0, 15)
GORVANE_FLAG_BIT(TestFlagWord0Bit16, 0, 16)
GORVANE_FLAG_BIT(TestFlagWord0Bit17, 0, 17)
GORVANE_FLAG_BIT(TestFlagWord0Bit18, 0, 18)
GORVANE_FLAG_BIT(TestFlagWord0Bit19, 0, 19)
GORVANE_FLAG_BIT(TestFlagWord0Bit20, 0, 20)
GORVANE_FLAG_BIT(TestFlagWord0Bit21, 0, 21)
GORVANE_FLAG_BIT(TestFlagWord0Bit22, 0, 22)
GORVANE_FLAG_BIT(TestFlagWord0Bit23, 0, 23)
GORVANE_FLAG_BIT(TestFlagWord1Bit0, 1, 0)
GORVANE_FLAG_BIT(TestFlagWord1Bit1, 1, 1)
GORVANE_FLAG_BIT(TestFlagWord1Bit2, 1, 2)
GORVANE_FLAG_BIT(TestFlagWord1Bit3, 1, 3)
GORVANE_FLAG_BIT(TestFlagWord1Bit4, 1, 4)
GORVANE_FLAG_BIT(TestFlagWord1Bit5, 1, 5)
GORVANE_FLAG_BIT(TestFlagWord1Bit6, 1, 6)
GORVANE_FLAG_BIT(TestFlagWord1Bit7, 1, 7)
GORVANE_FLAG_BIT(TestFlagWord1Bit8, 1, 8)
GORVANE_FLAG_BIT(TestFlagWord1Bit9, 1, 9)
GORVANE_FLAG_BIT(TestFlagWord1Bit10, 1, 10)
GORVANE_FLAG_BIT(TestFlagWord1Bit11, 1, 11)
GORVANE_FLAG_BIT(TestFlagWord1Bit12, 1, 12)
GORVANE_FLAG_BIT(TestFlagWord1Bit13, 1, 13)
GORVANE_FLAG_BIT(TestFlagWord1Bit14, 1, 14)
GORVANE_FLAG_BIT(TestFlagWord1Bit15, 1, 15)
GORVANE_FLAG_BIT(TestFlagWord1Bit16, 1, 16)
GORVANE_FLAG_BIT(TestFlagWord1Bit17, 1, 17)
GORVANE_FLAG_BIT(TestFlagWord1Bit18, 1, 18)
GORVANE_FLAG_BIT(TestFlagWord1Bit19, 1, 19)
GORVANE_FLAG_BIT(TestFlagWord1Bit20, 1, 20)
GORVANE_FLAG_BIT(TestFlagWord1Bit21, 1, 21)
GORVANE_FLAG_BIT(TestFlagWord1Bit22, 1, 22)
GORVANE_FLAG_BIT(TestFlagWord1Bit23, 1, 23)
GORVANE_FLAG_BIT(TestFlagWord2Bit0, 2, 0)
GORVANE_FLAG_BIT(TestFlagWord2Bit1, 2, 1)
GORVANE_FLAG_BIT(TestFlagWord2Bit2, 2, 2)
GORVANE_FLAG_BIT(TestFlagWord2Bit3, 2, 3)
GORVANE_FLAG_BIT(TestFlagWord2Bit4, 2, 4)
GORVANE_FLAG_BIT(TestFlagWord2Bit5, 2, 5)
GORVANE_FLAG_BIT(TestFlagWord2Bit6, 2, 6)
GORVANE_FLAG_BIT(TestFlagWord2Bit7, 2, 7)
GORVANE_FLAG_BIT(TestFlagWord2Bit8, 2, 8)
GORVANE_FLAG_BIT(TestFlagWord2Bit9, 2, 9)
GORVANE_FLAG_BIT(TestFlagWord2Bit10, 2, 10)
GORVANE_FLAG_BIT(TestFlagWord2Bit11, 2, 11)
GORVANE_FLAG_BIT(TestFlagWord2Bit12, 2, 12)
GORVANE_FLAG_BIT(TestFlagWord2Bit13, 2, 13)
GORVANE_FLAG_BIT(TestFlagWord2Bit14, 2, 14)
GORVANE_FLAG_BIT(TestFlagWord2Bit15, 2, 15)
GORVANE_FLAG_BIT(TestFlagWord2Bit16, 2, 16)
GORVANE_FLAG_BIT(TestFlagWord2Bit17, 2, 17)
GORVANE_FLAG_BIT(TestFlagWord2Bit18, 2, 18)
GORVANE_FLAG_BIT(TestFlagWord2Bit19, 2, 19)
GORVANE_FLAG_BIT(TestFlagWord2Bit20, 2, 20)
GORVANE_FLAG_BIT(TestFlagWord2Bit21, 2, 21)
GORVANE_FLAG_BIT(TestFlagWord2Bit22, 2, 22)
GORVANE_FLAG_BIT(TestFlagWord2Bit23, 2, 23)
GORVANE_FLAG_BIT(TestFlagWord3Bit0, 3, 0)
GORVANE_FLAG_BIT(TestFlagWord3Bit1, 3, 1)
GORVANE_FLAG_BIT(TestFlagWord3Bit2, 3, 2)
GORVANE_FLAG_BIT(TestFlagWord3Bit3, 3, 3)
GORVANE_FLAG_BIT(TestFlagWord3Bit4, 3, 4)
GORVANE_FLAG_BIT(TestFlagWord3Bit5, 3, 5)
GORVANE_FLAG_BIT(TestFlagWord3Bit6, 3, 6)
GORVANE_FLAG_BIT(TestFlagWord3Bit7, 3, 7)
GORVANE_FLAG_BIT(TestFlagWord3Bit8, 3, 8)
GORVANE_FLAG_BIT(TestFlagWord3Bit9, 3, 9)
GORVANE_FLAG_BIT(TestFlagWord3Bit10, 3, 10)
GORVANE_FLAG_BIT(TestFlagWord3Bit11, 3, 11)
GORVANE_FLAG_BIT(TestFlagWord3Bit12, 3, 12)
GORVANE_FLAG_BIT(TestFlagWord3Bit13, 3, 13)
GORVANE_FLAG_BIT(TestFlagWord3Bit14, 3, 14)
GORVANE_FLAG_BIT(TestFlagWord3Bit15, 3, 15)
GORVANE_FLAG_BIT(TestFlagWord3Bit16, 3, 16)
GORVANE_FLAG_BIT(TestFlagWord3Bit17, 3, 17)
GORVANE_FLAG_BIT(TestFlagWord3Bit18, 3, 18)
GORVANE_FLAG_BIT(TestFlagWord3Bit19, 3, 19)
GORVANE_FLAG_BIT(TestFlagWord3Bit20, 3, 20)
GORVANE_FLAG_BIT(TestFlagWord3Bit21, 3, 21)
GORVANE_FLAG_BIT(TestFlagWord3Bit22, 3, 22)
GORVANE_FLAG_BIT(TestFlagWord3Bit23, 3, 23)
GORVANE_FLAG_BIT(TestFlagWord4Bit0, 4, 0)
GORVANE_FLAG_BIT(TestFlagWord4Bit1, 4, 1)
GORVANE_FLAG_BIT(TestFlagWord4Bit2, 4, 2)
GORVANE_FLAG_BIT(TestFlagWord4Bit3, 4, 3)
GORVANE_FLAG_BIT(TestFlagWord4Bit4, 4, 4)
GORVANE_FLAG_BIT(TestFlagWord4Bit5, 4, 5)
GORVANE_FLAG_BIT(TestFlagWord4Bit6, 4, 6)
GORVANE_FLAG_BIT(TestFlagWord4Bit7, 4, 7)
GORVANE_FLAG_BIT(TestFlagWord4Bit8, 4, 8)
GORVANE_FLAG_BIT(TestFlagWord4Bit9, 4, 9)
GORVANE_FLAG_BIT(TestFlagWord4Bit10, 4, 10)
GORVANE_FLAG_BIT(TestFlagWord4Bit11, 4, 11)
GORVANE_FLAG_BIT(TestFlagWord4Bit12, 4, 12)
GORVANE_FLAG_BIT(TestFlagWord4Bit13, 4, 13)
GORVANE_FLAG_BIT(TestFlagWord4Bit14, 4, 14)
GORVANE_FLAG_BIT(TestFlagWord4Bit15, 4, 15)
GORVANE_FLAG_BIT(TestFlagWord4Bit16, 4, 16)
GORVANE_FLAG_BIT(TestFlagWord4Bit17, 4, 17)
GORVANE_FLAG_BIT(TestFlagWord4Bit18, 4, 18)
GORVANE_FLAG_BIT(TestFlagWord4Bit19, 4, 19)
GORVANE_FLAG_BIT(TestFlagWord4Bit20, 4, 20)
GORVANE_FLAG_BIT(TestFlagWord4Bit21, 4, 21)
GORVANE_FLAG_BIT(TestFlagWord4Bit22, 4, 22)
GORVANE_FLAG_BIT(TestFlagWord4Bit23, 4, 23)
GORVANE_FLAG_BIT(TestFlagWord5Bit0, 5, 0)
GORVANE_FLAG_BIT(TestFlagWord5Bit1, 5, 1)
GORVANE_FLAG_BIT(TestFlagWord5Bit2, 5, 2)
GORVANE_FLAG_BIT(TestFlagWord5Bit3, 5, 3)
GORVANE_FLAG_BIT(TestFlagWord5Bit4, 5, 4)
GORVANE_FLAG_BIT(TestFlagWord5Bit5, 5, 5)
GORVANE_FLAG_BIT(TestFlagWord5Bit6, 5, 6)
GORVANE_FLAG_BIT(TestFlagWord5Bit7, 5, 7)
GORVANE_FLAG_BIT(TestFlagWord5Bit8, 5, 8)
GORVANE_FLAG_BIT(TestFlagWord5Bit9, 5, 9)
GORVANE_FLAG_BIT(TestFlagWord5Bit10, 5, 10)
GORVANE_FLAG_BIT(TestFlagWord5Bit11, 5, 11)
GORVANE_FLAG_BIT(TestFlagWord5Bit12, 5, 12)
GORVANE_FLAG_BIT(TestFlagWord5Bit13, 5, 13)
GORVANE_FLAG_BIT(TestFlagWord5Bit14, 5, 14)
GORVANE_FLAG_BIT(TestFlagWord5Bit15, 5, 15)
GORVANE_FLAG_BIT(TestFlagWord5Bit16, 5, 16)
GORVANE_FLAG_BIT(TestFlagWord5Bit17, 5, 17)
GORVANE_FLAG_BIT(TestFlagWord5Bit18, 5, 18)
GORVANE_FLAG_BIT(TestFlagWord5Bit19, 5, 19)
GORVANE_FLAG_BIT(TestFlagWord5Bit20, 5, 20)
GORVANE_FLAG_BIT(TestFlagWord5Bit21, 5, 21)
GORVANE_FLAG_BIT(TestFlagWord5Bit22, 5, 22)
GORVANE_FLAG_BIT(TestFlagWord5Bit23, 5, 23)
#undef GORVANE_FLAG_BIT

#define GORVANE_FLAG_MASK(name, query, j) \
  uint32_t name(const ButtonState* s) { return s != nullptr ? s->query(j) : 0; }
GORVANE_FLAG_MASK(TestFlagWord2Mask0, PressedAssignment, 0)
GORVANE_FLAG_MASK(TestFlagWord2Mask1, PressedAssignment, 1)
GORVANE_FLAG_MASK(TestFlagWord2Mask2, PressedAssignment, 2)
GORVANE_FLAG_MASK(TestFlagWord2Mask3, PressedAssignment, 3)
uint32_t TestFlagWord2Bits4To15(const ButtonState* s) {
  return s != nullptr ? s->TestFlagWord2Bits4To15() : 0;
}
GORVANE_FLAG_MASK(TestFlagWord4Mask0, RepeatAssignment, 0)
GORVANE_FLAG_MASK(TestFlagWord4Mask1, RepeatAssignment, 1)
GORVANE_FLAG_MASK(TestFlagWord4Mask2, RepeatAssignment, 2)
GORVANE_FLAG_MASK(TestFlagWord4Mask3, RepeatAssignment, 3)
GORVANE_FLAG_MASK(TestFlagWord0Mask0, HeldAssignment, 0)
GORVANE_FLAG_MASK(TestFlagWord0Mask1, HeldAssignment, 1)
GORVANE_FLAG_MASK(TestFlagWord0Mask2, HeldAssignment, 2)
GORVANE_FLAG_MASK(TestFlagWord0Mask3, HeldAssignment, 3)
GORVANE_FLAG_MASK(TestFlagWord1Mask0, HeldBeforeAssignment, 0)
GORVANE_FLAG_MASK(TestFlagWord1Mask1, HeldBeforeAssignment, 1)
GORVANE_FLAG_MASK(TestFlagWord1Mask2, HeldBeforeAssignment, 2)
GORVANE_FLAG_MASK(TestFlagWord1Mask3, HeldBeforeAssignment, 3)
#undef GORVANE_FLAG_MASK

float GetValueFloat(const ButtonState* s, int32_t i) {
  return s != nullptr && FlagIndexInside(i) ? s->floatValues[i] : 0.0f;
}
uint32_t GetValueShort(const ButtonState* s, int32_t i) {
  return s != nullptr && FlagIndexInside(i) ? uint32_t(s->shortValues[i]) : 0;
}
uint32_t GetInvertedFlagsA(const ButtonState* s) { return s != nullptr ? ~s->buttons : 0; }
uint32_t GetFlagsC(const ButtonState* s) { return s != nullptr ? s->repeatFire : 0; }
uint32_t GetFlagsDUnmasked(const ButtonState* s) {
  return s != nullptr ? s->heldPastDelayBefore & ~s->heldPastDelay : 0;
}
uint32_t TestFlagsB(const ButtonState* s, uint32_t mask) { return s != nullptr && (s->pressed & mask) != 0; }
uint32_t TestFlagsC(const ButtonState* s, uint32_t mask) {
  return s != nullptr && (s->repeatFire & mask) != 0;
}
uint32_t TestFlagsA(const ButtonState* s, uint32_t mask) { return s != nullptr && (s->buttons & mask) != 0; }
uint32_t TestInvertedFlagsA(const ButtonState* s, uint32_t mask) {
  return s != nullptr && (~s->buttons & mask) != 0;
}
uint32_t TestFlagsDUnmasked(const ButtonState* s, uint32_t mask) {
  return s != nullptr && (GetFlagsDUnmasked(s) & mask) != 0;
}
void SetValueFloat(ButtonState* s, int32_t i, float value) {
  if (s != nullptr && FlagIndexInside(i)) s->floatValues[i] = value;
}
void SetValueShort(ButtonState* s, int32_t i, uint32_t value) {
  if (s != nullptr && FlagIndexInside(i)) s->shortValues[i] = uint16_t(value);
}
uint32_t GetValueWord(const ButtonState* s) { return s != nullptr ? s->status : 0; }
void SetValueWord(ButtonState* s, uint32_t value) {
  if (s != nullptr) s->status = value;
}

#define GORVANE_FLAG_ROW(g)                                                                               \
  &TestFlagWord##g##Bit0, &TestFlagWord##g##Bit1, &TestFlagWord##g##Bit2, &TestFlagWord##g##Bit3,         \
      &TestFlagWord##g##Bit4, &TestFlagWord##g##Bit5, &TestFlagWord##g##Bit6, &TestFlagWord##g##Bit7,     \
      &TestFlagWord##g##Bit8, &TestFlagWord##g##Bit9, &TestFlagWord##g##Bit10, &TestFlagWord##g##Bit11,   \
      &TestFlagWord##g##Bit12, &TestFlagWord##g##Bit13, &TestFlagWord##g##Bit14, &TestFlagWord##g##Bit15, \
      &TestFlagWord##g##Bit16, &TestFlagWord##g##Bit17, &TestFlagWord##g##Bit18, &TestFlagWord##g##Bit19, \
      &TestFlagWord##g##Bit20, &TestFlagWord##g##Bit21, &TestFlagWord##g##Bit22, &TestFlagWord##g##Bit23
const FlagPredicate kFlagPredicateFamily[kFlagBitPredicates + kFlagMaskPredicates] = {
    GORVANE_FLAG_ROW(0), GORVANE_FLAG_ROW(1), GORVANE_FLAG_ROW(2),     GORVANE_FLAG_ROW(3),
    GORVANE_FLAG_ROW(4), GORVANE_FLAG_ROW(5), &TestFlagWord2Mask0,     &TestFlagWord2Mask1,
    &TestFlagWord2Mask2, &TestFlagWord2Mask3, &TestFlagWord2Bits4To15, &TestFlagWord4Mask0,
    &TestFlagWord4Mask1, &TestFlagWord4Mask2, &TestFlagWord4Mask3,     &TestFlagWord0Mask0,
    &TestFlagWord0Mask1, &TestFlagWord0Mask2, &TestFlagWord0Mask3,     &TestFlagWord1Mask0,
    &TestFlagWord1Mask1, &TestFlagWord1Mask2, &TestFlagWord1Mask3,
};
#undef GORVANE_FLAG_ROW
