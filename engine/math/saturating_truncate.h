// Float to 32-bit integer conversion as the console's converting instruction
// does it: truncation toward zero, saturating at the limits.
#pragma once

#include <cmath>
#include <cstdint>

// NaN and values below the range give the most negative integer, values of
// 2^31 and above the largest.
inline int32_t TruncateSaturating(float v) {
  if (std::isnan(v)) return INT32_MIN;
  if (v >= 2147483648.0f) return INT32_MAX;
  if (v < -2147483648.0f) return INT32_MIN;
  return int32_t(v);
}

// The same to a 64-bit integer: NaN and values below the range give the most
// negative integer, values of 2^63 and above the largest.
inline int64_t TruncateSaturating64(float v) {
  if (std::isnan(v)) return INT64_MIN;
  if (v >= 9223372036854775808.0f) return INT64_MAX;
  if (v < -9223372036854775808.0f) return INT64_MIN;
  return int64_t(v);
}

// Shifts of a 32-bit word as the console's shift instructions do them: a
// count of 32 or more (or a negative one) gives 0 instead of an undefined
// shift.
inline uint32_t ShiftLeftOrZero(uint32_t v, int32_t count) {
  return count >= 0 && count < 32 ? v << count : 0u;
}
inline uint32_t ShiftRightOrZero(uint32_t v, int32_t count) {
  return count >= 0 && count < 32 ? v >> count : 0u;
}
