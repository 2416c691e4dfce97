/*
 * Draws the captured frame back to the screen through one shader pass per effect, as an offset, a
 * filter or a composite with further textures. The three draws share a path: test the enable word,
 * let BeginScreenPass resolve the capture and set the states, bind textures, open the technique,
 * upload constants, then let DrawRectAndEnd record the quad and close the pass. Whatever can
 * cancel a draw is tested before the technique opens, so a begun pass is always ended.
 */
#include "render/effects/post/screen_rect_effects.h"

#include "engine/core/heap_object.h"
#include "render/commands/render_commands.h"
#include "render/context/render_interface.h"
#include "render/effects/post/effect_support.h"
#include "render/effects/post/post_effect_data.h"
#include "render/effects/post/post_effect_settings.h"
#include "render/resources/render_target_set.h"
#include "render/scene/scene_effect_settings.h"
#include "render/services/post_effect_stage.h"
#include "render/services/screen_quads.h"

std::atomic<ScreenOffsetEffect*> gScreenOffsetEffect{nullptr};
std::atomic<ScreenFilterEffect*> gScreenFilterEffect{nullptr};

namespace {

// Without a render target set the result is an empty reference with handle 0, so callers can still
// record their binding and need no null test.
HandleRef CaptureReference(HandleRef RenderTargetSet::*member) {
  RenderTargetSet* set = gRenderTargetSet.load();
  return set ? set->*member : HandleRef{0, nullptr};
}

void ResolveCapture() {
  if (RenderTargetSet* set = gRenderTargetSet.load()) ResolveColourTarget(set);
}

// Closes the technique the caller opened with the same handle, so it has to come last, after the
// constants the quad is drawn with.
void DrawRectAndEnd(PostEffectStage* owner, HandleRef* param, const EffectRect& r) {
  RecordScreenQuad(owner, r.x0, r.y0, r.x1, r.y1);
  EffectScratch scratch;
  EmitEndPass(scratch.bytes, param);
}

// A screen pass draws once the capture is resolved and its effect is live,
// with blending and the alpha test off.
bool BeginScreenPass(HandleRef* param) {
  // The resolve comes first so that the textures bound later hold the frame as drawn up to here;
  // it happens even when the effect then fails to resolve. The three states are set without being
  // saved, so they stay off after the draw.
  ResolveCapture();
  if (!RefreshEffectHandle(param)) return false;
  RenderInterface* ri = gRenderInterface;
  SetAlphaBlendEnable(ri, 0);
  SetAlphaTestEnable(ri, 0);
  SetBlendMode(ri, 0);
  return true;
}

// One of the full-screen targets on `stage`, clamped and filtered linearly.
void BindCapturedTarget(EffectScratch* scratch, HandleRef RenderTargetSet::*target, uint32_t stage) {
  const HandleRef ref = CaptureReference(target);
  EmitCallObject(scratch->bytes, &ref, stage);
  SetPixelSamplerAddress(gRenderInterface, stage, kEffectAddressClamp);
  SetPixelSamplerFilter(gRenderInterface, stage, kEffectFilterLinear);
}

}  // namespace

EffectRect ScreenEffectRect(uint32_t useRect, int32_t x, int32_t y, int32_t width, int32_t height) {
  if (useRect == 0) return {kMatrixZero, kMatrixZero, kMatrixOne, kMatrixOne};
  // On a 1280 x 720 back buffer the rectangle x 320, y 180, 640 x 360 becomes (0.25, 0.25) to
  // (0.75, 0.75).
  const float rw = kMatrixOne / float(BackBufferWidth());
  const float rh = kMatrixOne / float(BackBufferHeight());
  // The far corner's sums wrap as the 32-bit words they are.
  const int32_t right = int32_t(uint32_t(x) + uint32_t(width));
  const int32_t bottom = int32_t(uint32_t(y) + uint32_t(height));
  return {float(x) * rw, float(y) * rh, float(right) * rw, float(bottom) * rh};
}

ScreenOffsetEffect::ScreenOffsetEffect(PostEffectStage* owner) : EffectBase(owner) {
  BindEffectParameter(&param, kScreenOffsetParameterName);
  // Published last, once the parameter is bound, so code that finds the object through the slot
  // sees its fields set up.
  gScreenOffsetEffect.store(this);
}

ScreenOffsetEffect::~ScreenOffsetEffect() { gScreenOffsetEffect.store(nullptr); }

uint32_t ScreenOffsetEffect::Run() { return DrawScreenOffsetEffect(this); }

ScreenFilterEffect::ScreenFilterEffect(PostEffectStage* owner) : EffectBase(owner) {
  BindEffectParameter(&param, kScreenFilterParameterName);
  gScreenFilterEffect.store(this);
}

ScreenFilterEffect::~ScreenFilterEffect() { gScreenFilterEffect.store(nullptr); }

uint32_t ScreenFilterEffect::Run() { return DrawScreenFilterEffect(this); }

uint32_t DrawScreenCompositeEffect(AnimatedPhaseEffect* effect) {
  const SceneEffectSettings* s = gSceneEffectSettings.load(std::memory_order_acquire);
  if (effect == nullptr || s == nullptr || s->compositeEnable == 0) return 0;
  // Mended: without its effect the pass would replay with no effect behind it.
  if (!BeginScreenPass(&effect->parameterHandle)) return 0;
  RenderInterface* ri = gRenderInterface;
  EffectScratch scratch;
  const HandleRef capture = CaptureReference(&RenderTargetSet::fullColour);
  EmitCallObject(scratch.bytes, &capture, 0);
  // Stage 0 belongs to the capture, hence the shift by one: stages 1 to 3 take
  // compositeTextures[0] to [2].
  for (uint32_t stage = 1; stage <= 3; ++stage)
    EmitCallObject(scratch.bytes, &s->compositeTextures[stage - 1], stage);
  for (uint32_t stage = 0; stage < 3; ++stage) {
    SetPixelSamplerAddress(ri, stage, kEffectAddressClamp);
    SetPixelSamplerFilter(ri, stage, kEffectFilterLinear);
  }
  // Stage 3 is the one that repeats and is sampled without blending between texels; the loop above
  // therefore stops at 2.
  SetPixelSamplerAddress(ri, 3, kEffectAddressWrap);
  SetPixelSamplerFilter(ri, 3, kEffectFilterPoint);
  EmitBeginPassByName(scratch.bytes, &effect->parameterHandle, kScreenCompositeTechnique, 0, 0);
  const float height = float(BackBufferHeight());
  const float r0[4] = {effect->phases[0], effect->phases[1], effect->phases[2],
                       kCompositeHeightNumerator / height};
  EmitPixelFloatConstants(scratch.bytes, 0, r0, 1);
  EmitPixelFloatConstants(scratch.bytes, 4, s->compositeConstant, 1);
  // This class holds its rectangle under other names: reserved acts as the useRect switch and the
  // four unsetWords as x, y, width and height, cast to signed so that negative positions survive.
  const EffectRect rect =
      ScreenEffectRect(effect->reserved, int32_t(effect->unsetWords[0]), int32_t(effect->unsetWords[1]),
                       int32_t(effect->unsetWords[2]), int32_t(effect->unsetWords[3]));
  DrawRectAndEnd(effect->owner, &effect->parameterHandle, rect);
  return 1;
}

uint32_t DrawScreenOffsetEffect(ScreenOffsetEffect* effect) {
  const SceneEffectSettings* s = gSceneEffectSettings.load(std::memory_order_acquire);
  if (effect == nullptr || s == nullptr || s->offsetEnable == 0) return 0;
  if (!BeginScreenPass(&effect->param)) return 0;  // mended as for the composite
  EffectScratch scratch;
  BindCapturedTarget(&scratch, &RenderTargetSet::fullColour, 0);
  BindCapturedTarget(&scratch, &RenderTargetSet::fullDepth, 1);
  EmitBeginPassByName(scratch.bytes, &effect->param, kScreenOffsetTechnique, 0, 0);
  const float w = float(BackBufferWidth()), h = float(BackBufferHeight());
  // Turns one pixel distance into texture units per axis: 2 pixels at 1280 x 720 give 0.0015625
  // across and about 0.00278 down.
  const float r0[4] = {s->offsetPixels / w, s->offsetPixels / h, kMatrixZero, kMatrixZero};
  EmitPixelFloatConstants(scratch.bytes, 0, r0, 1);
  DrawRectAndEnd(
      effect->owner, &effect->param,
      ScreenEffectRect(effect->useRect, effect->rectX, effect->rectY, effect->rectWidth, effect->rectHeight));
  return 1;
}

uint32_t DrawScreenFilterEffect(ScreenFilterEffect* effect) {
  const SceneEffectSettings* s = gSceneEffectSettings.load(std::memory_order_acquire);
  using namespace post_settings;
  // The pointers are tested ahead of the words read through them, and all tests precede the
  // capture resolve, so a switched-off filter records nothing.
  if (effect == nullptr || s == nullptr || FilterEnable(*s) == 0) return 0;
  // One combination of five words suppresses the filter.
  if (BlurSwitchMain(*s) == 1 && BlurSwitchPaired(*s) == 1 && Load(BlurSwitchMeasure(*s)) == 0 &&
      FilterSuppressWordA(*s) == 0 && FilterSuppressWordB(*s) == 1)
    return 0;
  if (!BeginScreenPass(&effect->param)) return 0;  // mended as for the composite
  EffectScratch scratch;
  BindCapturedTarget(&scratch, &RenderTargetSet::fullColour, 0);
  EmitBeginPassByName(scratch.bytes, &effect->param, kScreenFilterTechnique, effect->passNumber, 0);
  // Register 0 carries the size of one pixel in texture units, 1/1280 and 1/720 at that
  // resolution.
  const float r0[4] = {kMatrixOne / float(BackBufferWidth()), kMatrixOne / float(BackBufferHeight()),
                       kMatrixZero, kMatrixZero};
  EmitPixelFloatConstants(scratch.bytes, 0, r0, 1);
  DrawRectAndEnd(
      effect->owner, &effect->param,
      ScreenEffectRect(effect->useRect, effect->rectX, effect->rectY, effect->rectWidth, effect->rectHeight));
  return 1;
}

ScreenOffsetEffect* DeleteScreenOffsetEffect(ScreenOffsetEffect* effect, uint32_t flags) {
  return DeleteHeapObject(effect, flags);
}

ScreenFilterEffect* DeleteScreenFilterEffect(ScreenFilterEffect* effect, uint32_t flags) {
  return DeleteHeapObject(effect, flags);
}
