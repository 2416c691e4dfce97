// The golden road's comparison of a drawn picture with its golden, at full
// size: a pixel differs when a channel is further than the road's
// tolerance from the golden's, and the two match while no patch of
// touching differing pixels (their eight neighbours) is larger than the
// road's bound. A changed glyph or a moved highlight makes a patch far
// larger; the rasteriser's rounding leaves scattered pixels.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "shell/tests/golden_road_frames.h"

namespace golden_road {

struct Picture {
  uint32_t width = 0, height = 0;
  std::vector<uint8_t> rgba;
};

struct Difference {
  std::string sizes;                        // set when the sizes differ: nothing else is compared
  size_t pixels = 0;                        // the differing pixels
  int worst = 0;                            // the largest difference of a channel
  size_t patch = 0;                         // the largest patch's pixels
  uint32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // its box (x1 and y1 past its last)

  bool Matches() const { return sizes.empty() && patch <= kGoldenLargestPatch; }
  std::string Describe() const {
    if (!sizes.empty()) return sizes;
    return std::to_string(pixels) + " pixels differ by more than " + std::to_string(kGoldenPixelTolerance) +
           " (the most " + std::to_string(worst) + "); the largest patch holds " + std::to_string(patch) +
           " in (" + std::to_string(x0) + ", " + std::to_string(y0) + ")-(" + std::to_string(x1) + ", " +
           std::to_string(y1) + ")";
  }
};

inline Difference Compare(const Picture& golden, const Picture& drawn) {
  Difference d;
  if (golden.width != drawn.width || golden.height != drawn.height) {
    d.sizes = "the golden is " + std::to_string(golden.width) + " x " + std::to_string(golden.height) +
              ", the picture " + std::to_string(drawn.width) + " x " + std::to_string(drawn.height);
    return d;
  }
  const uint32_t w = drawn.width, h = drawn.height;
  std::vector<uint8_t> differs(size_t(w) * h, 0);
  for (size_t i = 0; i < differs.size(); ++i) {
    int most = 0;
    for (int c = 0; c < 3; ++c)
      most = std::max(most, std::abs(int(golden.rgba[i * 4 + c]) - int(drawn.rgba[i * 4 + c])));
    d.worst = std::max(d.worst, most);
    if (most > kGoldenPixelTolerance) {
      differs[i] = 1;
      ++d.pixels;
    }
  }
  // Each patch once: its pixels are cleared as they are counted.
  std::vector<size_t> stack;
  for (size_t start = 0; start < differs.size(); ++start) {
    if (differs[start] == 0) continue;
    differs[start] = 0;
    stack.assign(1, start);
    size_t count = 0;
    uint32_t bx0 = w, by0 = h, bx1 = 0, by1 = 0;
    while (!stack.empty()) {
      const size_t at = stack.back();
      stack.pop_back();
      ++count;
      const uint32_t x = uint32_t(at % w), y = uint32_t(at / w);
      bx0 = std::min(bx0, x), by0 = std::min(by0, y), bx1 = std::max(bx1, x + 1), by1 = std::max(by1, y + 1);
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
          const int64_t nx = int64_t(x) + dx, ny = int64_t(y) + dy;
          if (nx < 0 || ny < 0 || nx >= int64_t(w) || ny >= int64_t(h)) continue;
          const size_t next = size_t(ny) * w + size_t(nx);
          if (differs[next] == 0) continue;
          differs[next] = 0;
          stack.push_back(next);
        }
    }
    if (count > d.patch) {
      d.patch = count;
      d.x0 = bx0, d.y0 = by0, d.x1 = bx1, d.y1 = by1;
    }
  }
  return d;
}

}  // namespace golden_road
