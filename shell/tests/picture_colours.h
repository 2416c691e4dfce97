// Reading the program's drawn frames for a sample colour.
#pragma once

#include <cmath>
#include <cstddef>
#include <vector>

#include "runtime/host/tests/golden_image.h"

namespace picture_colours {

// The pixels in a colour at any light, counted by their level (the red
// channel): each channel within a few steps of the colour times one factor.
// Black matches every colour, so level 0 counts nothing.
inline std::vector<size_t> PixelsOfColourByLevel(const zorn::testing::RgbaImage& image,
                                                 const float (&colour)[4]) {
  std::vector<size_t> byLevel(256, 0);
  for (size_t at = 0; at + 4 <= image.pixels.size(); at += 4) {
    const float lit = float(image.pixels[at]) / (255.0f * colour[0]);
    bool match = true;
    for (int c = 1; c < 3; ++c)
      match = match && std::fabs(float(image.pixels[at + c]) - lit * 255.0f * colour[c]) < 6.0f;
    if (match) ++byLevel[image.pixels[at]];
  }
  byLevel[0] = 0;
  return byLevel;
}

}  // namespace picture_colours
