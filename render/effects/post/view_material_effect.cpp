/*
 * Blends a screen material, textured with a copy taken in an earlier frame, over the current one,
 * then can copy the result for the next draw. The update moves the settings group into the
 * material and owns `active`; the draw owns `primed`, records the material and makes the copy
 * after it. Each flag drops when its own step finds the group disabled, so switching on again
 * starts afresh.
 */
#include "render/effects/post/view_material_effect.h"

#include <cstring>

#include "engine/core/heap_object.h"
#include "engine/math/saturating_truncate.h"
#include "render/context/render_interface.h"
#include "render/effects/post/effect_support.h"
#include "render/effects/post/material_fill_effect.h"
#include "render/effects/post/post_effect_data.h"
#include "render/effects/post/post_effect_settings.h"
#include "render/resources/graphics_object.h"
#include "render/resources/texture_object.h"
#include "render/views/screen_view.h"

namespace {

const CentredEffectGroup* Group() {
  const SceneEffectSettings* s = gSceneEffectSettings.load(std::memory_order_acquire);
  return s ? &post_settings::View(*s) : nullptr;
}

// The bits are copied without conversion, and the fourth word always ends as n, whatever the group
// holds there.
void SetColour(TexturedMaterial* m, const CentredEffectGroup& g, int32_t n) {
  std::memcpy(&m->colour[0], &g.red, 4);  // the group's four colour words, as they are
  std::memcpy(&m->colour[1], &g.green, 4);
  std::memcpy(&m->colour[2], &g.blue, 4);
  std::memcpy(&m->colour[3], &g.wordA, 4);
  m->colour[3] = n;
}

void SetParameterVector(TexturedMaterial* m, float v) {
  m->scale.x = v;
  m->scale.y = v;
  m->scale.z = kMatrixOne;
}

void SetWordM(TexturedMaterial* m, const CentredEffectGroup& g) {
  m->renderWordB = uint32_t(g.wordB);
  m->renderWordC = kViewMaterialWordAfterM;
}

}  // namespace

// Truncates toward zero: 1.0 gives 255 and 0.5 gives 127. The result is not held to a byte, so
// inputs above 1 go past 255, and a value that is not a number gives INT32_MIN.
int32_t ViewMaterialAlpha(float s) { return TruncateSaturating(s * kViewMaterialAlphaScale); }

ViewMaterialEffect::ViewMaterialEffect(PostEffectStage* owner) : EffectBase(owner) {
  const int32_t w = BackBufferWidth(), h = BackBufferHeight();
  viewTexture = CreateEffectTexture(w, h, kViewMaterialTextureFormat);
  if (TextureObject* item = AllocRenderItem()) {
    RegisterRenderItem(&itemHandle, item);  // PackViewFlags
    // The item takes the view texture with its size: the console hands the
    // registration words here, which this port's texture object would take
    // as the texture's size.
    if (auto* resolved = static_cast<GraphicsObject*>(GetRendererArrayEntry(&itemHandle))) {
      // Without a texture the item is still wrapped, but gets no sizes.
      const uint32_t sizes[2] = {uint32_t(w), uint32_t(h)};
      resolved->WrapTexture(0, viewTexture, viewTexture ? sizes : nullptr);
    } else if (itemHandle.handle == 0) {
      // Not registered: nothing else would ever free it.
      DeleteGraphicsObject(item, 1);
    }
  }
  BindEffectParameter(&param, kViewMaterialParameterName);
  ScreenViewSetup(&material, itemHandle);
  material.size.x = float(w);
  material.size.y = float(h);
  PlaceEffectMaterial(&material, kMatrixZero, kMatrixZero, kViewMaterialDepth);
  material.firstUv[0] = material.firstUv[1] = kMatrixZero;
  material.secondUv[0] = material.secondUv[1] = kMatrixOne;
  material.scale.x = material.scale.y = material.scale.z = kMatrixOne;
  // Makes the first enabled update take the full, unclamped path.
  active = 0;
}

ViewMaterialEffect::~ViewMaterialEffect() {
  // Goes through the release queue, since recorded commands may still name the texture when they
  // replay.
  DeferTextureRelease(viewTexture);
  DestroyRenderItemRef(&itemHandle);  // PrepareRendererEntry
}

void ViewMaterialEffect::Update() { UpdateViewMaterialEffect(this); }
uint32_t ViewMaterialEffect::Run() { return DrawViewMaterialEffect(this); }

void UpdateViewMaterialEffect(ViewMaterialEffect* effect) {
  const CentredEffectGroup* g = Group();
  if (effect == nullptr || g == nullptr) return;
  if (g->enable == 0) {
    effect->active = 0;
    return;
  }
  const int32_t n = ViewMaterialAlpha(g->firstValue);
  TexturedMaterial* m = &effect->material;
  // The first update after switching on fills the whole material and takes the position as given;
  // later ones refresh only the alpha, the render words and a bounded position. A centreX of -50
  // thus stays -50 once, then becomes 0.
  if (effect->active == 0) {
    effect->active = 1;
    SetParameterVector(m, g->secondValue);
    SetColour(m, *g, n);
    SetEffectMaterialPosition(m, g->centreX, g->centreY, kViewMaterialDepth);
    SetWordM(m, *g);
    return;
  }
  m->colour[3] = n;
  SetWordM(m, *g);
  float x = g->centreX, y = g->centreY;
  // The lower bound first: a position that is not a number becomes 0.
  if (!(x >= kMatrixZero)) x = kMatrixZero;
  if (x > float(BackBufferWidth())) x = float(BackBufferWidth());
  if (!(y >= kMatrixZero)) y = kMatrixZero;
  if (y > float(BackBufferHeight())) y = float(BackBufferHeight());
  SetEffectMaterialPosition(m, x, y, kViewMaterialDepth);
}

// Expects a caller that has found the group present and enabled. The priming call draws nothing,
// yet returns 1 so that the caller goes on to make the first copy.
uint32_t DrawViewMaterialPass(ViewMaterialEffect* effect) {
  if (effect->primed == 0) {
    effect->primed = 1;
    return 1;
  }
  if (!RefreshEffectHandle(&effect->param)) return 0;
  const CentredEffectGroup* g = Group();
  SetAlphaBlendEnable(gRenderInterface, 1);
  ScopedDepthState depthOff(0, 0);
  TexturedMaterial* m = &effect->material;
  // Written again from the group, so the draw follows the settings of this moment; the position
  // goes in without the update's bounds.
  SetParameterVector(m, g->secondValue);
  SetEffectMaterialPosition(m, g->centreX, g->centreY, kViewMaterialDepth);
  SetColour(m, *g, ViewMaterialAlpha(g->firstValue));
  DrawEffectMaterial(m);
  return 1;
}

void ResolveViewMaterialTexture(ViewMaterialEffect* effect) {
  EmitResolveInto(effect->viewTexture, kMatrixZero);
}

uint32_t DrawViewMaterialEffect(ViewMaterialEffect* effect) {
  const CentredEffectGroup* g = Group();
  if (effect == nullptr || g == nullptr) return 0;
  if (g->enable == 0) {
    // The next enabled draw primes again instead of showing a copy from before the pause.
    effect->primed = 0;
    return 0;
  }
  if (effect->viewTexture == nullptr) return 0;  // mended: no texture, no effect
  RenderInterface* ri = gRenderInterface;
  SetAlphaBlendEnable(ri, 0);
  SetAlphaTestEnable(ri, 0);
  if (DrawViewMaterialPass(effect) == 0) return 0;
  // Must follow the draw: the copy then includes the blended material, which feeds into the next
  // frame. With subStep at 0 the texture keeps its earlier contents.
  if (g->subStep != 0) ResolveViewMaterialTexture(effect);
  // Both states are left on, not put back to what they were on entry.
  SetAlphaBlendEnable(ri, 1);
  SetAlphaTestEnable(ri, 1);
  return 1;
}

ViewMaterialEffect* DeleteViewMaterialEffect(ViewMaterialEffect* effect, uint32_t flags) {
  return DeleteHeapObject(effect, flags);
}
