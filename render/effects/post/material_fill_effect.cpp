/*
 * Draws a screen-sized ShaderMaterial in the settings' fill colour, and supplies small wrappers
 * that route material draws and placement to shared routines. The constructor sizes and places the
 * material once; after that each Run reads the current settings, tests the enable word, sets the
 * alpha states, copies the colour in and draws.
 */
#include "render/effects/post/material_fill_effect.h"

#include <cstring>

#include "engine/core/heap_object.h"
#include "render/context/render_interface.h"
#include "render/effects/post/effect_support.h"
#include "render/effects/post/post_effect_data.h"
#include "render/effects/post/post_effect_settings.h"
#include "render/render_passes.h"

void DrawEffectMaterial(ShaderMaterial* material) { RunRenderPassJobA(material); }
void DrawEffectMaterial(TexturedMaterial* material) { RunRenderPassJobB(material); }

void SetEffectMaterialPosition(AlignedView* material, float x, float y, float z) {
  material->SetViewPosition(x, y, z);
}

void PlaceEffectMaterial(AlignedView* material, float x, float y, float z) {
  PlaceViewLeftAligned(material, Vector4{x, y, z, kMatrixOne});
}

MaterialFillEffect::MaterialFillEffect(PostEffectStage* owner) : EffectBase(owner) {
  material.size.x = float(BackBufferWidth());
  material.size.y = float(BackBufferHeight());
  PlaceEffectMaterial(&material, kMatrixZero, kMatrixZero, kMaterialFillDepth);
}

uint32_t MaterialFillEffect::Run() { return DrawMaterialFillEffect(this); }

uint32_t DrawMaterialFillEffect(MaterialFillEffect* effect) {
  const SceneEffectSettings* s = gSceneEffectSettings.load(std::memory_order_acquire);
  if (effect == nullptr || s == nullptr) return 0;
  const float* colour = post_settings::FillColour(*s);
  int32_t enable;
  // Copying the bits, not converting the value, lets one word serve as both colour component and
  // switch: 0.5f is 0x3F000000, positive as an integer, and draws, while -1.0f is 0xBF800000,
  // negative, and skips.
  std::memcpy(&enable, &colour[3], 4);
  if (enable <= 0) return 0;  // +0.0, -0.0 and negative values skip
  RenderInterface* ri = gRenderInterface;
  SetAlphaBlendEnable(ri, 1);
  SetAlphaTestEnable(ri, 1);
  SetAlphaFunc(ri, 5);
  SetAlphaRef(ri, 0);
  std::memcpy(effect->material.colour, colour, 16);  // the settings' colour, word for word
  DrawEffectMaterial(&effect->material);
  return 1;
}

MaterialFillEffect* DeleteMaterialFillEffect(MaterialFillEffect* effect, uint32_t flags) {
  return DeleteHeapObject(effect, flags);
}
