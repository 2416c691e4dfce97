// Float-to-integer truncation and word shifts as the console performs them.
#include "engine/math/saturating_truncate.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

TEST(SaturatingTruncate, ConvertsLikeTheConsole) {
  struct Case {
    float v;
    int32_t want;
  };
  // Truncation goes toward zero, so -5.99 gives -5. 2147483648 is one above INT32_MAX and has to
  // clamp; a plain cast of it, or of a NaN, is undefined in C++. A NaN gives the minimum, not 0.
  const Case cases[] = {{0.0f, 0},
                        {-0.9f, 0},
                        {5.99f, 5},
                        {-5.99f, -5},
                        {2147483648.0f, INT32_MAX},
                        {1e30f, INT32_MAX},
                        {-1e30f, INT32_MIN},
                        {std::nanf(""), INT32_MIN}};
  for (const Case& c : cases) EXPECT_EQ(TruncateSaturating(c.v), c.want) << c.v;
  EXPECT_EQ(TruncateSaturating64(std::nanf("")), INT64_MIN);
  EXPECT_EQ(TruncateSaturating64(1e30f), INT64_MAX);
  EXPECT_EQ(TruncateSaturating64(-3.5f), -3);
}

TEST(SaturatingTruncate, ShiftsOf32OrMoreGiveZero) {
  struct Case {
    int32_t count;
    uint32_t left, right;
  };
  // C++ leaves shifts by a negative count or by 32 and more undefined, so those counts must be
  // caught before shifting. At count 1 the left shift drops the top bit (0x00000002) and the right
  // shift brings in a zero (0x40000000).
  const Case cases[] = {{0, 0x80000001u, 0x80000001u},
                        {1, 0x00000002u, 0x40000000u},
                        {31, 0x80000000u, 1u},
                        {32, 0u, 0u},
                        {40, 0u, 0u},
                        {-1, 0u, 0u}};
  for (const Case& c : cases) {
    EXPECT_EQ(ShiftLeftOrZero(0x80000001u, c.count), c.left) << c.count;
    EXPECT_EQ(ShiftRightOrZero(0x80000001u, c.count), c.right) << c.count;
  }
}

}  // namespace
