// The material fill effect (index 5 of the stage's list): draws one shader
// material (the render-context layer's ShaderMaterial, the effects'
// "material A") over the screen with the settings' fill colour, whenever
// that colour's fourth component, read as a signed integer, is positive.
//
// The material's operations as the effects use them: its draw is the
// overlay pass A (RunRenderPassJobA), its set-up placement (three floats)
// PlaceViewLeftAligned at (x, y, z), its screen position (three floats)
// SetViewPosition.
#pragma once

#include <cstdint>

#include "render/effects/post/effect_base.h"
#include "render/views/material.h"

class MaterialFillEffect : public EffectBase {
 public:
  // ConstructMaterialFillEffect: the material bound, its size the back
  // buffer's, placed at (0, 0, K).
  explicit MaterialFillEffect(PostEffectStage* owner);
  // DeleteMaterialFillEffect's body: MaterialViewDestroy on the material (run by
  // the member's destructor).
  ~MaterialFillEffect() override = default;
  uint32_t Run() override;

  uint32_t unusedWords[2] = {};
  ShaderMaterial material;
};

// Slot 2: 1 when drawn, 0 when the colour's fourth word is 0 or negative.
uint32_t DrawMaterialFillEffect(MaterialFillEffect* effect);
MaterialFillEffect* DeleteMaterialFillEffect(MaterialFillEffect* effect, uint32_t flags);

// The material operations the effects call (the slots of the material
// classes: 1 draw, 4 screen position, 11 set-up placement).
void DrawEffectMaterial(ShaderMaterial* material);
void DrawEffectMaterial(TexturedMaterial* material);
void SetEffectMaterialPosition(AlignedView* material, float x, float y, float z);
void PlaceEffectMaterial(AlignedView* material, float x, float y, float z);
