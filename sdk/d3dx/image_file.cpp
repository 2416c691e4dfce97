/*
 * Decodes an image held in memory into one byte vector per face and level. DecodeImageFile picks
 * the decoder by the file's first bytes: DecodePng has libpng produce RGBA and repacks it, while
 * DecodeContainer checks the header and then cuts the data into levels. Both fill *image only
 * after their last check, so a failed decode leaves the caller's record as it was.
 */
#include "sdk/d3dx/image_file.h"

#include <png.h>

#include <cstring>
#include <memory>

#include "base/blob.h"
#include "sdk/d3d/d3d_types.h"
#include "sdk/d3dx/d3dx_data.h"
#include "sdk/d3dx/texture_container.h"

namespace d3dx {

namespace {

constexpr uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

// Returns false in every case, so a check can report and leave in one statement; a null error just
// drops the reason.
bool Fail(std::string* error, const std::string& reason) {
  if (error) *error = reason;
  return false;
}

bool DecodePng(const uint8_t* data, size_t size, DecodedImage* image, std::string* error) {
  png_image png;
  // libpng's simplified API needs the structure zeroed and its version set before the first read
  // call.
  std::memset(&png, 0, sizeof png);
  png.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&png, data, size)) {
    // The message lives inside png, so it is copied out before the structure is released.
    std::string reason = std::string("PNG: ") + png.message;
    png_image_free(&png);
    return Fail(error, reason);
  }
  // The header's size is checked before the pixel buffer is allocated; at the limit, 4096 x 4096 x
  // 4 bytes is 64 MiB.
  if (png.width == 0 || png.height == 0 || png.width > kMaxImageDimension ||
      png.height > kMaxImageDimension) {
    png_image_free(&png);
    return Fail(error, "PNG: size outside 1.." + std::to_string(kMaxImageDimension));
  }
  // Must be set between the two read calls: PNG_IMAGE_SIZE and the final read both depend on it,
  // and libpng converts other pixel layouts to these four bytes.
  png.format = PNG_FORMAT_RGBA;
  // Not zero-filled first: libpng writes every byte or fails.
  auto rgba = std::make_unique_for_overwrite<uint8_t[]>(PNG_IMAGE_SIZE(png));
  if (!png_image_finish_read(&png, nullptr, rgba.get(), 0, nullptr)) {
    std::string reason = std::string("PNG: ") + png.message;
    png_image_free(&png);
    return Fail(error, reason);
  }
  const uint32_t width = png.width, height = png.height;
  png_image_free(&png);

  std::vector<uint8_t> texels(size_t(width) * height * 4);
  for (size_t i = 0; i < size_t(width) * height; ++i) {
    const uint8_t* p = &rgba[4 * i];
    // Red 0x11, green 0x22, blue 0x33 and alpha 0x44 become 0x44112233; the memcpy stores that
    // word in the host's byte order.
    const uint32_t argb = (uint32_t(p[3]) << 24) | (uint32_t(p[0]) << 16) | (uint32_t(p[1]) << 8) | p[2];
    std::memcpy(&texels[4 * i], &argb, 4);
  }
  *image = DecodedImage{};
  image->kind = ImageKind::Texture2D;
  image->fileFormat = ImageFileFormat::Png;
  image->width = width;
  image->height = height;
  image->format = d3d::kFormatA8R8G8B8;
  image->subresources.push_back(std::move(texels));
  return true;
}

bool DecodeContainer(const uint8_t* data, size_t size, DecodedImage* image, std::string* error) {
  namespace c = container;
  ByteView view(data, size);
  // Comes before the field reads, whose results are dereferenced without a check of their own.
  if (size < c::kHeaderBytes) return Fail(error, "container: header cut short");
  const uint16_t version = *view.LE16(c::kVersionOffset), kind = *view.LE16(c::kKindOffset);
  const uint32_t width = *view.LE32(c::kWidthOffset), height = *view.LE32(c::kHeightOffset);
  const uint32_t depth = *view.LE32(c::kDepthOffset), levels = *view.LE32(c::kLevelsOffset);
  const uint32_t format = *view.LE32(c::kFormatOffset), dataBytes = *view.LE32(c::kDataBytesOffset);
  if (version != c::kVersion) return Fail(error, "container: version " + std::to_string(version));
  if (kind != c::kKind2D && kind != c::kKindCube && kind != c::kKindVolume)
    return Fail(error, "container: kind " + std::to_string(kind));
  if (width == 0 || height == 0 || depth == 0 || width > kMaxImageDimension || height > kMaxImageDimension ||
      depth > kMaxImageDimension)
    return Fail(error, "container: size outside 1.." + std::to_string(kMaxImageDimension));
  if (kind != c::kKindVolume && depth != 1) return Fail(error, "container: depth of a flat texture");
  if (kind == c::kKindCube && width != height) return Fail(error, "container: cube faces not square");
  // A chain longer than the size allows is refused here, which also bounds the loops over levels
  // below.
  if (levels == 0 || levels > d3d::FullMipChainLength(width, height, depth))
    return Fail(error, "container: " + std::to_string(levels) + " levels");
  if (!d3d::FormatTexelLayout(format).known) return Fail(error, "container: unknown texel format");

  const uint32_t faces = kind == c::kKindCube ? d3d::kCubeFaceCount : 1;
  uint64_t expected = 0;
  // Each level counts all its slices, and the slice count comes from the depth at that level.
  for (uint32_t level = 0; level < levels; ++level)
    expected += d3d::LevelSliceBytes(format, width, height, level) * d3d::LevelExtent(depth, level);
  expected *= faces;  // the limits keep this far inside 64 bits
  if (expected > kMaxImageTexelBytes) return Fail(error, "container: texels above the limit");
  if (dataBytes != expected) return Fail(error, "container: data size disagrees with the header");
  // The header's figure and the real file length must both match, so cut-off files and files with
  // trailing bytes are refused. The subtraction cannot wrap because size is at least kHeaderBytes.
  if (size - c::kHeaderBytes != expected)
    return Fail(error, "container: file size disagrees with the header");

  *image = DecodedImage{};
  image->kind = kind == c::kKindCube     ? ImageKind::Cube
                : kind == c::kKindVolume ? ImageKind::Volume
                                         : ImageKind::Texture2D;
  image->fileFormat = ImageFileFormat::TextureContainer;
  image->width = width;
  image->height = height;
  image->depth = depth;
  image->faces = faces;
  image->levels = levels;
  image->format = format;
  const uint8_t* p = data + c::kHeaderBytes;
  // The file stores all levels of one face before the next face, which gives the subresource order
  // face * levels + level. These sizes add up to expected, so p ends exactly at the end of the
  // data.
  for (uint32_t face = 0; face < faces; ++face)
    for (uint32_t level = 0; level < levels; ++level) {
      const size_t bytes =
          size_t(d3d::LevelSliceBytes(format, width, height, level) * d3d::LevelExtent(depth, level));
      image->subresources.emplace_back(p, p + bytes);
      p += bytes;
    }
  return true;
}

}  // namespace

bool DecodeImageFile(const void* data, size_t size, DecodedImage* image, std::string* error) {
  if (!image) return Fail(error, "no image record");
  const auto* bytes = static_cast<const uint8_t*>(data);
  if (!bytes || size == 0) return Fail(error, "no data");
  // The length is tested first so that memcmp does not read past a shorter input.
  if (size >= sizeof kPngSignature && std::memcmp(bytes, kPngSignature, sizeof kPngSignature) == 0)
    return DecodePng(bytes, size, image, error);
  if (size >= sizeof container::kMagic &&
      std::memcmp(bytes, container::kMagic, sizeof container::kMagic) == 0)
    return DecodeContainer(bytes, size, image, error);
  return Fail(error, "not a PNG or a texture container");
}

}  // namespace d3dx
