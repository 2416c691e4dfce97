/*
 * Turns two counts into the scaled share of the first, written to a small fixed-size text buffer.
 */
#include "screens/frontend/stats_ratio_text.h"

#include <cstring>

#include "engine/text/string_utils.h"
#include "screens/frontend/frontend_data.h"

namespace fd = frontend_data;

void FormatRatioText(char* ratioText, int32_t a, int32_t b) {
  if (ratioText == nullptr) return;
  // Added as unsigned because signed overflow would be undefined behaviour.
  const int32_t s = int32_t(uint32_t(a) + uint32_t(b));
  float value = fd::kStatsEmptyRatio;
  if (s != 0) {
    const float q = float(double(a)) / float(double(s));
    value = fd::kStatsRatioScale * q;
  }
  std::memset(ratioText, 0, fd::kStatsRatioTextBytes);
  FormatString(ratioText, fd::kStatsRatioTextBytes, fd::kStatsRatioFormat, double(value));
}
