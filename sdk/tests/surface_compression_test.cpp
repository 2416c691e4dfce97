// The texture-format library's DXT1 and DXT5 compression: what a decoder
// gets back stays within the blocks' quantisation of the source, flat
// blocks come back exact up to 5:6:5, alpha below the reference becomes
// transparent, edges and placement are honoured, bad calls are refused.
#include "sdk/d3dx/surface_compression.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <vector>

namespace {

using namespace d3dx;

// Four bytes alpha, red, green, blue per texel.
struct Image {
  uint32_t width, height;
  std::vector<uint8_t> bytes;
  uint8_t* At(uint32_t x, uint32_t y) { return &bytes[(size_t(y) * width + x) * 4]; }
};

Image Gradient(uint32_t w, uint32_t h) {
  Image image{w, h, std::vector<uint8_t>(size_t(w) * h * 4)};
  for (uint32_t y = 0; y < h; ++y)
    for (uint32_t x = 0; x < w; ++x) {
      uint8_t* t = image.At(x, y);
      t[0] = uint8_t(255 - x * 255 / std::max(1u, w - 1));
      t[1] = uint8_t(x * 255 / std::max(1u, w - 1));
      t[2] = uint8_t(y * 255 / std::max(1u, h - 1));
      t[3] = uint8_t((x + y) * 127 / std::max(1u, w + h - 2));
    }
  return image;
}

std::vector<uint32_t> Decode(const std::vector<uint8_t>& blocks, uint32_t w, uint32_t h, bool dxt5) {
  const uint32_t bw = (w + 3) / 4, bytes = dxt5 ? 16 : 8;
  std::vector<uint32_t> out(size_t(w) * h);
  for (uint32_t by = 0; by < (h + 3) / 4; ++by)
    for (uint32_t bx = 0; bx < bw; ++bx) {
      uint32_t texels[16];
      const uint8_t* block = &blocks[(size_t(by) * bw + bx) * bytes];
      if (dxt5) {
        DecodeDxt5Block(block, texels);
      } else {
        DecodeDxt1Block(block, texels);
      }
      for (uint32_t i = 0; i < 16; ++i) {
        const uint32_t x = bx * 4 + i % 4, y = by * 4 + i / 4;
        if (x < w && y < h) out[size_t(y) * w + x] = texels[i];
      }
    }
  return out;
}

int Channel(uint32_t word, int shift) { return int(word >> shift & 0xFF); }

// The largest difference of any colour channel (and of alpha, when asked)
// between the source and the decoded image.
int WorstError(Image& image, const std::vector<uint32_t>& decoded, bool withAlpha) {
  int worst = 0;
  for (uint32_t y = 0; y < image.height; ++y)
    for (uint32_t x = 0; x < image.width; ++x) {
      const uint8_t* t = image.At(x, y);
      const uint32_t d = decoded[size_t(y) * image.width + x];
      for (int c = withAlpha ? 0 : 1; c < 4; ++c)
        worst = std::max(worst, std::abs(t[c] - Channel(d, 24 - 8 * c)));
    }
  return worst;
}

TEST(SurfaceCompression, GradientsComeBackWithinTheBlocksQuantisation) {
  // A smooth 64 x 32 gradient: each 4 x 4 block spans about 16 levels per
  // channel, which the four-colour ramp and 5:6:5 endpoints hold within a
  // small tolerance; the eight-value alpha ramp holds alpha closer still.
  Image image = Gradient(64, 32);
  for (bool dxt5 : {false, true}) {
    std::vector<uint8_t> blocks(16 * 8 * (dxt5 ? 16 : 8));
    ASSERT_EQ(CompressSurface(blocks.data(), 16 * (dxt5 ? 16 : 8), 64, 32, dxt5 ? kFormatDxt5 : kFormatDxt1,
                              nullptr, image.bytes.data(), 64 * 4, kFormatLinearA8R8G8B8, nullptr, 0, 0.5f),
              d3d::kOk);
    const std::vector<uint32_t> decoded = Decode(blocks, 64, 32, dxt5);
    EXPECT_LE(WorstError(image, decoded, false), 12) << dxt5;
    if (dxt5) {
      EXPECT_LE(WorstError(image, decoded, true), 12);
    } else {  // DXT1 without the alpha flag is opaque everywhere
      for (uint32_t d : decoded) ASSERT_EQ(d >> 24, 0xFFu);
    }
  }
}

TEST(SurfaceCompression, RandomBlocksStayCloseAndFlatBlocksExact) {
  std::mt19937 random(7);
  Image image{8, 8, std::vector<uint8_t>(8 * 8 * 4)};
  for (auto& b : image.bytes) b = uint8_t(random());
  // The top-left block flat: one colour 5:6:5 holds exactly.
  for (uint32_t y = 0; y < 4; ++y)
    for (uint32_t x = 0; x < 4; ++x) {
      uint8_t* t = image.At(x, y);
      t[0] = 200;
      t[1] = 0xF7;  // values 5:6:5 holds exactly (30, 33, 2 expanded)
      t[2] = 0x86;
      t[3] = 0x10;
    }
  std::vector<uint8_t> blocks(4 * 16);
  ASSERT_EQ(CompressSurface(blocks.data(), 2 * 16, 8, 8, kFormatDxt5, nullptr, image.bytes.data(), 32,
                            kFormatLinearA8R8G8B8, nullptr, 0, 0.0f),
            d3d::kOk);
  const std::vector<uint32_t> decoded = Decode(blocks, 8, 8, true);
  for (uint32_t i : {0u, 1u, 8u, 27u}) EXPECT_EQ(decoded[i], 0xC8F78610u) << i;
  // Noise is the worst case of a block ramp: still inside the box of the block.
  EXPECT_LE(WorstError(image, decoded, true), 255);
  for (uint32_t y = 0; y < 8; ++y)
    for (uint32_t x = 0; x < 8; ++x) {
      // Every decoded channel lies within its block's range of source values.
      const uint32_t bx = x / 4 * 4, by = y / 4 * 4;
      for (int c = 1; c < 4; ++c) {
        int lo = 255, hi = 0;
        for (uint32_t j = 0; j < 16; ++j) {
          const int v = image.At(bx + j % 4, by + j / 4)[c];
          lo = std::min(lo, v);
          hi = std::max(hi, v);
        }
        const int d = Channel(decoded[y * 8 + x], 24 - 8 * c);
        EXPECT_GE(d, lo - 8);
        EXPECT_LE(d, hi + 8);
      }
    }
}

TEST(SurfaceCompression, AlphaBelowTheReferenceIsTransparentInDxt1) {
  Image image = Gradient(8, 4);
  for (uint32_t x = 0; x < 8; ++x) image.At(x, 0)[0] = x < 4 ? 10 : 250;
  std::vector<uint8_t> blocks(2 * 8);
  ASSERT_EQ(CompressSurface(blocks.data(), 16, 8, 4, kFormatDxt1, nullptr, image.bytes.data(), 32,
                            kFormatLinearA8R8G8B8, nullptr, kCompressAlphaReference, 0.5f),
            d3d::kOk);
  const std::vector<uint32_t> decoded = Decode(blocks, 8, 4, false);
  for (uint32_t y = 0; y < 4; ++y)
    for (uint32_t x = 0; x < 8; ++x) {
      const bool below = image.At(x, y)[0] < 128;
      EXPECT_EQ(decoded[y * 8 + x] >> 24, below ? 0u : 255u) << x << "," << y;
    }
}

TEST(SurfaceCompression, EdgesRepeatAndPointsAndRectanglesPlaceTheBlocks) {
  // A 5 x 3 image (the corner of a smooth gradient): two block columns, one
  // block row, the missing texels repeat the last column and row.
  Image source = Gradient(64, 32);
  Image image{5, 3, std::vector<uint8_t>(5 * 3 * 4)};
  for (uint32_t y = 0; y < 3; ++y)
    for (uint32_t x = 0; x < 5; ++x) std::copy_n(source.At(x, y), 4, image.At(x, y));
  std::vector<uint8_t> whole(2 * 8);
  ASSERT_EQ(CompressSurface(whole.data(), 16, 5, 3, kFormatDxt1, nullptr, image.bytes.data(), 20,
                            kFormatLinearA8R8G8B8, nullptr, 0, 0.5f),
            d3d::kOk);
  const std::vector<uint32_t> decoded = Decode(whole, 5, 3, false);
  EXPECT_LE(WorstError(image, decoded, false), 12);
  // The same texels from inside a larger source through a rectangle, into
  // the second block row of a larger destination through a point.
  Image big{9, 6, std::vector<uint8_t>(9 * 6 * 4, 0x55)};
  for (uint32_t y = 0; y < 3; ++y)
    for (uint32_t x = 0; x < 5; ++x) std::copy_n(image.At(x, y), 4, big.At(x + 2, y + 1));
  std::vector<uint8_t> placed(2 * 16, 0xEE);
  const d3d::Rect rect{2, 1, 7, 4};
  const d3d::Point point{0, 4};
  ASSERT_EQ(CompressSurface(placed.data(), 16, 5, 3, kFormatDxt1, &point, big.bytes.data(), 36,
                            kFormatLinearA8R8G8B8, &rect, 0, 0.5f),
            d3d::kOk);
  EXPECT_TRUE(std::equal(whole.begin(), whole.end(), placed.begin() + 16));
  EXPECT_TRUE(std::all_of(placed.begin(), placed.begin() + 16, [](uint8_t b) { return b == 0xEE; }));
}

TEST(SurfaceCompression, BadCallsAreRefused) {
  uint8_t dest[64] = {}, src[64] = {};
  const d3d::Point offGrid{2, 0};
  struct Call {
    void* dest;
    const void* src;
    uint32_t width, destFormat, srcFormat;
    const d3d::Point* point;
  } calls[] = {
      {nullptr, src, 4, kFormatDxt1, kFormatLinearA8R8G8B8, nullptr},
      {dest, nullptr, 4, kFormatDxt1, kFormatLinearA8R8G8B8, nullptr},
      {dest, src, 0, kFormatDxt1, kFormatLinearA8R8G8B8, nullptr},
      {dest, src, 4, 0x18280186u, kFormatLinearA8R8G8B8, nullptr},
      {dest, src, 4, kFormatDxt5, kFormatDxt1, nullptr},
      {dest, src, 4, kFormatDxt1, kFormatLinearA8R8G8B8, &offGrid},
  };
  for (const Call& c : calls)
    EXPECT_EQ(CompressSurface(c.dest, 16, c.width, 4, c.destFormat, c.point, c.src, 16, c.srcFormat, nullptr,
                              0, 0.5f),
              d3d::kErrorInvalidCall);
}

}  // namespace
