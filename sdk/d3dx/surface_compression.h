// The texture-format library's surface compression: 32-bit texels into
// DXT1 or DXT5 blocks, and the decoding of such blocks (for tools and
// tests). The stand-in writes the blocks as the desktop GPU reads them:
// 8-byte DXT1 blocks {colour 0, colour 1 as 5:6:5 words, 32 bits of 2-bit
// indices, row by row from the low bits}, and 16-byte DXT5 blocks {alpha 0,
// alpha 1, 48 bits of 3-bit indices, then a DXT1 colour block}, little-endian.
//
// The encoder is our own and fixed: endpoints at the two ends of the
// diagonal of the block colours' bounding box that runs with the colours
// (a channel that falls as the widest one rises is taken the other way
// round), drawn in by a sixteenth of the extent, each texel the
// nearest colour of the block's palette; DXT5 alpha from the block's
// smallest and largest alpha with the eight-value ramp. Edge blocks of a
// size that is not a multiple of four repeat the last column and row.
#pragma once

#include <cstdint>

#include "sdk/d3d/d3d_types.h"

namespace d3dx {

inline constexpr uint32_t kFormatDxt1 = 0x1A200052u;
inline constexpr uint32_t kFormatDxt5 = 0x1A200054u;
// The only source format: texels of four bytes alpha, red, green, blue.
inline constexpr uint32_t kFormatLinearA8R8G8B8 = 0x18280086u;
// DXT1: texels whose alpha is below the alpha reference become
// transparent (the block's three-colour form); without the flag every
// texel is opaque.
inline constexpr uint32_t kCompressAlphaReference = 2;

// Compresses the width x height texels at `source` (sourcePitch bytes a
// row; the rectangle's top-left corner when given) into `dest` (destPitch
// bytes per row of blocks; the block at the point when given, which must
// lie on a four-texel boundary). alphaReference is in [0, 1] of the alpha
// range. kErrorInvalidCall for a null buffer, a format other than those
// above, a zero size or a point off the block grid; kOk otherwise.
d3d::HRESULT CompressSurface(void* dest, uint32_t destPitch, uint32_t width, uint32_t height,
                             uint32_t destFormat, const d3d::Point* destPoint, const void* source,
                             uint32_t sourcePitch, uint32_t sourceFormat, const d3d::Rect* sourceRect,
                             uint32_t flags, float alphaReference);

// The 16 texels of one block, row by row, as 0xAARRGGBB words.
void DecodeDxt1Block(const uint8_t block[8], uint32_t out[16]);
void DecodeDxt5Block(const uint8_t block[16], uint32_t out[16]);

}  // namespace d3dx
