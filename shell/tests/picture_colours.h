// Reading the program's drawn frames for a sample colour.
#pragma once

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "runtime/host/tests/golden_image.h"
#include "tools/sample_data/sample_data.h"

namespace picture_colours {

// The picture of `frame` in `shots`, empty when it is missing or cut.
inline zorn::testing::RgbaImage ShotOf(const std::filesystem::path& shots, int frame) {
  zorn::testing::RgbaImage image;
  EXPECT_TRUE(zorn::testing::ReadPngFile((shots / fmt::format("frame-{:06}.png", frame)).string(), &image))
      << frame;
  if (image.pixels.size() != size_t(image.width) * image.height * 4) image = {};
  return image;
}

// The pixels in the box (x, y, w, h) that the test says are of its colour.
template <typename Test>
int PixelsIn(const zorn::testing::RgbaImage& image, int x, int y, int w, int h, Test test) {
  int n = 0;
  for (int row = y; row < y + h; ++row) {
    for (int column = x; column < x + w; ++column) {
      const uint8_t* p = &image.pixels[(size_t(row) * image.width + size_t(column)) * 4];
      if (test(p[0], p[1], p[2])) ++n;
    }
  }
  return n;
}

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

// Pixels of the picture in a sample colour: the colour times a light factor
// (the sample's model shader lights each face by its slope), each channel
// within a few steps; the factor between low and high. The glare pass adds
// the same light to every channel near a bright edge, up to the sample's
// glare share: a pixel may carry that much on top of its lit colour.
inline size_t PixelsOfColourLit(const zorn::testing::RgbaImage& image, const float (&colour)[4], float low,
                                float high) {
  const float x[3] = {255.0f * colour[0], 255.0f * colour[1], 255.0f * colour[2]};
  const float meanX = (x[0] + x[1] + x[2]) / 3.0f;
  float varX = 0.0f;
  for (float v : x) varX += (v - meanX) * (v - meanX);
  const float glareMost = 255.0f * sample_data::kSampleGlareShare + 1.0f;
  size_t count = 0;
  for (size_t at = 0; at + 4 <= image.pixels.size(); at += 4) {
    const float p[3] = {float(image.pixels[at]), float(image.pixels[at + 1]), float(image.pixels[at + 2])};
    // A grey colour cannot tell added light from more light: no glare then.
    float lit = p[0] / x[0];
    float glare = 0.0f;
    if (varX > 1.0f) {
      const float meanP = (p[0] + p[1] + p[2]) / 3.0f;
      float cov = 0.0f;
      for (int c = 0; c < 3; ++c) cov += (x[c] - meanX) * (p[c] - meanP);
      lit = cov / varX;
      glare = meanP - lit * meanX;
    }
    // Less than nothing added is rounding.
    if (lit < low || lit > high || glare < -2.0f || glare > glareMost) continue;
    bool match = true;
    for (int c = 0; c < 3; ++c) match = match && std::fabs(p[c] - lit * x[c] - glare) < 6.0f;
    if (match) ++count;
  }
  return count;
}

inline size_t PixelsOfColour(const zorn::testing::RgbaImage& image, const float (&colour)[4]) {
  // A face turned away from the models' light keeps a little over half of
  // it, and in a shadow the sample's share of that.
  return PixelsOfColourLit(image, colour, sample_data::kSampleShadowLight * 0.5f, 1.05f);
}

// The pixels within `tolerance` of an 8-bit colour (red, green, blue) in
// [x0, x1) x [y0, y1): how many, and the smallest box holding them (x1 and
// y1 past the last; all -1 when there is none).
struct ColourBox {
  size_t count = 0;
  int x0 = -1, y0 = -1, x1 = -1, y1 = -1;
};
inline ColourBox PixelsNearColour(const zorn::testing::RgbaImage& image, const int (&rgb)[3], int tolerance,
                                  int x0, int y0, int x1, int y1) {
  ColourBox box;
  for (int y = y0; y < y1 && y < int(image.height); ++y)
    for (int x = x0; x < x1 && x < int(image.width); ++x) {
      const uint8_t* p = &image.pixels[(size_t(y) * image.width + size_t(x)) * 4];
      bool near = true;
      for (int c = 0; c < 3; ++c) near = near && std::abs(int(p[c]) - rgb[c]) <= tolerance;
      if (!near) continue;
      ++box.count;
      if (box.x0 < 0 || x < box.x0) box.x0 = x;
      if (box.y0 < 0) box.y0 = y;
      if (x + 1 > box.x1) box.x1 = x + 1;
      box.y1 = y + 1;
    }
  return box;
}

}  // namespace picture_colours
