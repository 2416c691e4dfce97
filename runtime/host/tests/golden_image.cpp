/*
 * Compares a rendered image with a stored PNG for tests, or rewrites that PNG when the environment
 * asks for it. CropFrame cuts the region of interest out of a raw RGBA frame, and MatchGolden
 * judges such an image, answering an empty string for a match and otherwise the reason as text. On
 * a mismatch it also saves the drawn image for inspection.
 */
#include "runtime/host/tests/golden_image.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sstream>

#include "runtime/png_file.h"

namespace zorn::testing {

RgbaImage CropFrame(const std::vector<uint8_t>& rgba, uint32_t width, uint32_t height, uint32_t x, uint32_t y,
                    uint32_t w, uint32_t h) {
  RgbaImage out;
  out.width = w;
  out.height = h;
  // Starts as transparent black, which is what remains wherever the crop reaches past the frame or
  // its buffer.
  out.pixels.assign(size_t(w) * h * 4, 0);
  for (uint32_t row = 0; row < h; ++row)
    for (uint32_t col = 0; col < w; ++col) {
      // Summed in 64 bits, since a large x plus col could wrap round in 32 and land back inside
      // the frame.
      const uint64_t sx = uint64_t(x) + col, sy = uint64_t(y) + row;
      if (sx >= width || sy >= height) continue;
      const size_t from = (size_t(sy) * width + size_t(sx)) * 4;
      if (from + 4 > rgba.size()) continue;
      std::memcpy(&out.pixels[(size_t(row) * w + col) * 4], &rgba[from], 4);
    }
  return out;
}

bool ReadPngFile(const std::string& path, RgbaImage* image) {
  return ReadPngRgba(path, &image->width, &image->height, &image->pixels);
}

bool WritePngFile(const std::string& path, const RgbaImage& image) {
  return WritePngRgba(path, image.width, image.height, image.pixels);
}

std::string MatchGolden(const std::string& path, const RgbaImage& image) {
  const char* write = std::getenv("GORVANE_WRITE_GOLDENS");
  // Exactly "1" selects writing; nothing is compared in that run.
  if (write && std::strcmp(write, "1") == 0)
    return WritePngFile(path, image) ? std::string() : "cannot write " + path;
  RgbaImage golden;
  if (!ReadPngFile(path, &golden)) return "cannot read the golden " + path;
  std::ostringstream why;
  if (golden.width != image.width || golden.height != image.height) {
    why << "size " << image.width << " x " << image.height << ", golden " << golden.width << " x "
        << golden.height;
  } else {
    uint64_t off = 0;
    int worst = 0;
    size_t first = 0;
    // Counts colour channels, not pixels, and relies on both images holding width * height * 4
    // bytes.
    for (size_t i = 0; i < image.pixels.size(); ++i) {
      const int d = std::abs(int(image.pixels[i]) - int(golden.pixels[i]));
      if (d > kGoldenTolerance) {
        // Byte index to pixel index: in a 10-wide image, i = 93 gives pixel 23, reported below as
        // (3, 2).
        if (off++ == 0) first = i / 4;
        if (d > worst) worst = d;
      }
    }
    if (off == 0) return {};
    why << off << " channels differ by more than " << kGoldenTolerance << " (at most " << worst
        << "), the first at pixel (" << first % image.width << ", " << first / image.width << ")";
  }
  // The drawn image goes where the test's temporary files go, to compare.
  const char* tmp = std::getenv("TEST_TMPDIR");
  // Uses the file name alone, so goldens with the same name in different folders share one drawn
  // file.
  const std::filesystem::path drawn = std::filesystem::path(tmp ? tmp : "/tmp") /
                                      ("drawn-" + std::filesystem::path(path).filename().string());
  if (WritePngFile(drawn.string(), image)) why << "; drawn: " << drawn.string();
  return why.str();
}

}  // namespace zorn::testing
