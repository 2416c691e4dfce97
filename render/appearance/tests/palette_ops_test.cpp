/*
 * Checks the palette conversions, tinting, flattening and halving against exact integer results,
 * so a changed rounding or a moved division can show up as a failure. A palette entry is four
 * bytes in the order alpha, red, green, blue. Hue and saturation run on a scale of 8192, which
 * stands for a full turn or full saturation, while value stays on 0 to 255. Where a test must also
 * prove that bytes outside the written range are left alone, the output starts out filled with a
 * marker byte.
 */
#include "render/appearance/palette_ops.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <vector>

#include "render/appearance/colour_data.h"

namespace {

using Entry = std::array<uint8_t, 4>;

std::array<int32_t, 3> Hsv(uint8_t r, uint8_t g, uint8_t b) {
  const uint8_t e[4] = {255, r, g, b};
  std::array<int32_t, 3> out{};
  RgbToHsv(out.data(), e);
  return out;
}

TEST(PaletteOps, RgbToHsvCases) {
  struct Case {
    uint8_t r, g, b;
    int32_t h, s, v;
  };
  // For {200, 100, 50} the spread is 200 - 50 = 150, so saturation is 150 x 8192 / 200 = 6144 and
  // hue is (100 - 50) x 8192 / 150 = 2730, then / 6 = 455. The fractions are dropped at each
  // division, and the expected numbers depend on that.
  const Case cases[] = {
      {255, 0, 0, 0, 8192, 255},
      {0, 255, 0, 2730, 8192, 255},
      {0, 0, 255, 5461, 8192, 255},
      {90, 90, 90, 0, 0, 90},
      {0, 0, 0, 0, 0, 0},
      {255, 0, 1, 8187, 8192, 255},    // (0 - 1) x 8192 / 255 = -32, / 6 = -5: wraps to the top
      {255, 255, 0, 1365, 8192, 255},  // red wins a tie with green
      {0, 255, 255, 4095, 8192, 255},  // green wins a tie with blue
      {200, 100, 50, 455, 6144, 200},
  };
  for (const Case& c : cases) {
    const auto hsv = Hsv(c.r, c.g, c.b);
    EXPECT_EQ(hsv[0], c.h) << int(c.r) << " " << int(c.g) << " " << int(c.b);
    EXPECT_EQ(hsv[1], c.s) << int(c.r) << " " << int(c.g) << " " << int(c.b);
    EXPECT_EQ(hsv[2], c.v) << int(c.r) << " " << int(c.g) << " " << int(c.b);
  }
}

TEST(PaletteOps, HsvToRgbCasesKeepAlpha) {
  struct Case {
    int32_t h, s, v;
    uint8_t r, g, b;
  };
  // Hue 1365 gives 1365 x 6 = 8190, two short of the next sector at 8192, which is why the last
  // case expects green 254 and not 255.
  const Case cases[] = {
      {0, 0, 300, 255, 255, 255},    // no saturation: grey, value clamped
      {0, 0, -4, 0, 0, 0},           //
      {0, 8192, 255, 255, 0, 0},     // sector 0
      {2730, 8192, 255, 0, 255, 0},  // sector 1 at its start
      {5461, 8192, 255, 0, 0, 255},  // sector 3
      {8192, 8192, 255, 255, 0, 0},  // a full turn: sector 6 reads as sector 0
      {1365, 8192, 255, 255, 254, 0},
  };
  for (const Case& c : cases) {
    // The colour bytes start with values that no case expects, so a channel left unwritten fails.
    uint8_t e[4] = {0x42, 1, 2, 3};
    HsvToRgb(e, c.h, c.s, c.v);
    EXPECT_EQ(e[0], 0x42);
    EXPECT_EQ(e[1], c.r) << c.h << " " << c.s << " " << c.v;
    EXPECT_EQ(e[2], c.g) << c.h << " " << c.s << " " << c.v;
    EXPECT_EQ(e[3], c.b) << c.h << " " << c.s << " " << c.v;
  }
}

std::vector<uint8_t> Palette() {
  std::vector<uint8_t> p(4 * 8);
  // The step of 37 is odd, so all 32 bytes differ and a copy from a wrong offset is noticed.
  for (size_t i = 0; i < p.size(); ++i) p[i] = uint8_t(37 * i + 11);
  return p;
}

TEST(PaletteOps, ModulationWithWhiteCopiesTheRangeAndLeavesTheRest) {
  std::vector<uint8_t> src = Palette();
  std::vector<uint8_t> dst(src.size(), 0xEE);
  const uint8_t white[4] = {255, 255, 255, 255};
  // Both ends of the range are included: entries 2 to 5 are bytes 8 to 23.
  TintPaletteRange(dst.data(), src.data(), 2, 5, white, 0, 255);
  for (size_t i = 0; i < dst.size(); ++i) {
    const bool inRange = i >= 8 && i < 24;
    EXPECT_EQ(dst[i], inRange ? src[i] : 0xEE) << i;
  }
  // first > last changes nothing; dst may be src.
  std::vector<uint8_t> same = src;
  const uint8_t half[4] = {128, 128, 128, 128};
  TintPaletteRange(same.data(), same.data(), 5, 2, half, 0, 255);
  EXPECT_EQ(same, src);
  TintPaletteRange(same.data(), same.data(), 0, 0, half, 0, 255);
  // Alpha has three factors (entry, tint, last argument), hence the divisor 255 x 255 = 65025: 11
  // x 128 x 255 / 65025 gives 5. A colour byte has two factors and divides by 255: 48 x 128 / 255
  // gives 24.
  EXPECT_EQ(same[0], uint8_t((uint32_t(src[0]) * 128 * 255) / 65025));
  EXPECT_EQ(same[1], uint8_t((uint32_t(src[1]) * 128) / 255));
}

TEST(PaletteOps, ShiftModes) {
  const uint8_t red[4] = {200, 255, 0, 0};
  // A value step alone changes only the alpha byte.
  {
    uint8_t e[4] = {200, 255, 0, 0};
    const uint8_t colour[4] = {128, 0, 0, 40};
    TintPaletteRange(e, red, 0, 0, colour, 1, 255);
    EXPECT_EQ(e[0], uint8_t((200u * 128 * 255) / 65025));
    EXPECT_EQ(e[1], 255);
    EXPECT_EQ(e[2], 0);
    EXPECT_EQ(e[3], 0);
  }
  // A hue step of 85 x 32 = 2720 from red (0) lands just before green.
  {
    uint8_t e[4];
    const uint8_t colour[4] = {255, 85, 0, 0};
    TintPaletteRange(e, red, 0, 0, colour, 1, 255);
    uint8_t expected[4] = {200, 0, 0, 0};
    HsvToRgb(expected, 2720, 8191, 255);  // saturation is clamped below 8192 by the shift
    EXPECT_EQ(e[1], expected[1]);
    EXPECT_EQ(e[2], expected[2]);
    EXPECT_EQ(e[3], expected[3]);
  }
  // A negative saturation step to grey; the value step (-8: -16 + 2) darkens.
  {
    uint8_t e[4];
    // The steps are signed values carried in unsigned bytes. Value becomes 255 - 14 = 241, and
    // with no saturation left all three colour bytes equal it.
    const uint8_t colour[4] = {255, 0, uint8_t(int8_t(-128)), uint8_t(int8_t(-8))};
    TintPaletteRange(e, red, 0, 0, colour, 2, 255);
    EXPECT_EQ(e[1], 241);
    EXPECT_EQ(e[2], 241);
    EXPECT_EQ(e[3], 241);
  }
  // Black or transparent entries are not shifted.
  for (const Entry& s : {Entry{200, 0, 0, 0}, Entry{0, 255, 0, 0}}) {
    uint8_t e[4];
    const uint8_t colour[4] = {255, 50, 50, 50};
    TintPaletteRange(e, s.data(), 0, 0, colour, 1, 255);
    EXPECT_EQ(e[1], s[1]);
    EXPECT_EQ(e[2], s[2]);
    EXPECT_EQ(e[3], s[3]);
  }
}

TEST(PaletteOps, FlattenCompositesOverTheScaledBackgroundAndEndsWithTheAlpha) {
  std::vector<uint8_t> src = {128, 200, 100, 50, 255, 10, 20, 30};
  std::vector<uint8_t> dst(8, 0);
  const uint8_t colour[4] = {255, 255, 255, 255};
  const uint8_t background[4] = {9, 100, 200, 40};
  FlattenPaletteRange(dst.data(), src.data(), 0, 1, colour, 0, background, 77);
  // The expectation truncates the scaled background before blending and uses signed integers,
  // because a colour darker than the background makes the difference negative.
  const int32_t k1 = int32_t(100 * colour_data::kBackgroundScale),
                k2 = int32_t(200 * colour_data::kBackgroundScale),
                k3 = int32_t(40 * colour_data::kBackgroundScale);
  EXPECT_EQ(dst[0], 77);
  EXPECT_EQ(dst[1], uint8_t(k1 + ((200 - k1) * 128) / 255));
  EXPECT_EQ(dst[2], uint8_t(k2 + ((100 - k2) * 128) / 255));
  EXPECT_EQ(dst[3], uint8_t(k3 + ((50 - k3) * 128) / 255));
  // An opaque entry keeps its modulated colour.
  EXPECT_EQ(dst[4], 77);
  EXPECT_EQ(dst[5], 10);
  EXPECT_EQ(dst[6], 20);
  EXPECT_EQ(dst[7], 30);
  // Any mode other than 0 changes nothing.
  std::vector<uint8_t> untouched(8, 0x5A);
  FlattenPaletteRange(untouched.data(), src.data(), 0, 1, colour, 1, background, 77);
  EXPECT_EQ(untouched, std::vector<uint8_t>(8, 0x5A));
}

TEST(PaletteOps, Downsample2xAveragesEachByteAndDropsOddEdges) {
  // 5 x 3 pixels: the result is 2 x 1.
  std::vector<uint8_t> src(5 * 3 * 4);
  for (size_t i = 0; i < src.size(); ++i) src[i] = uint8_t(i * 3);
  std::vector<uint8_t> dst(16, 0xEE);
  Downsample2x(dst.data(), 5, 3, src.data());
  for (uint32_t x = 0; x < 2; ++x)
    for (uint32_t c = 0; c < 4; ++c) {
      // a and b are neighbours in the upper row; d and e lie one row below, 5 x 4 = 20 bytes
      // further on.
      const uint32_t a = src[8 * x + c], b = src[8 * x + 4 + c], d = src[20 + 8 * x + c],
                     e = src[20 + 8 * x + 4 + c];
      // For x = 0 and c = 0 the bytes are 0, 12, 60 and 72: their sum 144 >> 2 gives 36. The sum
      // needs more than eight bits, and the shift rounds down.
      EXPECT_EQ(dst[4 * x + c], uint8_t((a + b + d + e) >> 2)) << x << " " << c;
    }
  for (size_t i = 8; i < dst.size(); ++i) EXPECT_EQ(dst[i], 0xEE);
  // A width or height of 1 writes nothing.
  std::vector<uint8_t> none(8, 0xEE);
  Downsample2x(none.data(), 1, 4, src.data());
  Downsample2x(none.data(), 4, 1, src.data());
  EXPECT_EQ(none, std::vector<uint8_t>(8, 0xEE));
}

}  // namespace
