/*
 * Runs the bloom chain and then draws its results with the captured frame in one full-screen pass
 * on the default render targets. Run refuses to start without the chain's targets, records the
 * chain, restores the default targets and calls the composite. The composite folds the settings
 * switches into a mask, binds textures, uploads the constants of the set bits and draws with that
 * mask as pass number. Settings, auxiliary service, capture and render interface are globals,
 * loaded again by the functions that use them.
 */
#include "render/effects/post/scene_post_process_effect.h"

#include "engine/core/heap_object.h"
#include "engine/math/matrix.h"
#include "render/commands/render_commands.h"
#include "render/context/render_interface.h"
#include "render/effects/post/effect_support.h"
#include "render/effects/post/post_effect_settings.h"
#include "render/renderer.h"
#include "render/resources/render_target_set.h"
#include "render/scene/scene_effect_settings.h"
#include "render/services/aux_texture_service.h"
#include "render/services/screen_quads.h"
#include "render/views/view_camera.h"

const CompositeSamplerEntry kCompositeSamplers[kCompositeSamplerEntries] = {
    {0, 2, 1}, {2, 2, 2},  {3, 2, 1},  {6, 2, 2},  {0, 0, 0},  {0, 0, 0},
    {0, 0, 0}, {10, 2, 2}, {11, 2, 1}, {12, 2, 2}, {13, 2, 1},
};

namespace {

// The six render-context words the run and the composite keep, put back
// in this order.
ScopedRenderState SaveWords() {
  // Run puts these words back by calling Restore; the composite has no such call and leaves it to
  // the end of its local's scope, after the depth clear.
  return ScopedRenderState(RenderWord::kAlphaTestEnable, RenderWord::kAlphaBlendEnable,
                           RenderWord::kDepthEnable, RenderWord::kDepthWrite, RenderWord::kCullEnable,
                           RenderWord::kBlendMode);
}

ViewCamera* ThreadView() {
  Renderer* renderer = gRenderer.load();
  return renderer ? GetThreadRenderWordA(renderer) : nullptr;
}

void Upload(uint32_t reg, float x, float y, float z, float w) {
  EffectScratch scratch;
  const float v[4] = {x, y, z, w};
  EmitPixelFloatConstants(scratch.bytes, reg, v, 1);
}

}  // namespace

// The chain is initialised before its targets are created, as both work on the same object. The
// two default surfaces are plain pointer copies with no reference taken, so the destructor just
// clears them; without a renderer they stay null.
ScenePostProcessEffect::ScenePostProcessEffect(PostEffectStage* owner) : EffectBase(owner) {
  InitBloomChain(&chain);
  BindEffectParameter(&compositeShader, kBloomAdaptName);
  if (Renderer* renderer = gRenderer.load()) {
    defaultColourSurface = renderer->colourSurface;
    defaultDepthSurface = renderer->depthSurface;
  }
  CreateBloomChainTargets(&chain, owner);
}

ScenePostProcessEffect::~ScenePostProcessEffect() {
  ReleaseBloomChainTargets(&chain);
  defaultColourSurface = nullptr;
  defaultDepthSurface = nullptr;
}

uint32_t ScenePostProcessEffect::Run() { return DrawScenePostProcessEffect(this); }

uint32_t DrawScenePostProcessEffect(ScenePostProcessEffect* effect) {
  if (effect == nullptr || effect->chain.targetsReady == 0) return 0;
  effect->Update();
  // The chain comes before the default targets return, because its steps set render targets of
  // their own and the composite samples what they resolved.
  RunBloomChain(&effect->chain);
  RenderInterface* ri = gRenderInterface;
  ScopedRenderState saved = SaveWords();
  SetAlphaTestEnable(ri, 1);
  SetAlphaBlendEnable(ri, 0);
  SetDepthEnable(ri, 0);
  SetDepthWrite(ri, 0);
  SetCullEnable(ri, 0);
  SetBlendMode(ri, 0);
  EffectScratch scratch;
  // Without this the composite would draw into whichever target the chain set last.
  EmitRestoreDefaultTargets(scratch.bytes);
  if (Renderer* renderer = gRenderer.load()) renderer->targetRedirect = 0;
  CompositeScenePostProcess(effect);
  saved.Restore();
  return 1;
}

void CompositeScenePostProcess(ScenePostProcessEffect* effect) {
  const SceneEffectSettings* s = gSceneEffectSettings.load(std::memory_order_acquire);
  const AuxTextureService* aux = gAuxTextureService.load(std::memory_order_acquire);
  if (s == nullptr || aux == nullptr) return;
  using namespace post_settings;
  // Each switch is reduced to 0 or 1 so that it can be shifted into its bit; any nonzero setting
  // counts as on.
  const uint32_t range = RangeEnable(*s) != 0 && ThreadView() != nullptr ? 1 : 0;
  const uint32_t colour = ColourBlockEnable(*s) != 0 ? 1 : 0;
  const uint32_t bloom = Load(BloomEnable(*s)) != 0 ? 1 : 0;
  const uint32_t adaptB = Load(AdaptationB(*s)) != 0 ? 1 : 0;
  const uint32_t adaptA = Load(AdaptationA(*s)) != 0 ? 1 : 0;
  const uint32_t auxiliary = aux->enable != 0 && ThreadView() != nullptr ? 1 : 0;
  // Shifts bind tighter than |, so bloom and the colour block alone give 2 | 16 = 18: pass 18 is
  // drawn, and registers 27, 29, 30, 31 and 32 are uploaded.
  const uint32_t mask = range | bloom << 1 | adaptB << 2 | adaptA << 3 | colour << 4 | auxiliary << 5;
  RenderInterface* ri = gRenderInterface;
  ScopedRenderState saved = SaveWords();
  SetAlphaTestEnable(ri, 0);
  SetAlphaBlendEnable(ri, 0);
  SetDepthEnable(ri, 0);
  SetDepthWrite(ri, 0);
  SetCullEnable(ri, 0);
  BindCompositeTextures(effect, range, colour, bloom, adaptB, adaptA, auxiliary);
  EffectScratch scratch;
  const float zero[4] = {kMatrixZero, kMatrixZero, kMatrixZero, kMatrixZero};
  EmitVertexFloatConstants(scratch.bytes, 5, zero, 1);
  EmitPixelFloatConstants(scratch.bytes, 5, zero, 1);
  // The colour block goes out before the bloom although its bit is higher, and the tests compare
  // registers in this order. Bit 2 has no upload: adaptation B affects just the pass number and
  // the bindings.
  if (mask & 1) SetRangeBlendConstants(effect);
  if (mask & 16) SetColourTermConstants(effect);
  if (mask & 2) SetBloomConstants(effect);
  if (mask & 8) Upload(33, kCompositeAdaptValue, 0.0f, 0.0f, 0.0f);
  if (mask & 32) SetViewMatrixConstants(effect);
  DrawCompositePass(effect, mask);
  // Recorded even when the pass above was skipped for want of its shader. No rectangles are given,
  // so the clear is not limited to a part of the target.
  EmitClear(scratch.bytes, 0, nullptr, d3d::kClearDepth, 0, kMatrixOne, 0);
}

void BindCompositeTextures(ScenePostProcessEffect* effect, uint32_t range, uint32_t colourBlock,
                           uint32_t bloom, uint32_t adaptationB, uint32_t adaptationA, uint32_t auxiliary) {
  // The flags collect a union before anything is bound. Range, colour block and auxiliary all ask
  // for entry 2, the full depth capture on sampler 3, and it is still bound once.
  bool on[kCompositeSamplerEntries] = {};
  on[0] = true;
  if (range) on[1] = on[2] = on[3] = true;
  if (colourBlock) on[2] = true;
  if (bloom || adaptationB || adaptationA) {
    on[4] = on[5] = on[6] = false;
    // Bound outside the table and ahead of the capture check, so samplers 7, 8 and 9 are recorded
    // before sampler 0, and even without a capture.
    BindBloomChainTextures(&effect->chain);
  }
  if (auxiliary) on[2] = on[7] = on[8] = on[9] = on[10] = true;
  RenderTargetSet* capture = gRenderTargetSet.load();
  if (capture == nullptr) return;
  const AuxTextureService* aux = gAuxTextureService.load(std::memory_order_acquire);
  // Every entry's texture is fetched before any binding.
  d3d::Texture* textures[kCompositeSamplerEntries] = {
      ReferenceTexture(capture->fullColour),
      ReferenceTexture(capture->quarterColourB),
      ReferenceTexture(capture->fullDepth),
      ReferenceTexture(capture->quarterColourB),
      nullptr,
      nullptr,
      nullptr,
      aux ? aux->textures[0] : nullptr,
      aux ? aux->textures[2] : nullptr,
      aux ? aux->textures[1] : nullptr,
      aux ? aux->textures[3] : nullptr,
  };
  RenderInterface* ri = gRenderInterface;
  EffectScratch scratch;
  for (uint32_t i = 0; i < kCompositeSamplerEntries; ++i) {
    if (!on[i] || textures[i] == nullptr) continue;  // mended: no texture, no binding
    const CompositeSamplerEntry& e = kCompositeSamplers[i];
    SetPixelSamplerAddress(ri, e.sampler, e.address);
    SetPixelSamplerFilter(ri, e.sampler, e.filter);
    EmitSetTexture(scratch.bytes, textures[i], e.sampler);
  }
}

void BindBloomChainTextures(BloomChain* chain) {
  EffectScratch scratch;
  EmitSetTexture(scratch.bytes, chain->bloomBlurTexture, 7);
  // The streak combine resolves into extraTextures[0] and the blur into bloomBlurTexture, so the
  // chain must have run first for these samplers to show the current frame.
  EmitSetTexture(scratch.bytes, chain->extraTextures[0], 8);
  EmitSetTexture(scratch.bytes, chain->adaptTextureA, 9);
  RenderInterface* ri = gRenderInterface;
  for (uint32_t sampler : {7u, 8u, 9u}) SetPixelSamplerAddress(ri, sampler, kEffectAddressClamp);
  SetPixelSamplerFilter(ri, 7, kEffectFilterPoint);
  SetPixelSamplerFilter(ri, 8, kEffectFilterPoint);
  SetPixelSamplerFilter(ri, 9, kEffectFilterLinear);
}

void SetRangeBlendConstants(ScenePostProcessEffect*) {
  const SceneEffectSettings* s = gSceneEffectSettings.load(std::memory_order_acquire);
  if (s == nullptr || post_settings::RangeEnable(*s) == 0 || ThreadView() == nullptr) return;
  float v[7];
  for (int i = 0; i < 7; ++i) v[i] = post_settings::AsFloat(post_settings::RangeScalar(*s, i));
  const float a = v[0], b = v[1], c = v[2], d = v[3], e = v[4], f = v[5], g = v[6];
  // With a to g = 1, 2, 3, 4, 10, 8, 6 register 20 becomes (1/4, 1/4, 3, 1) and register 21 (8, 6,
  // 2, 0).
  Upload(20, kMatrixOne / (f - d), kMatrixOne / (e - g), c, a);
  Upload(21, f, g, b, kMatrixZero);
}

void SetColourTermConstants(ScenePostProcessEffect*) {
  const SceneEffectSettings* s = gSceneEffectSettings.load(std::memory_order_acquire);
  if (s == nullptr || post_settings::ColourBlockEnable(*s) == 0) return;
  using post_settings::AsFloat;
  using post_settings::ColourBlockWord;
  Upload(27, AsFloat(post_settings::ColourBlockScalar(*s, 0)),
         AsFloat(post_settings::ColourBlockScalar(*s, 1)), AsFloat(post_settings::ColourBlockScalar(*s, 2)),
         kMatrixOne);
  // Registers 29 and 30: the words m0..m3 and m1..m4, as they are.
  float m[5];
  for (int i = 0; i < 5; ++i) m[i] = AsFloat(ColourBlockWord(*s, i));
  // Five words fill two overlapping registers: 10 to 14 go out as (10, 11, 12, 13) and (11, 12,
  // 13, 14), so the same component of both holds neighbours m[i] and m[i + 1].
  Upload(29, m[0], m[1], m[2], m[3]);
  Upload(30, m[1], m[2], m[3], m[4]);
}

void SetBloomConstants(ScenePostProcessEffect*) {
  const SceneEffectSettings* s = gSceneEffectSettings.load(std::memory_order_acquire);
  if (s == nullptr) return;
  // q is sent twice, as the second word of register 31 and the first of 32. Unlike the range and
  // colour uploads, this one leaves the switch test to the caller.
  const float p = post_settings::AsFloat(post_settings::Load(post_settings::BloomScalarP(*s)));
  const float q = post_settings::AsFloat(post_settings::Load(post_settings::BloomScalarQ(*s)));
  // The words the registers leave unspecified are zero.
  Upload(31, p, q, 0.0f, 0.0f);
  Upload(32, q, 0.0f, 0.0f, 0.0f);
}

void SetViewMatrixConstants(ScenePostProcessEffect*) {
  const AuxTextureService* aux = gAuxTextureService.load(std::memory_order_acquire);
  ViewCamera* view = ThreadView();
  if (aux == nullptr || view == nullptr) return;
  Upload(34, aux->constant.x, aux->constant.y, aux->constant.z, aux->constant.w);
  Matrix4 transposed;
  // The matrix fills registers 35 to 38. The source's m[1], element (0, 1), arrives as the first
  // component of register 36.
  MatrixTranspose(&transposed, view->viewProjection);
  EffectScratch scratch;
  EmitPixelFloatConstants(scratch.bytes, 35, transposed.m, 4);
}

// Textures and constants are already recorded when the handle is refreshed, so a shader that does
// not resolve drops just the begin, quad and end records.
void DrawCompositePass(ScenePostProcessEffect* effect, uint32_t mask) {
  // Mended: without its effect the pass would replay with no effect behind it.
  if (!RefreshEffectHandle(&effect->compositeShader)) return;
  EffectScratch scratch;
  EmitBeginPassByName(scratch.bytes, &effect->compositeShader, kCompositeTechnique, mask, 0);
  RecordScaledScreenQuad(effect->owner, kMatrixZero, kMatrixZero, kMatrixOne, kMatrixOne, 1, kMatrixOne,
                         kMatrixOne);
  EmitEndPass(scratch.bytes, &effect->compositeShader);
}

ScenePostProcessEffect* DeleteScenePostProcessEffect(ScenePostProcessEffect* effect, uint32_t flags) {
  return DeleteHeapObject(effect, flags);
}
