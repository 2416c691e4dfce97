/*
 * Attaches a named block of picture handles to a 2D scene and detaches it again. The scene stores
 * the block's address, not a copy, so the block must stay alive until TakeSceneSpecialBinding has
 * detached it.
 */
#include "ui/screen_set_common/scene_special_binding.h"

#include <cstring>

#include "ui/scene2d/scene2d_resource.h"

void GiveSceneSpecialBinding(Scene2DResource* scene, HandleRef block[kSceneSpecialHandles], const char* name,
                             const char* const pictures[kSceneSpecialHandles]) {
  if (scene == nullptr || block == nullptr || name == nullptr) return;
  for (int32_t k = 0; k < kSceneSpecialHandles; ++k) {
    // Emptied first, so a handle with no picture name does not keep what the block held before.
    block[k] = HandleRef{0, nullptr};
    if (pictures != nullptr && pictures[k] != nullptr) FindScene2DResource(&block[k], scene, pictures[k]);
  }
  // Elements match all 16 bytes of the name, so the rest stays zero.
  std::memset(scene->specialName, 0, sizeof scene->specialName);
  std::strncpy(scene->specialName, name, sizeof scene->specialName - 1);
  scene->specialHandles = block;
  scene->dirty = 1;
}

void TakeSceneSpecialBinding(Scene2DResource* scene, const HandleRef block[kSceneSpecialHandles]) {
  // If another block has been attached since, a late call with the old one leaves the newer
  // binding in place.
  if (scene == nullptr || scene->specialHandles != block) return;
  scene->specialHandles = nullptr;
  std::memset(scene->specialName, 0, sizeof scene->specialName);
}
