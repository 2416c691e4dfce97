/*
 * Turns an image file held in memory into a device texture, in the same three steps for all three
 * entry points. ReadImage decodes the file and checks it against the caller's Request, the device
 * then makes a texture from the decoded image's own size and format, and FillTexture copies the
 * file's levels and derives the rest. Nothing is made on the device until the check has passed.
 * The caller's pointer receives the texture only after it has been filled.
 */
#include "sdk/d3dx/texture_from_memory.h"

#include <algorithm>
#include <cstring>

#include "sdk/d3dx/image_file.h"

namespace d3dx {

namespace {

// True for unblocked formats of four bytes a texel. It gates both the colour key and the box
// filter, which work on the bytes directly and would corrupt block-compressed data.
bool FourByteTexels(uint32_t format) {
  const d3d::TexelLayout layout = d3d::FormatTexelLayout(format);
  return layout.known && layout.blockWidth == 1 && layout.blockHeight == 1 && layout.bytesPerBlock == 4;
}

bool FromFile(uint32_t value) { return value == kDefault || value == 0; }

uint32_t ResourceTypeOf(ImageKind kind) {
  switch (kind) {
    case ImageKind::Cube:
      return d3d::kResourceTypeCubeTexture;
    case ImageKind::Volume:
      return d3d::kResourceTypeVolumeTexture;
    default:
      return d3d::kResourceTypeTexture;
  }
}

// What a caller asks of the file.
struct Request {
  ImageKind kind;
  uint32_t width, height, depth;
  uint32_t format;
  // Zero switches keying off, so a key of 0 cannot be asked for.
  uint32_t colourKey;
  ImageInfo* info;
};

// Reads the file and checks it against the request.
d3d::HRESULT ReadImage(d3d::Device* device, const void* data, uint32_t size, const Request& request,
                       DecodedImage* image) {
  // Tested before the data, so a null device gives kErrorInvalidCall even when the file is bad as
  // well.
  if (!device) return d3d::kErrorInvalidCall;
  // A readable file of another kind, such as a cube given to the 2D loader, counts as bad data and
  // not as a bad call.
  if (!DecodeImageFile(data, size, image) || image->kind != request.kind) return kErrorInvalidData;
  // Written before the size and format checks, so a caller refused by them still learns what the
  // file holds.
  if (request.info) {
    *request.info = ImageInfo{image->width,
                              image->height,
                              image->depth,
                              image->levels,
                              image->format,
                              ResourceTypeOf(image->kind),
                              uint32_t(image->fileFormat)};
  }
  if ((!FromFile(request.width) && request.width != image->width) ||
      (!FromFile(request.height) && request.height != image->height) ||
      (!FromFile(request.depth) && request.depth != image->depth) ||
      (!FromFile(request.format) && request.format != image->format))
    return d3d::kErrorInvalidCall;
  // Keying happens before FillTexture, so levels made by the box filter average the already
  // cleared texels.
  if (request.colourKey && FourByteTexels(image->format))
    for (auto& texels : image->subresources)
      for (size_t i = 0; i + 4 <= texels.size(); i += 4) {
        // The key is compared in host byte order: on a little-endian machine the key 0xFF00FF00
        // matches the bytes 00 FF 00 FF.
        uint32_t word;
        std::memcpy(&word, &texels[i], 4);
        if (word == request.colourKey) std::memset(&texels[i], 0, 4);
      }
  return d3d::kOk;
}

// One level of four-byte texels from the level above it: each texel the
// rounded mean of the (up to) 2 x 2 x 2 texels it covers, byte by byte.
void BoxDownsample(const uint8_t* source, uint32_t sw, uint32_t sh, uint32_t sd, uint8_t* dest, uint32_t dw,
                   uint32_t dh, uint32_t dd) {
  for (uint32_t z = 0; z < dd; ++z)
    for (uint32_t y = 0; y < dh; ++y)
      for (uint32_t x = 0; x < dw; ++x) {
        uint32_t sum[4] = {0, 0, 0, 0}, n = 0;
        // The upper bounds clip at the source's edge, so a source one texel wide gives one column
        // and n counts only what was read. With an odd width of 5 and a destination of 2, columns
        // 0 to 3 are read and column 4 is not. Each destination index doubled must lie inside the
        // source, or n would be 0 in the division below.
        for (uint32_t sz = 2 * z; sz < std::min(2 * z + 2, sd); ++sz)
          for (uint32_t sy = 2 * y; sy < std::min(2 * y + 2, sh); ++sy)
            for (uint32_t sx = 2 * x; sx < std::min(2 * x + 2, sw); ++sx) {
              const uint8_t* t = source + 4 * ((size_t(sz) * sh + sy) * sw + sx);
              for (int c = 0; c < 4; ++c) sum[c] += t[c];
              ++n;
            }
        uint8_t* out = dest + 4 * ((size_t(z) * dh + y) * dw + x);
        // Adding n / 2 rounds to nearest: a sum of 10 over 4 texels gives (10 + 2) / 4 = 3.
        for (int c = 0; c < 4; ++c) out[c] = uint8_t((sum[c] + n / 2) / n);
      }
}

// Copies the file's levels into the texture and makes the levels below them.
void FillTexture(d3d::BaseTexture* texture, const DecodedImage& image) {
  // The texture's own count rules: file levels beyond it are ignored, and levels the file lacks
  // are made below.
  const uint32_t levels = texture->LevelCount();
  for (uint32_t face = 0; face < texture->faces; ++face)
    for (uint32_t level = 0; level < levels; ++level) {
      uint8_t* texels = texture->LevelTexels(face, level);
      if (!texels) return;  // not within the stand-in's texel limit
      const size_t bytes = size_t(texture->LevelBytes(level));
      if (level < image.levels) {
        // Subresources run face by face, largest level first: with 4 levels in the file, face 2
        // level 1 is entry 9.
        const std::vector<uint8_t>& source = image.subresources[size_t(face) * image.levels + level];
        std::memcpy(texels, source.data(), std::min(bytes, source.size()));
      } else if (FourByteTexels(texture->format)) {
        // Relies on the file having at least one level, so level is at least 1 here. The level
        // above was filled on the previous turn, which would have returned had its texels been
        // null.
        const uint8_t* above = texture->LevelTexels(face, level - 1);
        BoxDownsample(
            above, d3d::LevelExtent(texture->width, level - 1), d3d::LevelExtent(texture->height, level - 1),
            d3d::LevelExtent(texture->depth, level - 1), texels, d3d::LevelExtent(texture->width, level),
            d3d::LevelExtent(texture->height, level), d3d::LevelExtent(texture->depth, level));
      }
    }
}

uint32_t AskedLevels(uint32_t mipLevels) { return mipLevels == kDefault ? 0 : mipLevels; }

}  // namespace

// Width, height and format serve only for the check in ReadImage. The texture is made from the
// decoded image, because the arguments may be kDefault or 0.
d3d::HRESULT CreateTexture2DFromMemory(d3d::Device* device, const void* data, uint32_t size, uint32_t width,
                                       uint32_t height, uint32_t mipLevels, uint32_t usage, uint32_t format,
                                       uint32_t pool, uint32_t, uint32_t, uint32_t colourKey, ImageInfo* info,
                                       void*, d3d::Texture** texture) {
  if (!texture) return d3d::kErrorInvalidCall;
  *texture = nullptr;
  DecodedImage image;
  const d3d::HRESULT hr = ReadImage(
      device, data, size, Request{ImageKind::Texture2D, width, height, 1, format, colourKey, info}, &image);
  if (d3d::Failed(hr)) return hr;
  d3d::Texture* made = device->CreateTexture(image.width, image.height, AskedLevels(mipLevels), usage,
                                             image.format, pool, 0, d3d::kResourceTypeTexture);
  if (!made) return d3d::kErrorOutOfMemory;
  FillTexture(made, image);
  *texture = made;
  return d3d::kOk;
}

// The edge length is checked against both width and height, so an explicit edge also refuses a
// file whose faces are not square.
d3d::HRESULT CreateCubeTextureFromMemory(d3d::Device* device, const void* data, uint32_t size,
                                         uint32_t edgeLength, uint32_t mipLevels, uint32_t usage,
                                         uint32_t format, uint32_t pool, uint32_t, uint32_t,
                                         uint32_t colourKey, ImageInfo* info, void*,
                                         d3d::CubeTexture** texture) {
  if (!texture) return d3d::kErrorInvalidCall;
  *texture = nullptr;
  DecodedImage image;
  const d3d::HRESULT hr =
      ReadImage(device, data, size,
                Request{ImageKind::Cube, edgeLength, edgeLength, 1, format, colourKey, info}, &image);
  if (d3d::Failed(hr)) return hr;
  d3d::CubeTexture* made =
      device->CreateCubeTexture(image.width, AskedLevels(mipLevels), usage, image.format, pool);
  if (!made) return d3d::kErrorOutOfMemory;
  FillTexture(made, image);
  *texture = made;
  return d3d::kOk;
}

// Here the caller's depth is checked; the 2D and cube loaders pass a fixed 1 instead, which the
// decoded image must match.
d3d::HRESULT CreateVolumeTextureFromMemory(d3d::Device* device, const void* data, uint32_t size,
                                           uint32_t width, uint32_t height, uint32_t depth,
                                           uint32_t mipLevels, uint32_t usage, uint32_t format, uint32_t pool,
                                           uint32_t, uint32_t, uint32_t colourKey, ImageInfo* info, void*,
                                           d3d::VolumeTexture** texture) {
  if (!texture) return d3d::kErrorInvalidCall;
  *texture = nullptr;
  DecodedImage image;
  const d3d::HRESULT hr = ReadImage(
      device, data, size, Request{ImageKind::Volume, width, height, depth, format, colourKey, info}, &image);
  if (d3d::Failed(hr)) return hr;
  d3d::VolumeTexture* made = device->CreateVolumeTexture(image.width, image.height, image.depth,
                                                         AskedLevels(mipLevels), usage, image.format, pool);
  if (!made) return d3d::kErrorOutOfMemory;
  FillTexture(made, image);
  *texture = made;
  return d3d::kOk;
}

}  // namespace d3dx
