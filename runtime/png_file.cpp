/*
 * Writes and reads RGBA pictures through libpng's simplified API, in which a png_image carries the
 * size and format. Both writers share DescribeRgba, which refuses a buffer of the wrong length
 * before libpng reads from it.
 */
#include "runtime/png_file.h"

#include <png.h>

#include <cstring>

namespace zorn {

namespace {

// The description libpng writes an RGBA picture from; false when the pixels
// are not width x height x 4 bytes (or the picture is empty).
bool DescribeRgba(uint32_t width, uint32_t height, const std::vector<uint8_t>& pixels, png_image* png) {
  // Widened to size_t before multiplying, so the product is not cut to 32 bits on a 64-bit host; a
  // 2 x 2 picture needs 16 bytes.
  if (width == 0 || height == 0 || pixels.size() != size_t(width) * height * 4) return false;
  std::memset(png, 0, sizeof *png);
  png->version = PNG_IMAGE_VERSION;
  png->width = width;
  png->height = height;
  png->format = PNG_FORMAT_RGBA;
  return true;
}

}  // namespace

bool WritePngRgba(const std::string& path, uint32_t width, uint32_t height,
                  const std::vector<uint8_t>& pixels) {
  png_image png;
  if (!DescribeRgba(width, height, pixels, &png)) return false;
  return png_image_write_to_file(&png, path.c_str(), 0, pixels.data(), 0, nullptr) != 0;
}

std::vector<uint8_t> EncodePngRgba(uint32_t width, uint32_t height, const std::vector<uint8_t>& pixels) {
  png_image png;
  if (!DescribeRgba(width, height, pixels, &png)) return {};
  png_alloc_size_t size = 0;
  // With a null buffer libpng only reports the size needed; the second call encodes.
  if (!png_image_write_to_memory(&png, nullptr, &size, 0, pixels.data(), 0, nullptr)) return {};
  std::vector<uint8_t> out(size);
  if (!png_image_write_to_memory(&png, out.data(), &size, 0, pixels.data(), 0, nullptr)) return {};
  // The second call sets size to the bytes it wrote, so the rest is trimmed.
  out.resize(size);
  return out;
}

bool ReadPngRgba(const std::string& path, uint32_t* width, uint32_t* height, std::vector<uint8_t>* pixels) {
  *width = *height = 0;
  pixels->clear();
  png_image png;
  std::memset(&png, 0, sizeof png);
  png.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&png, path.c_str())) return false;
  png.format = PNG_FORMAT_RGBA;
  // PNG_IMAGE_SIZE depends on the format, so the format must be set first.
  pixels->assign(PNG_IMAGE_SIZE(png), 0);
  if (!png_image_finish_read(&png, nullptr, pixels->data(), 0, nullptr)) {
    png_image_free(&png);
    // Width and height are still 0 here, since they are set only after a full read.
    pixels->clear();
    return false;
  }
  *width = png.width;
  *height = png.height;
  return true;
}

}  // namespace zorn
