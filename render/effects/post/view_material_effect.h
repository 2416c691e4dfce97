// The view-material effect (index 4 of the stage's list): a textured
// material (the render-context layer's TexturedMaterial, the effects'
// "material B") with a render item and a screen-sized texture. Each frame
// its update (game thread) hands the material a screen position and values
// of the settings' centred effect group, and its draw (job worker) lets the
// material draw itself; with the group's copy switch set the render target
// is then copied into the effect's texture. The first frame after the
// effect is switched on draws nothing but still copies.
//
// The material's words as this effect writes them: the parameter vector is
// its scale, the colour block its colour (the fourth word the alpha n), the
// two corner pairs its texture coordinates, the word M its render word B
// and the word after it its render word C.
//
// Mended: a texture that could not be created skips the effect.
#pragma once

#include <cstdint>

#include "render/effects/post/effect_base.h"
#include "render/resources/handle_table.h"
#include "render/views/material.h"
#include "sdk/d3d/d3d_types.h"

class ViewMaterialEffect : public EffectBase {
 public:
  // ConstructViewMaterialEffect (see view_material_effect.cpp for the steps).
  explicit ViewMaterialEffect(PostEffectStage* owner);
  // DeleteViewMaterialEffect's body: the texture to the deferred release
  // lists, the render item unregistered and deleted (PrepareRendererEntry),
  // TexturedViewDestroy on the material (its member destructor).
  ~ViewMaterialEffect() override;
  void Update() override;
  uint32_t Run() override;

  uint32_t primed = 0;
  d3d::Texture* viewTexture = nullptr;
  HandleRef itemHandle{0, nullptr};
  HandleRef param{0, nullptr};
  TexturedMaterial material;
  uint32_t active = 0;
};

void UpdateViewMaterialEffect(ViewMaterialEffect* effect);    // slot 1
uint32_t DrawViewMaterialEffect(ViewMaterialEffect* effect);  // slot 2
uint32_t DrawViewMaterialPass(ViewMaterialEffect* effect);
void ResolveViewMaterialTexture(ViewMaterialEffect* effect);
ViewMaterialEffect* DeleteViewMaterialEffect(ViewMaterialEffect* effect, uint32_t flags);

// n = S x K2 truncated toward zero to a signed 32-bit word, saturating at
// the limits; not-a-number gives the most negative word.
int32_t ViewMaterialAlpha(float s);
