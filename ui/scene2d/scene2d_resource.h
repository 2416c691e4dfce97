// The image list of 2D objects, in its least form: what the 2D layer's
// build reads of it (its ready flag, the names of its pictures, its
// animation assets and names, its own instances and the shared-animation
// flag). Its owner builds the whole list (pictures as a graphics list,
// textures, its sprite view, selection and animation drawing).
#pragma once

#include <cstdint>

#include "ui/ag2d/ag2d_asset.h"
#include "ui/ag2d/ag2d_instance.h"

inline constexpr uint32_t kScene2DResourceNameBytes = 16;

class Scene2DResource {
 public:
  uint32_t readyFlag = 0;  // non-zero once the list's data are loaded
  // The picture list's entry names; null: no picture list.
  const char (*pictureNames)[kScene2DResourceNameBytes] = nullptr;
  int32_t pictureCount = 0;
  Ag2dAssetHolder* animationAssets = nullptr;  // one holder per animation
  const char (*animationNames)[kScene2DResourceNameBytes] = nullptr;
  int32_t animationCount = 0;
  Ag2dInstance* instances = nullptr;  // the list's own instances, one per animation, or null
  int32_t sharedAnimation = 0;        // 1: the list animates its own instances
};

// The address of animation asset holder i, null when i is negative (also
// called ImageListAnimationAsset).
inline Ag2dAssetHolder* Scene2DAssetAt(Scene2DResource* list, int32_t i) {
  if (!list || i < 0 || !list->animationAssets) return nullptr;
  return &list->animationAssets[i];
}
