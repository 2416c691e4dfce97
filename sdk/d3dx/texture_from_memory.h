// The graphics helper library's texture creation from an image file in
// memory: a 2D texture from a PNG or a texture container, a cube or a
// volume texture from a texture container (image_file.h).
//
// Sizes and the format given as kDefault (or 0) are taken from the file;
// other values must be the file's (the stand-in does not scale or convert
// and refuses them with kErrorInvalidCall). Mip levels 0 or kDefault ask
// for the full chain. The file's levels are copied; the levels below them
// are made by a 2 x 2 (x 2) box filter for four-byte texel formats and left
// zero for the others, whatever the filters ask. A non-zero colour key
// turns four-byte texels equal to it into 0 (transparent black). The
// palette is not used. On failure the texture pointer is set to null and
// nothing is created: kErrorInvalidCall without a device or texture pointer
// or for sizes or a format the file does not have, kErrorInvalidData for
// data that is no image of the loader's kind (no data included); the image
// information is written once the file has been read.
#pragma once

#include <cstdint>

#include "sdk/d3d/d3d_device.h"

namespace d3dx {

inline constexpr uint32_t kDefault = 0xFFFFFFFFu;
inline constexpr uint32_t kFilterNone = 1;
inline constexpr uint32_t kFilterPoint = 2;
inline constexpr uint32_t kFilterLinear = 3;
inline constexpr uint32_t kFilterBox = 5;

// The file is not an image the library reads.
inline constexpr d3d::HRESULT kErrorInvalidData = int32_t(0x88760B59u);

struct ImageInfo {
  uint32_t width = 0, height = 0, depth = 0;
  uint32_t mipLevels = 0;  // levels in the file
  uint32_t format = 0;
  uint32_t resourceType = 0;     // d3d::kResourceType*
  uint32_t imageFileFormat = 0;  // ImageFileFormat
};

d3d::HRESULT CreateTexture2DFromMemory(d3d::Device* device, const void* data, uint32_t size, uint32_t width,
                                       uint32_t height, uint32_t mipLevels, uint32_t usage, uint32_t format,
                                       uint32_t pool, uint32_t filter, uint32_t mipFilter, uint32_t colourKey,
                                       ImageInfo* info, void* palette, d3d::Texture** texture);
d3d::HRESULT CreateCubeTextureFromMemory(d3d::Device* device, const void* data, uint32_t size,
                                         uint32_t edgeLength, uint32_t mipLevels, uint32_t usage,
                                         uint32_t format, uint32_t pool, uint32_t filter, uint32_t mipFilter,
                                         uint32_t colourKey, ImageInfo* info, void* palette,
                                         d3d::CubeTexture** texture);
d3d::HRESULT CreateVolumeTextureFromMemory(d3d::Device* device, const void* data, uint32_t size,
                                           uint32_t width, uint32_t height, uint32_t depth,
                                           uint32_t mipLevels, uint32_t usage, uint32_t format, uint32_t pool,
                                           uint32_t filter, uint32_t mipFilter, uint32_t colourKey,
                                           ImageInfo* info, void* palette, d3d::VolumeTexture** texture);

}  // namespace d3dx
