#include "engine/foundation/flag_predicates.h"

namespace {

uint32_t FlagWordOf(const ButtonState* s, uint32_t group) {
  if (s == nullptr) return 0;
  switch (group) {
    case 0:
      return s->GetFlagWord0();
    case 1:
      return s->GetFlagWord1();
    case 2:
      return s->GetFlagWord2();
    case 3:
      return s->GetFlagWord3();
    case 4:
      return s->GetFlagWord4();
    default:
      return s->GetFlagWord5();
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

#define GORVANE_FLAG_BIT(g, b) \
  uint32_t TestFlagWord##g##Bit##b(const ButtonState* s) { return FlagBit<g, b>(s); }
#define GORVANE_FLAG_WORD_BITS(g) \
  GORVANE_FLAG_BIT(g, 0)          \
  GORVANE_FLAG_BIT(g, 1)          \
  GORVANE_FLAG_BIT(g, 2)          \
  GORVANE_FLAG_BIT(g, 3)          \
  GORVANE_FLAG_BIT(g, 4)          \
  GORVANE_FLAG_BIT(g, 5)          \
  GORVANE_FLAG_BIT(g, 6)          \
  GORVANE_FLAG_BIT(g, 7)          \
  GORVANE_FLAG_BIT(g, 8)          \
  GORVANE_FLAG_BIT(g, 9)          \
  GORVANE_FLAG_BIT(g, 10)         \
  GORVANE_FLAG_BIT(g, 11)         \
  GORVANE_FLAG_BIT(g, 12)         \
  GORVANE_FLAG_BIT(g, 13)         \
  GORVANE_FLAG_BIT(g, 14)         \
  GORVANE_FLAG_BIT(g, 15)         \
  GORVANE_FLAG_BIT(g, 16)         \
  GORVANE_FLAG_BIT(g, 17)         \
  GORVANE_FLAG_BIT(g, 18)         \
  GORVANE_FLAG_BIT(g, 19)         \
  GORVANE_FLAG_BIT(g, 20)         \
  GORVANE_FLAG_BIT(g, 21)         \
  GORVANE_FLAG_BIT(g, 22)         \
  GORVANE_FLAG_BIT(g, 23)
GORVANE_FLAG_WORD_BITS(0)
GORVANE_FLAG_WORD_BITS(1)
GORVANE_FLAG_WORD_BITS(2)
GORVANE_FLAG_WORD_BITS(3)
GORVANE_FLAG_WORD_BITS(4)
GORVANE_FLAG_WORD_BITS(5)
#undef GORVANE_FLAG_WORD_BITS
#undef GORVANE_FLAG_BIT

#define GORVANE_FLAG_MASK(name) \
  uint32_t name(const ButtonState* s) { return s != nullptr ? s->name() : 0; }
GORVANE_FLAG_MASK(TestFlagWord2Mask0)
GORVANE_FLAG_MASK(TestFlagWord2Mask1)
GORVANE_FLAG_MASK(TestFlagWord2Mask2)
GORVANE_FLAG_MASK(TestFlagWord2Mask3)
GORVANE_FLAG_MASK(TestFlagWord2Bits4To15)
GORVANE_FLAG_MASK(TestFlagWord4Mask0)
GORVANE_FLAG_MASK(TestFlagWord4Mask1)
GORVANE_FLAG_MASK(TestFlagWord4Mask2)
GORVANE_FLAG_MASK(TestFlagWord4Mask3)
GORVANE_FLAG_MASK(TestFlagWord0Mask0)
GORVANE_FLAG_MASK(TestFlagWord0Mask1)
GORVANE_FLAG_MASK(TestFlagWord0Mask2)
GORVANE_FLAG_MASK(TestFlagWord0Mask3)
GORVANE_FLAG_MASK(TestFlagWord1Mask0)
GORVANE_FLAG_MASK(TestFlagWord1Mask1)
GORVANE_FLAG_MASK(TestFlagWord1Mask2)
GORVANE_FLAG_MASK(TestFlagWord1Mask3)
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
