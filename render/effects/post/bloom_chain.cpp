/*
 * Builds the bloom chain's textures and surfaces, and each frame records the passes that turn the
 * scene into adapted brightness, a blurred bright image and streaks. Passes draw into a surface
 * and then resolve it into a texture, which is how a later pass or a later frame gets the result.
 * RunBloomChain fixes the order: measure, adapt, downsample, blur, streaks. The adaptation pair
 * carries state from frame to frame, while the blur and the streaks both start from the
 * downsampled image.
 */
#include "render/effects/post/bloom_chain.h"

#include <cstring>
#include <utility>

#include "render/commands/render_commands.h"
#include "render/context/render_interface.h"
#include "render/effects/post/effect_support.h"
#include "render/effects/post/post_effect_settings.h"
#include "render/renderer.h"
#include "render/resources/render_target_set.h"
#include "render/scene/scene_effect_settings.h"

namespace {

// Level 0 of the texture locked, every byte set to 0, unlocked.
void ClearTexture(d3d::Texture* texture) {
  d3d::Device* device = GetGraphicsDevice(gRenderer.load());
  if (device == nullptr || texture == nullptr) return;
  d3d::LockedRect locked;
  // A failed lock leaves the texture's contents as they were; creation goes on regardless.
  if (d3d::Failed(device->LockRect(texture, 0, &locked, nullptr, 0))) return;
  std::memset(locked.bits, 0, size_t(texture->LevelBytes(0)));
  device->UnlockRect(texture, 0);
}

// Clears whichever target is bound at that point in the command stream, so the caller must record
// its render target first.
void ClearTarget() {
  EffectScratch scratch;
  EmitClear(scratch.bytes, 0, nullptr, d3d::kClearAllTargets, 0, kMatrixOne, 0);
}

}  // namespace

void InitBloomChain(BloomChain* chain) {
  ResetEffectPresetRecord(&chain->preset);
  for (HandleRef* h :
       {&chain->downsampleShader, &chain->blurShader, &chain->measureShader, &chain->adaptShader})
    *h = HandleRef{0, nullptr};
}

void CreateBloomChainTargets(BloomChain* chain, PostEffectStage* owner) {
  chain->owner = owner;
  const int32_t w = BackBufferWidth(), h = BackBufferHeight();
  // Rounding down to a multiple of the reduction makes the later divisions exact. With a reduction
  // of 8, a 1366 by 768 back buffer gives 1360 by 768, and bloom images of 170 by 96.
  chain->width = w - w % int32_t(kBloomReduction);
  chain->height = h - h % int32_t(kBloomReduction);
  LoadEffectPreset(&chain->preset, int32_t(kScenePostProcessPreset));
  const int32_t m = int32_t(kBloomMeasureSize), a = int32_t(kBloomAdaptSize);
  const int32_t bw = chain->width / int32_t(kBloomReduction), bh = chain->height / int32_t(kBloomReduction);
  chain->measureTexture = CreateEffectTexture(m, m, kBloomFloatFormat);
  chain->measureTarget = CreateEffectSurface(m, m, kBloomFloatFormat);
  chain->adaptTextureA = CreateEffectTexture(a, a, kBloomFloatFormat);
  chain->adaptTextureB = CreateEffectTexture(a, a, kBloomFloatFormat);
  chain->adaptTarget = CreateEffectSurface(a, a, kBloomFloatFormat);
  chain->bloomSourceTexture = CreateEffectTexture(bw, bh, kBloomColourFormat);
  chain->bloomSourceTarget = CreateEffectSurface(bw, bh, kBloomColourFormat);
  chain->bloomBlurTexture = CreateEffectTexture(bw, bh, kBloomColourFormat);
  chain->bloomBlurTarget = CreateEffectSurface(bw, bh, kBloomColourFormat);
  for (d3d::Texture*& t : chain->extraTextures) t = CreateEffectTexture(bw, bh, kBloomColourFormat);
  chain->extraTarget = CreateEffectSurface(bw, bh, kBloomColourFormat);
  // The adaptation textures are read before any frame has written them, so they need a known
  // starting level; zero makes the first frame adapt up from black.
  for (d3d::Texture* t : {chain->adaptTextureA, chain->adaptTextureB, chain->bloomSourceTexture,
                          chain->bloomBlurTexture, chain->measureTexture})
    ClearTexture(t);
  BindEffectParameter(&chain->downsampleShader, kBloomDownsampleName);
  BindEffectParameter(&chain->blurShader, kBloomBlurName);
  BindEffectParameter(&chain->measureShader, kBloomMeasureName);
  BindEffectParameter(&chain->adaptShader, kBloomAdaptName);
  for (d3d::Rect& r : chain->rects) r = d3d::Rect{0, 0, m, m};
  // One missing texture or surface is enough to keep targetsReady at 0. Those that were created
  // stay in their fields for ReleaseBloomChainTargets.
  bool ready = chain->measureTexture && chain->measureTarget && chain->adaptTextureA &&
               chain->adaptTextureB && chain->adaptTarget && chain->bloomSourceTexture &&
               chain->bloomSourceTarget && chain->bloomBlurTexture && chain->bloomBlurTarget &&
               chain->extraTarget;
  for (d3d::Texture* t : chain->extraTextures) ready = ready && t;
  chain->targetsReady = ready ? 1 : 0;
}

// The release is deferred because commands already recorded can still name these objects when the
// render thread replays them. targetsReady is not reset here.
void ReleaseBloomChainTargets(BloomChain* chain) {
  DeferTextureRelease(chain->measureTexture);
  DeferSurfaceRelease(chain->measureTarget);
  DeferTextureRelease(chain->adaptTextureA);
  DeferTextureRelease(chain->adaptTextureB);
  DeferSurfaceRelease(chain->adaptTarget);
  DeferTextureRelease(chain->bloomSourceTexture);
  DeferSurfaceRelease(chain->bloomSourceTarget);
  DeferTextureRelease(chain->bloomBlurTexture);
  DeferSurfaceRelease(chain->bloomBlurTarget);
  DeferSurfaceRelease(chain->extraTarget);
  for (d3d::Texture* t : chain->extraTextures) DeferTextureRelease(t);
}

uint32_t AdaptLuminance(BloomChain* chain, float rate) {
  const SceneEffectSettings* s = gSceneEffectSettings.load(std::memory_order_acquire);
  // Either adaptation switch is enough to run the pass; with both at 0 the textures are neither
  // swapped nor redrawn.
  if (s == nullptr || (post_settings::Load(post_settings::AdaptationA(*s)) == 0 &&
                       post_settings::Load(post_settings::AdaptationB(*s)) == 0))
    return 1;
  // Mended: without its effect the pass would replay with no effect behind it.
  if (!RefreshEffectHandle(&chain->adaptShader)) return 0;
  // After the swap B holds the level written last frame and A is free to receive the new one.
  // Swapping before the shader test would exchange the two on a failed frame and bring back an
  // older level.
  std::swap(chain->adaptTextureA, chain->adaptTextureB);
  EffectScratch scratch;
  // The command carries the address of the surface field, so the chain must stay in place until
  // the replay.
  EmitSetRenderTarget(scratch.bytes, 0, &chain->adaptTarget);
  ClearTarget();
  EmitSetTexture(scratch.bytes, chain->adaptTextureB, 0);
  EmitSetTexture(scratch.bytes, chain->measureTexture, 1);
  RenderInterface* ri = gRenderInterface;
  SetPixelSamplerAddress(ri, 0, kEffectAddressClamp);
  SetPixelSamplerAddress(ri, 1, kEffectAddressClamp);
  SetPixelSamplerFilter(ri, 0, kEffectFilterLinear);
  SetPixelSamplerFilter(ri, 1, kEffectFilterLinear);
  EmitBeginPassByName(scratch.bytes, &chain->adaptShader, kAdaptTechnique, 0, 1);
  // The rate travels in the x component of pixel constant 7; the other three are padding.
  const float r7[4] = {rate, 0.0f, 0.0f, 0.0f};
  EmitPixelFloatConstants(scratch.bytes, 7, r7, 1);
  DrawFullScreenRect(chain->owner);
  EmitEndPass(scratch.bytes, &chain->adaptShader);
  EmitResolveInto(chain->adaptTextureA, kMatrixOne);
  return 1;
}

uint32_t DownsampleBloomSource(BloomChain* chain) {
  if (!RefreshEffectHandle(&chain->downsampleShader)) return 0;
  const SceneEffectSettings* s = gSceneEffectSettings.load(std::memory_order_acquire);
  EffectScratch scratch;
  EmitSetRenderTarget(scratch.bytes, 0, &chain->bloomSourceTarget);
  RenderTargetSet* capture = gRenderTargetSet.load();
  // Without a render target set a null handle is recorded in place of the captured image.
  const HandleRef blurred = capture ? capture->quarterColourB : HandleRef{0, nullptr};
  EmitCallObject(scratch.bytes, &blurred, 0);
  RenderInterface* ri = gRenderInterface;
  SetPixelSamplerAddress(ri, 0, kEffectAddressClamp);
  SetPixelSamplerFilter(ri, 0, kEffectFilterLinear);
  EmitBeginPassByName(scratch.bytes, &chain->downsampleShader, kBloomDownsampleTechnique, 0, 1);
  Vector4 offsets[kKernelRegisters] = {};
  // The offsets are built for a quarter of the chain's size plus 2: 1360 by 768 passes 342 by 194.
  BuildSampleOffsets2x2(chain, chain->width / 4 + 2, chain->height / 4 + 2, offsets);
  EmitPixelFloatConstants(scratch.bytes, 0, offsets, kKernelRegisters);
  const float r16[4] = {
      s ? post_settings::AsFloat(post_settings::Load(post_settings::DownsampleScalar(*s))) : kMatrixZero,
      0.0f, 0.0f, 0.0f};
  EmitPixelFloatConstants(scratch.bytes, 16, r16, 1);
  DrawFullScreenRect(chain->owner);
  EmitEndPass(scratch.bytes, &chain->downsampleShader);
  EmitResolveInto(chain->bloomSourceTexture, kMatrixOne);
  return 1;
}

uint32_t BlurBloomTexture(BloomChain* chain) {
  if (!RefreshEffectHandle(&chain->blurShader)) return 0;
  EffectScratch scratch;
  EmitSetRenderTarget(scratch.bytes, 0, &chain->bloomBlurTarget);
  const float* values = chain->preset.presetValues;
  // The negated test also turns the blur off for a NaN preset value. The black image must still be
  // resolved, or the texture would keep an earlier frame's bloom.
  if (!(values[0] > kMatrixZero && values[1] > kMatrixZero)) {
    ClearTarget();  // the blur is off: the bloom image is black
    EmitResolveInto(chain->bloomBlurTexture, kMatrixOne);
    return 1;
  }
  RenderInterface* ri = gRenderInterface;
  const int32_t bw = chain->width / int32_t(kBloomReduction), bh = chain->height / int32_t(kBloomReduction);
  // Pass 0 reads the downsampled image with the 2D kernel; passes 1 and 2 read the previous pass's
  // result with a 1D kernel, spaced by the image's width and then its height. For a 170 by 96
  // image the tap steps are 1/170 and 1/96.
  for (int pass = 0; pass < 3; ++pass) {
    EmitSetTexture(scratch.bytes, pass == 0 ? chain->bloomSourceTexture : chain->bloomBlurTexture, 0);
    SetPixelSamplerAddress(ri, 0, kEffectAddressClamp);
    SetPixelSamplerFilter(ri, 0, kEffectFilterLinear);
    EmitBeginPassByName(scratch.bytes, &chain->blurShader,
                        pass == 0 ? kBloomBlur2DTechnique : kBloomBlur1DTechnique, 0, 1);
    Vector4 offsets[kKernelRegisters] = {};
    Vector4 weights[kKernelRegisters] = {};
    if (pass == 0)
      BuildGaussianKernel2D(chain, bw, bh, offsets, weights, kMatrixOne);
    else
      BuildGaussianKernel1D(chain, pass == 1 ? bw : bh, offsets, weights, kBloomBlurSigma, kBloomBlurGain);
    EmitPixelFloatConstants(scratch.bytes, 0, offsets, kKernelRegisters);
    // The offsets fill constants 0 to 15 and the weights start at 16, so the two arrays sit back
    // to back.
    EmitPixelFloatConstants(scratch.bytes, 16, weights, kKernelRegisters);
    DrawFullScreenRect(chain->owner);
    EmitEndPass(scratch.bytes, &chain->blurShader);
    // Drawing goes to the surface, so the texture being sampled is overwritten only here, once the
    // pass has finished reading it.
    EmitResolveInto(chain->bloomBlurTexture, kMatrixOne);
  }
  return 1;
}

void RunBloomChain(BloomChain* chain) {
  const SceneEffectSettings* s = gSceneEffectSettings.load(std::memory_order_acquire);
  using namespace post_settings;
  // Any of the three switches starts the whole chain; the adaptation step then tests its own pair
  // again.
  if (s == nullptr ||
      (Load(BloomEnable(*s)) == 0 && Load(AdaptationB(*s)) == 0 && Load(AdaptationA(*s)) == 0))
    return;
  RenderInterface* ri = gRenderInterface;
  SetAlphaBlendEnable(ri, 0);
  SetAlphaTestEnable(ri, 0);
  for (uint32_t sampler = 0; sampler < 4; ++sampler) SetPixelSamplerAddress(ri, sampler, kEffectAddressClamp);
  // The results are ignored: a step whose shader is not available is skipped, and the following
  // ones work from whatever its texture last held. The order matters, since adaptation samples the
  // measured brightness and the last two steps sample the downsampled image.
  MeasureSceneBrightness(chain);
  AdaptLuminance(chain, kAdaptRate);
  DownsampleBloomSource(chain);
  BlurBloomTexture(chain);
  RenderBloomStreaks(chain);
  SetAlphaBlendEnable(ri, 1);
  SetAlphaTestEnable(ri, 1);
  // The streak step changes both blend factors and does not put them back, so they are set here
  // for whatever draws next.
  RenderContextRawState(ri, kBlendSourceState, kBloomEndSourceBlend);
  RenderContextRawState(ri, kBlendDestState, kBloomEndDestBlend);
}
