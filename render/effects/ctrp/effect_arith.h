// Small arithmetic of the element operations, written so that no data
// value can reach undefined behaviour: float-to-integer conversions that
// saturate, 32-bit sums that wrap, signed divisions that answer for a zero
// divisor and for the one quotient that does not fit, and angle wraps that
// end for every float.
#pragma once

#include <cmath>
#include <cstdint>

#include "engine/math/math_data.h"
#include "engine/math/saturating_truncate.h"

// The low 32 bits of the 64-bit conversion, unsigned.
inline uint32_t SaturateToLow32(float v) { return uint32_t(uint64_t(TruncateSaturating64(v))); }

// 32-bit sums and products modulo 2^32.
inline uint32_t WrapAdd(uint32_t a, uint32_t b) { return a + b; }
inline int32_t WrapAddSigned(int32_t a, int32_t b) { return int32_t(uint32_t(a) + uint32_t(b)); }
inline int32_t WrapSubSigned(int32_t a, int32_t b) { return int32_t(uint32_t(a) - uint32_t(b)); }
inline int32_t WrapMulSigned(int32_t a, int32_t b) { return int32_t(uint32_t(a) * uint32_t(b)); }

// Signed division and remainder truncating toward zero; a zero divisor
// answers 0, and so does the remainder of INT32_MIN by -1 (whose quotient,
// which does not fit, answers INT32_MIN).
inline int32_t SignedQuotient(int32_t a, int32_t b) {
  if (b == 0) return 0;
  if (b == -1) return WrapSubSigned(0, a);
  return a / b;
}
inline int32_t SignedRemainder(int32_t a, int32_t b) {
  if (b == 0 || b == -1) return 0;
  return a % b;
}

// The single correction: above the upper bound one period comes off,
// otherwise below the lower bound one is added; NaN is left as it is.
inline float WrapOnce(float a, float lower, float upper, float period) {
  if (a > upper)
    a = a - period;
  else if (a < lower)
    a = a + period;
  return a;
}
inline float WrapAngleOnce(float a) { return WrapOnce(a, kAngleLowerBound, kAngleUpperBound, kAnglePeriod); }

// The repeated correction (periods off while above, then periods on while
// below). The loops are bounded: an angle they cannot bring into range
// (too large for one period to change it) takes one fmod instead, and an
// infinite angle gives 0.0; NaN is left as it is.
inline constexpr int kCtrpWrapSteps = 1024;
inline float WrapRepeated(float a, float lower, float upper, float period) {
  if (std::isinf(a)) return 0.0f;
  for (int i = 0; i < kCtrpWrapSteps && a > upper; ++i) a = a - period;
  for (int i = 0; i < kCtrpWrapSteps && a < lower; ++i) a = a + period;
  if (a > upper || a < lower) a = WrapOnce(std::fmod(a, period), lower, upper, period);
  return a;
}
inline float WrapAngleRepeated(float a) {
  return WrapRepeated(a, kAngleLowerBound, kAngleUpperBound, kAnglePeriod);
}
// The wrap that tests the upper bound first on every step until neither
// bound is passed; bounded as above.
inline float WrapAlternating(float a, float lower, float upper, float period) {
  if (std::isinf(a)) return 0.0f;
  for (int i = 0; i < 2 * kCtrpWrapSteps; ++i) {
    if (a > upper)
      a = a - period;
    else if (a < lower)
      a = a + period;
    else
      return a;
  }
  if (a > upper || a < lower) a = WrapOnce(std::fmod(a, period), lower, upper, period);
  return a;
}
