/*
 * Copies the frame's depth and colour into the shared capture and, if a switch asks for it,
 * shrinks the colour to quarter size and blurs it. Control goes from DrawSceneBlurEffect to
 * DownsampleFrameCapture, which fills quarterColourA, then to BlurQuarterCapture, which reads that
 * texture and writes the one it is given, so the order is fixed. Both passes draw into the same
 * blurTarget and resolve it out, between the saving and restoring of the current targets.
 */
#include "render/effects/post/scene_blur_effect.h"

#include <cmath>

#include "engine/core/heap_object.h"
#include "render/commands/render_commands.h"
#include "render/context/render_interface.h"
#include "render/effects/post/effect_support.h"
#include "render/effects/post/post_effect_data.h"
#include "render/effects/post/post_effect_settings.h"
#include "render/resources/graphics_object.h"
#include "render/resources/render_target_set.h"
#include "render/scene/scene_effect_settings.h"
#include "sdk/crt/crt.h"

SceneBlurEffect::SceneBlurEffect(PostEffectStage* owner) : EffectBase(owner) {
  // Integer division drops the remainder: 1280 x 720 gives 320 x 180, and a width of 1366 gives
  // 341.
  blurTarget = CreateEffectSurface(BackBufferWidth() / 4, BackBufferHeight() / 4, kEffectTargetFormat);
  BindEffectParameter(&downsampleShader, kSceneBlurDownsampleName);
  BindEffectParameter(&blurShader, kSceneBlurBlurName);
}

SceneBlurEffect::~SceneBlurEffect() { DeferSurfaceRelease(blurTarget); }

uint32_t SceneBlurEffect::Run() { return DrawSceneBlurEffect(this); }

void RestoreSceneBlurTargets(SceneBlurEffect* effect) {
  RestoreSavedTargets(&effect->savedColourSurface, &effect->savedDepthSurface);
}

// Keeps the grid points with |x| + |y| at most 2, which is 1, 3, 5, 3 and 1 for x from -2 to 2: 13
// taps, the centre at index 6. Width and height must be non-zero for the offsets to be finite.
uint32_t BuildSceneBlurKernel(int32_t width, int32_t height, Vector4* offsets, Vector4* weights) {
  const float p = kMatrixOne / float(height);
  const float q = kMatrixOne / float(width);
  const float root = float(std::sqrt(kSceneBlurNormaliser));
  float sum = kMatrixZero;
  uint32_t n = 0;
  for (int xi = -2; xi <= 2; ++xi)
    for (int yi = -2; yi <= 2; ++yi) {
      const float x = float(xi), y = float(yi);
      if (std::fabs(x) + std::fabs(y) > kSceneBlurTapBound) continue;
      if (n == kKernelRegisters) continue;  // the blocks hold 16 taps
      offsets[n] = Vector4{x * q, y * p, kMatrixZero, kMatrixZero};
      // The distance is in whole texels, so the weights do not depend on the texture size: 1 at
      // the centre, about 0.607 one step away and 0.135 two steps away, before the division by
      // root.
      const float e = float(crt::exp(double(std::fma(y, y, x * x) * kSceneBlurExponent)));
      const float w = e / root;
      weights[n] = Vector4{w * kSceneBlurWeight.x, w * kSceneBlurWeight.y, w * kSceneBlurWeight.z,
                           w * kSceneBlurWeight.w};
      sum = sum + weights[n].x;
      ++n;
    }
  if (sum == kMatrixZero) return n;  // a zero sum is not divided
  // Makes the weights sum to 1, so equal samples blend back to the same value. The 13 exponentials
  // add up to about 5.44, which leaves the centre near 0.184; root cancels out here.
  const float f = kMatrixOne / sum;
  for (uint32_t k = 0; k < n; ++k)
    for (int c = 0; c < 4; ++c) weights[k][c] = weights[k][c] * f;
  return n;
}

uint32_t DownsampleFrameCapture(SceneBlurEffect* effect) {
  if (!RefreshEffectHandle(&effect->downsampleShader)) return 0;
  RenderTargetSet* capture = gRenderTargetSet.load();
  const HandleRef full = capture ? capture->fullColour : HandleRef{0, nullptr};
  d3d::Texture* destination = capture ? ReferenceTexture(capture->quarterColourA) : nullptr;
  // Tested before anything is emitted, so this early return leaves no target change or open pass
  // behind.
  if (ReferenceObject(full) == nullptr || destination == nullptr) return 0;
  EffectScratch scratch;
  EmitSetRenderTarget(scratch.bytes, 0, &effect->blurTarget);
  EmitCallObject(scratch.bytes, &full, 0);
  RenderInterface* ri = gRenderInterface;
  SetPixelSamplerAddress(ri, 0, kEffectAddressClamp);
  SetPixelSamplerFilter(ri, 0, kEffectFilterPoint);
  SetAlphaBlendEnable(ri, 0);
  SetAlphaTestEnable(ri, 0);
  EmitBeginPassByName(scratch.bytes, &effect->downsampleShader, kSceneBlurDownsampleTechnique, 0, 1);
  Vector4 block[kKernelRegisters] = {};
  const float a = kMatrixOne / float(BackBufferHeight());
  const float b = kMatrixOne / float(BackBufferWidth());
  for (int i = 0; i < 2; ++i) {
    // i = 0 gives -1 and i = 1 gives +1, so the four taps sit diagonally around the sample point.
    // At 1280 x 720 they lie at x = ±0.00078125 and y = about ±0.00139, one texel of the back
    // buffer and not of the quarter-size target.
    const float y = std::fma(float(i), kSceneBlurTapBound, -kMatrixOne) * a;
    block[2 * i] = Vector4{kSceneBlurTapX * b, y, 0.0f, 0.0f};
    block[2 * i + 1] = Vector4{b, y, 0.0f, 0.0f};
  }
  EmitPixelFloatConstants(scratch.bytes, 0, block, kKernelRegisters);
  DrawFullScreenRect(effect->owner);
  EmitEndPass(scratch.bytes, &effect->downsampleShader);
  EmitResolveInto(destination, kMatrixZero);
  return 1;
}

void BlurQuarterCapture(SceneBlurEffect* effect, HandleRef target) {
  if (!RefreshEffectHandle(&effect->blurShader)) return;
  RenderTargetSet* capture = gRenderTargetSet.load();
  const HandleRef quarter = capture ? capture->quarterColourA : HandleRef{0, nullptr};
  const GraphicsObject* source = ReferenceObject(quarter);
  d3d::Texture* destination = ReferenceTexture(target);
  if (source == nullptr || destination == nullptr) return;
  const SceneEffectSettings* s = gSceneEffectSettings.load(std::memory_order_acquire);
  EffectScratch scratch;
  // The surface can be drawn over again because the downsample's result has already been resolved
  // into quarterColourA, the source of this pass.
  EmitSetRenderTarget(scratch.bytes, 0, &effect->blurTarget);
  EmitCallObject(scratch.bytes, &quarter, 0);
  RenderInterface* ri = gRenderInterface;
  SetPixelSamplerAddress(ri, 0, kEffectAddressClamp);
  SetPixelSamplerFilter(ri, 0, kEffectFilterLinear);
  const int32_t wt = int32_t(source->textureWidth), ht = int32_t(source->textureHeight);
  const int32_t mode = s ? int32_t(post_settings::BlurMode(*s)) : -1;
  const bool variant = s && post_settings::BlurVariant(*s) != 0;
  if (mode == 0) {
    EmitBeginPassByName(scratch.bytes, &effect->blurShader, kSceneBlurGaussianTechnique, 0, 1);
    Vector4 offsets[kKernelRegisters] = {};
    Vector4 weights[kKernelRegisters] = {};
    // The returned count can be ignored: both arrays start zeroed, so registers past the last tap
    // carry zero weight. Offsets take registers 0 to 15 and weights start at 16, so a larger
    // kKernelRegisters would make the two uploads overlap.
    BuildSceneBlurKernel(wt, ht, offsets, weights);
    EmitPixelFloatConstants(scratch.bytes, 0, offsets, kKernelRegisters);
    EmitPixelFloatConstants(scratch.bytes, 16, weights, kKernelRegisters);
  } else if (mode == 1 || mode == 2) {
    // These modes blur in one direction per call, chosen by the variant word, which mode 0
    // ignores.
    const char* technique = mode == 1 ? (variant ? kSceneBlurBoxVertical : kSceneBlurBoxHorizontal)
                                      : (variant ? kSceneBlurTentVertical : kSceneBlurTentHorizontal);
    EmitBeginPassByName(scratch.bytes, &effect->blurShader, technique, 0, 1);
    const float v[4] = {kMatrixOne / float(wt), kMatrixOne / float(ht), 0.0f, 0.0f};
    EmitPixelFloatConstants(scratch.bytes, 0, v, 1);
  }
  DrawFullScreenRect(effect->owner);
  EmitEndPass(scratch.bytes, &effect->blurShader);
  EmitResolveInto(destination, kMatrixZero);
}

uint32_t DrawSceneBlurEffect(SceneBlurEffect* effect) {
  const SceneEffectSettings* s = gSceneEffectSettings.load(std::memory_order_acquire);
  if (effect == nullptr || s == nullptr) return 0;
  using namespace post_settings;
  // Only the exact value 1 counts; a switch holding 2 is off.
  const bool enabled = BlurSwitchMain(*s) == 1 || BlurSwitchPaired(*s) == 1 ||
                       Load(BlurSwitchMeasure(*s)) == 1 || BlurSwitchExtra(*s) == 1;
  RenderInterface* ri = gRenderInterface;
  SetPixelSamplerAddress(ri, 0, kEffectAddressClamp);
  SetPixelSamplerFilter(ri, 0, kEffectFilterLinear);
  RenderTargetSet* capture = gRenderTargetSet.load();
  // Comes before the enabled test, so the capture is brought up to date even with all four
  // switches off.
  if (capture) {
    ResolveDepthTarget(capture);
    capture->skipDepthResolve = 1;
    ResolveColourTarget(capture);
    capture->skipColourResolve = 1;
  }
  if (!enabled) return 0;
  SaveCurrentTargets(&effect->savedColourSurface, &effect->savedDepthSurface);
  // The blur depends on the downsample's 1, since without it quarterColourA was not refilled. The
  // restore follows on either outcome, because the targets were already saved.
  if (DownsampleFrameCapture(effect) && capture) BlurQuarterCapture(effect, capture->quarterColourB);
  RestoreSceneBlurTargets(effect);
  return 0;
}

SceneBlurEffect* DeleteSceneBlurEffect(SceneBlurEffect* effect, uint32_t flags) {
  return DeleteHeapObject(effect, flags);
}
