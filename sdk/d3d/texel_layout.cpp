/*
 * Turns a texture format into its block layout and derives the sizes of mip levels from it. The
 * row pitch and the count of block rows combine into the slice size, while the chain length limits
 * how many levels a texture gets. The functions keep no state, so they can be called in any order.
 */
#include "sdk/d3d/texel_layout.h"

namespace d3d {

TexelLayout FormatTexelLayout(uint32_t format) {
  // Bits above the low six are ignored: 0x46 and 0x06 give the same layout.
  switch (format & 0x3F) {
    case 2:  // 8
      return {1, 1, 1, true};
    case 4:   // 5:6:5
    case 10:  // 8:8
      return {1, 1, 2, true};
    case 6:   // 8:8:8:8
    case 22:  // 24:8 depth
    case 36:  // 32-bit float
      return {1, 1, 4, true};
    case 18:  // DXT1: 4x4 texels in 8 bytes
      return {4, 4, 8, true};
    case 19:  // DXT2/3
    case 20:  // DXT4/5
      return {4, 4, 16, true};
    case 26:  // 16:16:16:16
      return {1, 1, 8, true};
    case 35:  // 32:32:32:32
      return {1, 1, 16, true};
    default:
      return {1, 1, 4, false};
  }
}

uint32_t FullMipChainLength(uint32_t width, uint32_t height, uint32_t depth) {
  uint32_t largest = width > height ? width : height;
  if (depth > largest) largest = depth;
  uint32_t n = 1;
  // Sides of 16 and 5 go 16, 8, 4, 2, 1, which makes 5 levels.
  while (largest > 1) {
    largest >>= 1;
    ++n;
  }
  return n;
}

uint32_t ResolvedLevelCount(uint32_t levels, uint32_t width, uint32_t height, uint32_t depth) {
  uint32_t full = FullMipChainLength(width, height, depth);
  return (levels == 0 || levels > full) ? full : levels;
}

uint64_t LevelRowPitch(uint32_t format, uint32_t width, uint32_t level) {
  TexelLayout l = FormatTexelLayout(format);
  uint64_t w = LevelExtent(width, level);
  // Rounds up to whole blocks: 10 texels of DXT1 take 3 blocks, 24 bytes.
  return (w + l.blockWidth - 1) / l.blockWidth * l.bytesPerBlock;
}

uint64_t LevelBlockRows(uint32_t format, uint32_t height, uint32_t level) {
  TexelLayout l = FormatTexelLayout(format);
  uint64_t h = LevelExtent(height, level);
  return (h + l.blockHeight - 1) / l.blockHeight;
}

uint64_t LevelSliceBytes(uint32_t format, uint32_t width, uint32_t height, uint32_t level) {
  const uint64_t pitch = LevelRowPitch(format, width, level), rows = LevelBlockRows(format, height, level);
  // Dividing first detects the overflow without multiplying.
  return pitch > UINT64_MAX / rows ? UINT64_MAX : pitch * rows;  // rows is at least 1
}

}  // namespace d3d
