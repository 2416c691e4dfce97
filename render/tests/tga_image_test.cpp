// TGA images: attaching files from the project's writer (flips, palette
// reversal, the checks that keep a malformed file out), images over caller
// buffers, owned images and their headers.
#include "render/resources/tga_image.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/core/engine_heap.h"
#include "engine/core/tests/test_heaps.h"
#include "engine/core/thread_heap.h"
#include "tools/fixtures/tga_writer.h"

namespace {

using fixtures::TgaSpec;
using fixtures::WriteTga;

class TgaImageTest : public ::testing::Test {
 protected:
  engine_test::ArenaHeaps heaps_{size_t(4) << 20, 3, 512};
};

// A 32-bit image of w x h whose pixel (x, y), in file order, holds
// {x, y, 0, 0xAA}.
std::vector<uint8_t> Pixels32(uint16_t w, uint16_t h) {
  std::vector<uint8_t> p;
  for (uint16_t y = 0; y < h; ++y)
    for (uint16_t x = 0; x < w; ++x) p.insert(p.end(), {uint8_t(x), uint8_t(y), 0, 0xAA});
  return p;
}

TEST_F(TgaImageTest, FlipsToTopLeft) {
  struct Case {
    uint8_t descriptor;
    uint16_t height;
    bool mirrored;  // rows reversed and each row mirrored
    bool reversed;  // rows reversed
  };
  const Case cases[] = {
      {0, 4, false, true},                               // bottom-up
      {0, 1, false, false},                              // height 1: never reordered
      {kTgaTopDown, 4, false, false},                    // already top-left
      {kTgaRightToLeft, 4, true, true},                  // bottom-up, right-to-left
      {kTgaTopDown | kTgaRightToLeft, 4, false, false},  // swapped twice: unchanged
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << int(c.descriptor) << " " << c.height);
    const uint16_t w = 3;
    std::vector<uint8_t> file = WriteTga({w, c.height, 2, 32, c.descriptor, {}, {}, Pixels32(w, c.height)});
    TgaImage image(1, 0);
    ASSERT_EQ(image.AttachTgaFile(7, file, 9), 1);
    EXPECT_EQ(image.index, 7);
    EXPECT_EQ(image.imageWidth, w);
    EXPECT_EQ(image.textureHeight, c.height);
    EXPECT_EQ(image.kind, 9u);
    EXPECT_EQ(image.header.descriptor, c.descriptor);  // the header still says what the file said
    const uint8_t* p = image.Pixels();
    EXPECT_EQ(p, file.data() + 18);  // inside the holder's buffer
    for (uint16_t y = 0; y < c.height; ++y) {
      for (uint16_t x = 0; x < w; ++x) {
        const uint8_t* px = p + 4 * (y * w + x);
        EXPECT_EQ(px[0], c.mirrored ? w - 1 - x : x) << x << "," << y;
        EXPECT_EQ(px[1], c.reversed ? c.height - 1 - y : y) << x << "," << y;
      }
    }
  }
}

TEST_F(TgaImageTest, ColourMappedFilesSkipTheIdAndReverseThePalette) {
  const std::vector<uint8_t> palette = {1, 2, 3, 4, 5, 6, 7, 8};  // B, G, R, A per entry
  const std::vector<uint8_t> pixels = {0, 1, 1, 0};               // 2 x 2, bottom-up
  const std::vector<uint8_t> file = WriteTga({2, 2, 1, 8, 0, {'i', 'd'}, palette, pixels});
  struct Case {
    uint32_t flip, swap;
    std::vector<uint8_t> palette;
    std::vector<uint8_t> pixels;
  };
  const Case cases[] = {
      {1, 1, {4, 3, 2, 1, 8, 7, 6, 5}, {1, 0, 0, 1}},
      {0, 1, {1, 2, 3, 4, 5, 6, 7, 8}, {0, 1, 1, 0}},  // no flip: no reversal either
      {1, 0, {1, 2, 3, 4, 5, 6, 7, 8}, {1, 0, 0, 1}},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> copy = file;
    TgaImage image(c.flip, c.swap);
    ASSERT_EQ(image.AttachTgaFile(1, copy, 0), 1);
    EXPECT_EQ(image.Palette(), copy.data() + 18 + 2);
    EXPECT_EQ(std::vector<uint8_t>(image.Palette(), image.Palette() + 8), c.palette) << c.flip << c.swap;
    EXPECT_EQ(std::vector<uint8_t>(image.Pixels(), image.Pixels() + 4), c.pixels) << c.flip << c.swap;
  }
}

TEST_F(TgaImageTest, MalformedFilesLeaveTheImageEmpty) {
  const std::vector<uint8_t> good = WriteTga({2, 2, 2, 32, 0, {}, {}, Pixels32(2, 2)});
  std::vector<std::vector<uint8_t>> bad = {
      std::vector<uint8_t>(17, 0),                                                   // no header
      std::vector<uint8_t>(good.begin(), good.end() - 1),                            // pixels cut
      WriteTga({2, 2, 2, 32, 0, std::vector<uint8_t>(200, 1), {}, Pixels32(2, 1)}),  // id eats the pixels
      WriteTga({2, 2, 1, 8, 0, {}, std::vector<uint8_t>(8, 0), {0, 1}}),             // short indexes
      WriteTga({2, 2, 2, 8, 0, {}, {}, {0, 1, 2, 3}}),  // true colour flipped at four bytes a pixel
      WriteTga({0xFFFF, 0xFFFF, 2, 32, 0, {}, {}, {}}),
  };
  std::vector<uint8_t> shortMap = WriteTga({1, 1, 1, 8, 0, {}, std::vector<uint8_t>(8, 0), {0}});
  shortMap[5] = 200;  // 200 entries claimed
  bad.push_back(shortMap);
  std::vector<uint8_t> narrowEntries = WriteTga({1, 1, 1, 8, 0, {}, std::vector<uint8_t>(8, 0), {0}});
  narrowEntries[7] = 16;  // 2-byte entries cannot be reversed as 4-byte ones
  bad.push_back(narrowEntries);
  for (size_t i = 0; i < bad.size(); ++i) {
    TgaImage image(1, 1);
    std::vector<uint8_t> held = good;
    ASSERT_EQ(image.AttachTgaFile(1, held, 0), 1);
    EXPECT_EQ(image.AttachTgaFile(2, bad[i], 0), 0) << i;
    EXPECT_EQ(image.Pixels(), nullptr) << i;
    EXPECT_EQ(image.Palette(), nullptr) << i;
  }
  // Without the flip, depth 8 true colour reads one byte a pixel and fits.
  std::vector<uint8_t> plain = WriteTga({2, 2, 2, 8, 0, {}, {}, {0, 1, 2, 3}});
  TgaImage image(0, 0);
  EXPECT_EQ(image.AttachTgaFile(2, plain, 0), 1);
}

TEST_F(TgaImageTest, IndexedAndOwnedImages) {
  uint8_t pixels[4] = {};
  uint8_t palette[1024] = {};
  TgaImage image;
  EXPECT_EQ(image.header.imageType, kTgaTrueColour);
  EXPECT_EQ(image.header.pixelDepth, 32);
  image.InitIndexedTgaImage(3, pixels, palette, 2, 2, 5);
  EXPECT_EQ(image.header.colourMapLength, 256);
  EXPECT_EQ(image.header.pixelDepth, 8);
  EXPECT_EQ(LockTgaPixels(&image), pixels);
  EXPECT_EQ(LockTgaPalette(&image), palette);
  EXPECT_EQ(image.pixelsLocked, 1u);
  EXPECT_EQ(image.paletteLocked, 1u);
  image.Release();
  EXPECT_EQ(GetTgaPixels(&image), nullptr);
  EXPECT_EQ(image.pixelsLocked, 0u);

  struct Case {
    uint32_t format;
    uint32_t pixelBytes, paletteBytes;
    uint8_t depth, type;
  };
  const Case cases[] = {
      {kTgaFormatIndexed8, 2048, 1024, 8, kTgaColourMapped},
      {kTgaFormatArgb32, 8192, 0, 32, kTgaTrueColour},
      {kTgaFormatArgb32B, 8192, 0, 32, kTgaTrueColour},
      {0x1234, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    OwnedTgaImage owned;
    const uint32_t description[4] = {0, 64, 32, c.format};
    owned.CreateOwnedTgaImage(description);
    EXPECT_EQ(owned.ownsBuffers, 1u);
    EXPECT_EQ(owned.PixelBytes(), c.pixelBytes);
    EXPECT_EQ(owned.PaletteBytes(), c.paletteBytes);
    EXPECT_EQ(owned.header.pixelDepth, c.depth);
    EXPECT_EQ(owned.header.imageType, c.type);
    EXPECT_EQ(owned.header.descriptor, kTgaTopDown);
    EXPECT_EQ(owned.Pixels() != nullptr, c.pixelBytes != 0);
    EXPECT_EQ(owned.Palette() != nullptr, c.paletteBytes != 0);
    if (owned.Pixels() != nullptr) {
      EXPECT_EQ(reinterpret_cast<uintptr_t>(owned.Pixels()) % 64, 0u);
      EXPECT_EQ(owned.Pixels()[c.pixelBytes - 1], 0);
    }
    if (owned.Palette() != nullptr) {
      EXPECT_EQ(reinterpret_cast<uintptr_t>(owned.Palette()) % 64, 0u);
    }
    owned.Release();
    EXPECT_EQ(owned.ownsBuffers, 0u);
    EXPECT_EQ(owned.Pixels(), nullptr);
  }
  const TgaHeader h = BuildTgaHeader(nullptr, kTgaFormatIndexed8, 4, 4);
  EXPECT_EQ(h.colourMapType, 1);
  // The header's file bytes go both ways.
  uint8_t bytes[kTgaHeaderBytes];
  WriteTgaHeader(h, bytes);
  EXPECT_EQ(bytes[5], 0);  // 256 entries, little-endian
  EXPECT_EQ(bytes[6], 1);
  const TgaHeader back = ReadTgaHeader(bytes);
  EXPECT_EQ(back.colourMapLength, 256);
  EXPECT_EQ(back.width, 4);
}

TEST_F(TgaImageTest, DeletingAHeapImageFreesItsBuffers) {
  auto* owned = NewHeapObject<OwnedTgaImage>();
  const uint32_t description[4] = {0, 8, 8, kTgaFormatArgb32};
  owned->CreateOwnedTgaImage(description);
  ASSERT_NE(owned->Pixels(), nullptr);
  DeleteTgaImage(owned, 1);
}

}  // namespace
