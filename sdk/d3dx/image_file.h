// Image files in memory as the graphics helper library reads them: PNG
// (through libpng) and this project's texture container
// (texture_container.h), decoded into the texels of each face and level.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace d3dx {

enum class ImageFileFormat : uint32_t { Png = 0, TextureContainer = 1 };
enum class ImageKind : uint32_t { Texture2D = 0, Cube = 1, Volume = 2 };

struct DecodedImage {
  ImageKind kind = ImageKind::Texture2D;
  ImageFileFormat fileFormat = ImageFileFormat::Png;
  uint32_t width = 0, height = 0, depth = 1;
  uint32_t faces = 1;
  uint32_t levels = 1;
  uint32_t format = 0;
  // The texels of each face and level, face * levels + level; a level
  // holds all its slices, laid out as the Direct3D stand-in lays out a
  // texture's level (sdk/d3d/texel_layout.h).
  std::vector<std::vector<uint8_t>> subresources;
};

// Reads one whole image file. A PNG becomes a one-level 2D image of
// d3d::kFormatA8R8G8B8 texels (32-bit words 0xAARRGGBB in the host's byte
// order); a texture container keeps its kind, levels and format. False,
// with the reason in *error when given, for anything else: an unknown or
// damaged file, sizes of 0 or above the limits of d3dx_data.h, a container
// whose counts disagree with its bytes or whose format has no known layout.
bool DecodeImageFile(const void* data, size_t size, DecodedImage* image, std::string* error = nullptr);

}  // namespace d3dx
