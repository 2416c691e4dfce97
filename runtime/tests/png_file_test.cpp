/*
 * Writes a 3 by 2 RGBA picture, reads it back to compare size and bytes, then checks that a
 * wrong-length buffer, a text file and a missing path are refused.
 */
#include "runtime/png_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

TEST(PngFile, APictureComesBackAsWrittenAndABadFileIsRefused) {
  const std::filesystem::path dir = std::filesystem::path(::testing::TempDir()) / "png_file_test";
  std::filesystem::create_directories(dir);
  std::vector<uint8_t> rgba;
  // 24 bytes from 0 to 253 in steps of 11, all different, so a swapped channel, row or column
  // would show.
  for (uint8_t i = 0; i < 3 * 2 * 4; ++i) rgba.push_back(uint8_t(i * 11));
  const std::string path = (dir / "picture.png").string();
  ASSERT_TRUE(zorn::WritePngRgba(path, 3, 2, rgba));
  uint32_t w = 0, h = 0;
  std::vector<uint8_t> read;
  ASSERT_TRUE(zorn::ReadPngRgba(path, &w, &h, &read));
  EXPECT_EQ(w, 3u);
  EXPECT_EQ(h, 2u);
  EXPECT_EQ(read, rgba);
  // Pixels that are not width x height x 4 bytes are not written.
  EXPECT_FALSE(zorn::WritePngRgba((dir / "short.png").string(), 3, 3, rgba));
  EXPECT_FALSE(std::filesystem::exists(dir / "short.png"));
  std::ofstream(dir / "text.png") << "not a picture";
  EXPECT_FALSE(zorn::ReadPngRgba((dir / "text.png").string(), &w, &h, &read));
  // w still held 3 from the good read, so the refused read must clear it.
  EXPECT_EQ(w, 0u);
  EXPECT_TRUE(read.empty());
  EXPECT_FALSE(zorn::ReadPngRgba((dir / "missing.png").string(), &w, &h, &read));
}

}  // namespace
