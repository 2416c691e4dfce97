/*
 * Copies the back buffer into a texture and draws it back through a shader. DrawCopyFilterEffect
 * sets the order: save the targets, bind the back buffer, turn blending and alpha test off,
 * resolve, draw with DrawCopyFilterPass, restore. The resolve has to precede the pass, which
 * samples its result.
 */
#include "render/effects/post/copy_filter_effect.h"

#include "engine/core/heap_object.h"
#include "render/commands/render_commands.h"
#include "render/context/render_interface.h"
#include "render/effects/post/effect_support.h"
#include "render/effects/post/post_effect_data.h"
#include "render/effects/post/post_effect_settings.h"
#include "render/renderer.h"

CopyFilterEffect::CopyFilterEffect(PostEffectStage* owner) : EffectBase(owner) {
  // A back-buffer size of 0 gives null here, and DrawCopyFilterEffect returns 0 for as long as
  // copyTexture is null.
  copyTexture = CreateEffectTexture(BackBufferWidth(), BackBufferHeight(), kCopyFilterTextureFormat);
  BindEffectParameter(&param, kCopyFilterParameterName);
}

CopyFilterEffect::~CopyFilterEffect() { DeferTextureRelease(copyTexture); }

uint32_t CopyFilterEffect::Run() { return DrawCopyFilterEffect(this); }

void RestoreSavedTargetsD(CopyFilterEffect* effect) {
  RestoreSavedTargets(&effect->savedColourSurface, &effect->savedDepthSurface);
}

uint32_t DrawCopyFilterPass(CopyFilterEffect* effect) {
  if (!RefreshEffectHandle(&effect->param)) return 0;
  const SceneEffectSettings* s = gSceneEffectSettings.load(std::memory_order_acquire);
  RenderInterface* ri = gRenderInterface;
  EffectScratch scratch;
  EmitSetTexture(scratch.bytes, effect->copyTexture, 0);
  SetPixelSamplerAddress(ri, 0, kEffectAddressClamp);
  SetPixelSamplerFilter(ri, 0, kEffectFilterLinear);
  EmitBeginPassByName(scratch.bytes, &effect->param, kCopyFilterTechnique, 0, 1);
  // The three scalars in a scratch vector whose other words are zero; each
  // upload starts one float further.
  float v[6] = {kMatrixZero, kMatrixZero, kMatrixZero, kMatrixZero, kMatrixZero, kMatrixZero};
  // The settings pointer is loaded afresh in this function, so it is tested again; null gives
  // three zeros.
  for (int i = 0; i < 3; ++i) v[i] = s ? post_settings::CopyFilterScalars(*s)[i] : kMatrixZero;
  // With scalars a, b and c the registers get (a, b, c, 0), (b, c, 0, 0) and (c, 0, 0, 0). The
  // last upload reads v[2] to v[5], which is why v holds six floats.
  for (uint32_t r = 0; r < 3; ++r) EmitPixelFloatConstants(scratch.bytes, r, v + r, 1);
  DrawFullScreenRect(effect->owner);
  EmitEndPass(scratch.bytes, &effect->param);
  return 1;
}

uint32_t DrawCopyFilterEffect(CopyFilterEffect* effect) {
  const SceneEffectSettings* s = gSceneEffectSettings.load(std::memory_order_acquire);
  if (effect == nullptr || s == nullptr || post_settings::CopyFilterEnable(*s) == 0) return 0;
  if (effect->copyTexture == nullptr) return 0;  // mended: no texture, no copy
  SaveCurrentTargets(&effect->savedColourSurface, &effect->savedDepthSurface);
  if (Renderer* renderer = gRenderer.load()) EmitBackBufferTargets(renderer);
  RenderInterface* ri = gRenderInterface;
  SetAlphaBlendEnable(ri, 0);
  SetAlphaTestEnable(ri, 0);
  // The resolve reads render target 0, so the target switch above decides what is copied.
  EmitResolveInto(effect->copyTexture, kMatrixZero);
  const uint32_t drew = DrawCopyFilterPass(effect);
  // Runs before drew is tested, so the targets come back even when the pass recorded nothing.
  RestoreSavedTargetsD(effect);
  if (drew == 0) return 0;  // the two states stay off
  SetAlphaBlendEnable(ri, 1);
  SetAlphaTestEnable(ri, 1);
  return 1;
}

CopyFilterEffect* DeleteCopyFilterEffect(CopyFilterEffect* effect, uint32_t flags) {
  return DeleteHeapObject(effect, flags);
}
