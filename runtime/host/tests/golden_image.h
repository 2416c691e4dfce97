// Golden images of the GPU plug-in's drawing tests: small PNGs kept in the
// source tree beside the tests. A test compares what the plug-in showed
// with its golden, channel by channel within kGoldenTolerance; with
// GORVANE_WRITE_GOLDENS=1 in the environment it writes the golden instead
// (to be looked at, then committed). A mismatch leaves the drawn image in
// the test's temporary folder for review.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zorn::testing {

// Llvmpipe rounds blending and filtering a little differently from one
// release to the next; two steps of 255 cover that and nothing visible.
inline constexpr int kGoldenTolerance = 2;

// An RGBA image, top row first.
struct RgbaImage {
  uint32_t width = 0, height = 0;
  std::vector<uint8_t> pixels;
};

// The rectangle (x, y, w, h) of a frame read back from a window (RGBA, top
// row first, `width` pixels a row); parts outside the frame are black.
RgbaImage CropFrame(const std::vector<uint8_t>& rgba, uint32_t width, uint32_t height, uint32_t x, uint32_t y,
                    uint32_t w, uint32_t h);

// Empty when `image` matches the golden PNG at `path` (or was written
// there); otherwise what differs.
std::string MatchGolden(const std::string& path, const RgbaImage& image);

// The PNG at `path` as RGBA; false when it cannot be read.
bool ReadPngFile(const std::string& path, RgbaImage* image);
bool WritePngFile(const std::string& path, const RgbaImage& image);

}  // namespace zorn::testing
