// The copy-and-filter effect (index 3 of the stage's list): copies what has
// been drawn so far into a screen-sized texture of its own and draws that
// back over the whole screen through a shader driven by three scalars of
// the settings, on the device's default surfaces, with the saved-target
// protocol around it (colour_matrix_effect.h).
//
// Mended: a texture that could not be created skips the effect (the resolve
// and the binding would take none as present).
#pragma once

#include <cstdint>

#include "render/effects/post/effect_base.h"
#include "render/resources/handle_table.h"
#include "sdk/d3d/d3d_types.h"

class CopyFilterEffect : public EffectBase {
 public:
  // ConstructCopyFilterEffect: the saved pair 0, the texture of the back
  // buffer's size (read once), param bound by name.
  explicit CopyFilterEffect(PostEffectStage* owner);
  // DeleteCopyFilterEffect's body: the texture to the deferred release lists.
  ~CopyFilterEffect() override;
  uint32_t Run() override;

  d3d::Texture* copyTexture = nullptr;
  HandleRef param{0, nullptr};
  d3d::Surface* savedColourSurface = nullptr;
  d3d::Surface* savedDepthSurface = nullptr;
};

// Slot 2: 1 when the pass drew, 0 otherwise.
uint32_t DrawCopyFilterEffect(CopyFilterEffect* effect);
// The textured pass: 0 when param does not resolve (nothing emitted).
uint32_t DrawCopyFilterPass(CopyFilterEffect* effect);
void RestoreSavedTargetsD(CopyFilterEffect* effect);
CopyFilterEffect* DeleteCopyFilterEffect(CopyFilterEffect* effect, uint32_t flags);
