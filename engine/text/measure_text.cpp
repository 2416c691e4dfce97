/*
 * Splits a float into large units, small units and quarters by scaling and flooring in turn, then
 * reduces the fraction and prints the numbers through a format chosen by whether a fraction is
 * left.
 */
#include "engine/text/measure_text.h"

#include <cmath>
#include <cstring>

#include "engine/math/saturating_truncate.h"
#include "engine/text/string_utils.h"
#include "engine/text/text_table_data.h"

int32_t FormatMeasureText(char* destination, uint32_t size, float value) {
  float big = value * kLargeUnitScale;
  float bigFloor = std::floor(big);
  float small = (big - bigFloor) * kSmallUnitScale;
  float smallFloor = std::floor(small);
  int32_t quarters = TruncateSaturating((small - smallFloor) * kQuarterScale);
  // Keeps the numerator within 0 to 3, so the fraction never reads 4/4.
  if (quarters < 0) quarters = 0;
  if (quarters >= 4) quarters = 3;
  return FormatWholePartFraction(destination, size, TruncateSaturating(big), TruncateSaturating(small),
                                 quarters, 4);
}

int32_t FormatWholePartFraction(char* destination, uint32_t size, int32_t whole, int32_t part,
                                int32_t numerator, int32_t denominator) {
  // Euclid's algorithm leaves the greatest common divisor in a: 2/4 gives a = 2 and becomes 1/2. A
  // numerator of 0 skips it, which avoids a remainder by zero.
  if (numerator > 0) {
    int32_t a = numerator;
    int32_t r = denominator % a;
    while (r != 0) {
      int32_t next = a % r;
      a = r;
      r = next;
    }
    numerator /= a;
    denominator /= a;
  }
  if (!destination || size == 0) return 0;
  const char* format = numerator != 0 ? kMeasureWithFraction : kMeasureWithoutFraction;
  // A text that does not fit leaves the empty text, not stale bytes.
  destination[0] = 0;
  // The format of the game data decides which of the four values it shows.
  FormatString(destination, size, format, whole, part, numerator, denominator);
  // A refused format left the text empty, so this answers 0.
  return int32_t(strnlen(destination, size));
}
