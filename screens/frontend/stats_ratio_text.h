// The ratio text of the statistics page and of the summary card: the share
// of the first count in the first two, as a short percentage text.
#pragma once

#include <cstdint>

// text (8 bytes) := the ratio format of scale * a / (a + b), or of the empty
// ratio when a + b is 0. The sum is taken in 32 bits (wrapping), so only a
// sum of exactly 0 is empty; a negative one is divided through.
void FormatRatioText(char* ratioText, int32_t a, int32_t b);
