// How the stand-in lays out the texels of its textures: linear rows of
// texel blocks, levels halving down to one texel. The device has no GPU
// memory to tile, so locking answers these plain rows.
#pragma once

#include <cstdint>

namespace d3d {

// Blocks of blockWidth x blockHeight texels, bytesPerBlock bytes each. The
// layout comes from the format's low six bits (the texture format proper);
// formats outside the stand-in's table take four bytes per texel and are
// marked unknown.
struct TexelLayout {
  uint32_t blockWidth;
  uint32_t blockHeight;
  uint32_t bytesPerBlock;
  bool known;
};
TexelLayout FormatTexelLayout(uint32_t format);

// Size of a level along one axis: the size halved per level, at least 1.
inline uint32_t LevelExtent(uint32_t size, uint32_t level) {
  if (level >= 32) return 1;
  uint32_t s = size >> level;
  return s ? s : 1;
}
// Levels of a full chain: 1 + floor(log2(largest side)); 1 for sides of 0.
uint32_t FullMipChainLength(uint32_t width, uint32_t height, uint32_t depth);
// Levels a texture made with `levels` holds: 0 asks for the full chain,
// more than the full chain is cut to it.
uint32_t ResolvedLevelCount(uint32_t levels, uint32_t width, uint32_t height, uint32_t depth);
// Bytes of one row of blocks, and the rows of blocks, of a level's slice.
uint64_t LevelRowPitch(uint32_t format, uint32_t width, uint32_t level);
uint64_t LevelBlockRows(uint32_t format, uint32_t height, uint32_t level);
// Bytes of one slice of a level (a 2D level or a cube face's level is one
// slice; a volume level has LevelExtent(depth, level) slices); UINT64_MAX
// when it does not fit 64 bits.
uint64_t LevelSliceBytes(uint32_t format, uint32_t width, uint32_t height, uint32_t level);

}  // namespace d3d
