/*
 * Checks the whole, part and fraction texts against the same format constants the formatter uses,
 * so a reworded constant needs no change here.
 */
#include "engine/text/measure_text.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/text/string_utils.h"
#include "engine/text/text_table_data.h"

namespace {

std::string Expected(const char* format, int w, int p, int n, int d) {
  char buf[64];
  FormatString(buf, sizeof buf, format, w, p, n, d);
  return buf;
}

TEST(MeasureTextTest, FractionIsReduced) {
  struct Case {
    int num, den, wantNum, wantDen;
    bool withFraction;
  } cases[] = {
      {2, 4, 1, 2, true}, {6, 9, 2, 3, true}, {4, 4, 1, 1, true}, {0, 4, 0, 4, false}, {-2, 4, -2, 4, true},
  };
  // A fraction is reduced by its common divisor, 6/9 by 3 to 2/3, and 4/4 stays as 1/1 without
  // carrying into the part. A zero numerator picks the format without a fraction, and a negative
  // one is not reduced.
  for (const Case& c : cases) {
    char buf[32];
    int32_t n = FormatWholePartFraction(buf, sizeof buf, 5, 11, c.num, c.den);
    std::string want = Expected(c.withFraction ? kMeasureWithFraction : kMeasureWithoutFraction, 5, 11,
                                c.wantNum, c.wantDen);
    EXPECT_EQ(buf, want);
    EXPECT_EQ(size_t(n), want.size());
  }
}

TEST(MeasureTextTest, FromAFloat) {
  // 6 large units and 3.6 small units: 2.4 quarters truncate to 2, shown as 1/2.
  float value = (6.0f + 3.6f / kSmallUnitScale) / kLargeUnitScale;
  char buf[32];
  FormatMeasureText(buf, sizeof buf, value);
  EXPECT_EQ(std::string(buf), Expected(kMeasureWithFraction, 6, 3, 1, 2));
  FormatMeasureText(buf, sizeof buf, 0.0f);
  EXPECT_EQ(std::string(buf), Expected(kMeasureWithoutFraction, 0, 0, 0, 4));
}

TEST(MeasureTextTest, TooSmallADestinationStaysEmpty) {
  char buf[4] = {'x', 'x', 'x', 'x'};
  // The digits of 123 alone take three of the four bytes, so the full text cannot fit and the
  // destination is emptied.
  EXPECT_EQ(FormatWholePartFraction(buf, sizeof buf, 123, 4, 1, 2), 0);
  EXPECT_EQ(buf[0], 0);
  EXPECT_EQ(FormatWholePartFraction(buf, 0, 1, 2, 1, 2), 0);
}

}  // namespace
