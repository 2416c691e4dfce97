#include "sdk/d3d/d3d_types.h"

namespace d3d {

uint64_t BaseTexture::LevelBytes(uint32_t level) const {
  const uint64_t slice = LevelSliceBytes(format, width, height, level);
  const uint64_t slices = LevelExtent(depth, level);
  return slice > UINT64_MAX / slices ? UINT64_MAX : slice * slices;
}

uint8_t* BaseTexture::LevelTexels(uint32_t face, uint32_t level) {
  const uint32_t levelCount = LevelCount();
  if (face >= faces || level >= levelCount) return nullptr;
  const uint64_t bytes = LevelBytes(level);
  if (bytes > kMaxTexelBytes) return nullptr;
  if (texels_.empty()) texels_.resize(size_t(faces) * levelCount);
  std::vector<uint8_t>& texels = texels_[size_t(face) * levelCount + level];
  if (texels.empty()) texels.assign(size_t(bytes), 0);
  return texels.data();
}

}  // namespace d3d
