/*
 * Lends a scene a glow name and a block of texture handles, and takes them back. The scene keeps
 * the pointer to the caller's block, so the block must stay alive until TakeSceneGlowBinding is
 * called with it.
 */
#include "screens/set_common/scene_glow_binding.h"

#include <cstring>

#include "ui/scene2d/scene2d_resource.h"

void GiveSceneGlowBinding(Scene2DResource* scene, HandleRef block[kSceneGlowHandles], const char* name,
                          const char* const pictures[kSceneGlowHandles]) {
  if (scene == nullptr || block == nullptr || name == nullptr) return;
  for (int32_t k = 0; k < kSceneGlowHandles; ++k) {
    block[k] = HandleRef{0, nullptr};
    if (pictures != nullptr && pictures[k] != nullptr) FindScene2DResource(&block[k], scene, pictures[k]);
  }
  // Elements match all 16 bytes of the name, so the rest stays zero.
  std::memset(scene->specialName, 0, sizeof scene->specialName);
  // Stopping one byte short keeps the last zero as terminator, so a longer name is cut.
  std::strncpy(scene->specialName, name, sizeof scene->specialName - 1);
  scene->specialHandles = block;
  scene->dirty = 1;
}

void TakeSceneGlowBinding(Scene2DResource* scene, const HandleRef block[kSceneGlowHandles]) {
  // A block bound later by another owner is left in place.
  if (scene == nullptr || scene->specialHandles != block) return;
  scene->specialHandles = nullptr;
  std::memset(scene->specialName, 0, sizeof scene->specialName);
}
