// The image list of 2D objects as the 2D layer uses it: what the build and
// the drawing read of it (its ready flag, the names of its pictures, its
// texture table and sprite view, its animation assets and names, its own
// instances and the shared-animation flag) and the selection and animation
// play they call. Loading the list (pictures as a graphics list, frame
// resources) belongs to the object-model tasks; until they are written,
// whoever makes a list fills these fields.
#pragma once

#include <cstdint>

#include "engine/math/saturating_truncate.h"
#include "render/resources/handle_table.h"
#include "render/views/screen_view.h"
#include "render/views/sprite_view.h"
#include "ui/ag2d/ag2d_asset.h"
#include "ui/ag2d/ag2d_instance.h"
#include "ui/ag2d/ag2d_player.h"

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
  HandleRef* textureTable = nullptr;  // one texture handle per picture
  int32_t textureCount = 0;
  SpriteView* spriteView = nullptr;  // the view every picture is drawn through
  int32_t currentIndex = -1;         // the picture bound to the view; -1: none yet
  int32_t currentEntry = -1;         // the animation bound last
  float fixedStep = 1.0f;            // the step of instances played with the fixed-step flag
  uint8_t tintBytes[4] = {255, 255, 255, 255};
  int32_t tintEntry = -1;  // 0 or more: that entry's object takes the tint
  int32_t rebindWord = 0;  // 1: the list's instance of the current entry is bound again once
};

// The address of animation asset holder i, null when i is negative (also
// called ImageListAnimationAsset).
inline Ag2dAssetHolder* Scene2DAssetAt(Scene2DResource* list, int32_t i) {
  if (!list || i < 0 || !list->animationAssets) return nullptr;
  return &list->animationAssets[i];
}

// Binds picture `index` to the list's sprite view when it is not the
// current one; answers the view (also called ImageListSelect). An index
// beyond the texture table leaves the view as it is.
inline SpriteView* SelectScene2DPage(Scene2DResource* list, int32_t index) {
  if (index != list->currentIndex && index >= 0 && index < list->textureCount && list->textureTable) {
    list->currentIndex = index;
    ScreenViewSetup(list->spriteView, list->textureTable[index]);
  }
  return list->spriteView;
}

// Sets the step of the list's own instances (also called
// ImageListSetAnimationStep).
inline void SetScene2DStep(Scene2DResource* list, float step) {
  if (!list || !list->instances) return;
  for (int32_t i = 0; i < list->animationCount; ++i) list->instances[i].step = step;
}

// Plays animation entry i once (also called ImageListDrawAnimation): binds
// it when it changes (a given instance when it plays another asset),
// updates the instance (with the list's fixed step when fixedStep is
// non-zero), draws it, tints the tint entry's object and steps it. The variant is not used
// by this form: every entry holds one animation.
inline void DrawScene2D(Scene2DResource* list, int32_t i, int32_t variant, int32_t fixedStep,
                        Ag2dInstance* given) {
  (void)variant;
  if (!list) return;
  if (i >= 0 && i < list->animationCount && i != list->currentEntry) {
    list->currentEntry = i;
    if (!given && list->instances) Ag2dBindAsset(&list->instances[i], Scene2DAssetAt(list, i));
  } else {
    i = list->currentEntry;
  }
  Ag2dInstance* instance = given;
  if (!instance && list->instances && i >= 0 && i < list->animationCount) instance = &list->instances[i];
  if (!instance) return;
  if (given) {
    // A bind rewinds the instance: a given instance is bound only when it
    // does not play the entry's asset yet, so that it advances.
    Ag2dAssetHolder* asset = i >= 0 ? Scene2DAssetAt(list, i) : nullptr;
    if (asset && given->holder != asset) Ag2dBindAsset(given, asset);
  } else if (list->rebindWord == 1) {
    list->rebindWord = 0;
    Ag2dBindAsset(instance, Scene2DAssetAt(list, i));
  }
  Ag2dUpdate(instance);
  if (fixedStep != 0) instance->step = list->fixedStep;
  Ag2dDraw(instance);
  if (list->tintEntry >= 0) {
    if (Ag2dEntryObject* object = Ag2dGetEntryObject(instance, list->tintEntry)) {
      for (int k = 0; k < 4; ++k) object->colour[k] = list->tintBytes[k];
    }
  }
  Ag2dInstanceStep(instance);
}
