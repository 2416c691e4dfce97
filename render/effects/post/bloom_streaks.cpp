// The bloom streaks: per direction of the preset's streak description up
// to three passes of eight samples along the direction, the spacing and
// the falloff exponent growing by KG from pass to pass, each direction's
// result in its own texture; then one pass combines the directions with
// equal weights into extraTextures 0, which the composite samples.
#include <algorithm>
#include <cmath>

#include "engine/math/angles.h"
#include "render/commands/render_commands.h"
#include "render/context/render_interface.h"
#include "render/effects/post/bloom_chain.h"
#include "render/effects/post/effect_support.h"
#include "render/effects/post/post_effect_settings.h"
#include "render/scene/scene_effect_settings.h"
#include "render/services/screen_quads.h"
#include "sdk/crt/crt.h"

Vector4 StreakColourTable[kStreakMaxPasses][kStreakSamples];

namespace {

// Row r moves the preset colours r + 1 steps of kStreakRowStep towards the base colour, and preset
// value 6 then blends between the base colour and that result. It must run before the direction
// loop, which reads the table.
void RebuildStreakColours(const BloomChain* chain) {
  const PresetViewBlock& view = chain->preset.presetView;
  const float blend = chain->preset.presetValues[6];
  for (uint32_t r = 0; r < kStreakMaxPasses; ++r) {
    const float t = float(r + 1) * kStreakRowStep;
    for (uint32_t s = 0; s < kStreakSamples; ++s) {
      Vector4 tmp;
      Vec4Lerp(&tmp, view.colours[s], kStreakBaseColour, t);
      Vec4Lerp(&StreakColourTable[r][s], kStreakBaseColour, tmp, blend);
    }
  }
}

}  // namespace

uint32_t RenderBloomStreaks(BloomChain* chain) {
  if (!RefreshEffectHandle(&chain->blurShader)) return 0;
  EffectScratch scratch;
  // The streak image is cleared before any test of the preset, so the early returns below leave
  // black for the composite instead of an earlier frame's streaks. Without the shader, nothing is
  // recorded and the old image stays.
  EmitSetRenderTarget(scratch.bytes, 0, &chain->extraTarget);
  EmitClear(scratch.bytes, 0, nullptr, d3d::kClearAllTargets, 0, kMatrixOne, 0);
  EmitResolveInto(chain->extraTextures[0], kMatrixOne);
  const float* values = chain->preset.presetValues;
  if (!(values[0] > kMatrixZero) || !(values[4] > kMatrixZero)) return 1;

  const float a = float(crt::atan(kStreakAngleArgument));
  EmitSetRenderState(scratch.bytes, kBlendSourceState, 1);
  EmitSetRenderState(scratch.bytes, kBlendDestState, 1);
  const float wq = float(chain->width / 4 + 2);
  const float hq = float(chain->height / 4 + 2);
  RebuildStreakColours(chain);
  const PresetViewBlock& view = chain->preset.presetView;
  const SceneEffectSettings* s = gSceneEffectSettings.load(std::memory_order_acquire);
  const float rotation =
      s ? post_settings::AsFloat(post_settings::Load(post_settings::StreakRotation(*s))) : kMatrixZero;
  // This angle is shared by the directions, so changing the scene's rotation setting turns the
  // whole star together.
  const float base = (rotation + view.baseAngle) + values[5];
  RenderInterface* ri = gRenderInterface;
  SetPixelSamplerAddress(ri, 0, kEffectAddressClamp);
  SetPixelSamplerFilter(ri, 0, kEffectFilterPoint);
  EmitBeginPassByName(scratch.bytes, &chain->blurShader, kStreakTechnique, 0, 1);

  // Mended: preset data past the textures and the colour rows is clamped.
  const uint32_t n = std::min(view.directionCount, kStreakMaxDirections);
  if (n > 0) {
    // The steps are in texture units of the quarter-size image plus 2: at 1360 by 768, v is 1/342
    // across and u is 1/194 down.
    const float u = kMatrixOne / hq;
    const float v = kMatrixOne / wq;
    const float firstStep = (((kStreakStepP + a) * kStreakStepQ) / (wq + hq)) * kStreakStepR;
    for (uint32_t d = 0; d < n; ++d) {
      const PresetViewDirection& dir = view.directions[d];
      const uint32_t passes = std::min(dir.passCount, kStreakMaxPasses);
      // Each direction starts again from the downsampled image, so one direction's passes do not
      // feed another's.
      d3d::Texture* source = chain->bloomSourceTexture;
      uint32_t ping = 1;
      const float theta = dir.angle + base;
      // The sine drives x and the cosine y, so an angle of 0 steps along y alone.
      float dx = (dir.length * v) * float(crt::sin(double(theta)));
      float dy = (u * dir.length) * float(crt::cos(double(theta)));
      float step = firstStep;
      for (uint32_t p = 0; p < passes; ++p) {
        Vector4 offsets[kKernelRegisters] = {};
        Vector4 weights[kKernelRegisters] = {};
        for (uint32_t smp = 0; smp < kStreakSamples; ++smp) {
          // Sample 0 has exponent 0 and so keeps full weight; with an attenuation below 1 the
          // later samples fade, and faster in later passes as step grows.
          const float w = float(crt::pow(double(dir.attenuation), double(float(smp) * step)));
          // The rows are taken backwards: three passes use rows 2, 1 and 0, and a single pass uses
          // row 0.
          const Vector4& c = StreakColourTable[passes - 1 - p][smp];
          const float ox = float(smp) * dx, oy = float(smp) * dy;
          const float k = float(p) + kMatrixOne;
          offsets[smp] = Vector4{ox, oy, 0.0f, 0.0f};
          weights[smp] = Vector4{((c.x * w) * k) * kStreakWeight, ((c.y * w) * k) * kStreakWeight,
                                 ((c.z * w) * k) * kStreakWeight, c.w};
          // A sample too far out is moved back to the centre and its colour weight is zeroed, so
          // it adds no colour there. Its fourth component is kept.
          if (!(std::fabs(ox) < kStreakSampleBound && std::fabs(oy) < kStreakSampleBound)) {
            offsets[smp].x = kMatrixZero;
            offsets[smp].y = kMatrixZero;
            for (int comp = 0; comp < 3; ++comp) weights[smp][comp] = weights[smp][comp] * kMatrixZero;
          }
        }
        EmitCommitEffect(scratch.bytes, &chain->blurShader);
        EmitSetTexture(scratch.bytes, source, 0);
        EmitPixelFloatConstants(scratch.bytes, 0, offsets, kKernelRegisters);
        EmitPixelFloatConstants(scratch.bytes, 16, weights, kKernelRegisters);
        DrawFullScreenRect(chain->owner);
        // Intermediate results alternate between textures 1 and 2 so a pass does not resolve into
        // the one it reads. With three passes, the first writes 1, the second reads 1 and writes
        // 2, and the third reads 2 and writes 4 + d.
        d3d::Texture* destination =
            p + 1 == passes ? chain->extraTextures[4 + d] : chain->extraTextures[ping];
        EmitResolveInto(destination, kMatrixOne);
        source = chain->extraTextures[ping];
        // Spacing and falloff grow together, so the next pass spreads the already smeared image
        // over a longer reach with the same eight samples.
        dx = dx * kStreakGrowth;
        dy = dy * kStreakGrowth;
        step = step * kStreakGrowth;
        ping = ping + 1 > 2 ? 1 : ping + 1;
      }
    }
  }
  EmitEndPass(scratch.bytes, &chain->blurShader);
  if (n == 0) return 1;  // no directions: extraTextures 0 stays cleared

  Vector4 weights[kKernelRegisters] = {};
  // Equal shares keep the brightness from growing with the number of directions: four directions
  // contribute 0.25 each.
  const float share = kMatrixOne / float(n);
  for (uint32_t d = 0; d < n; ++d) {
    EmitSetTexture(scratch.bytes, chain->extraTextures[4 + d], d);
    SetPixelSamplerAddress(ri, 1, kEffectAddressClamp);
    SetPixelSamplerFilter(ri, 1, kEffectFilterPoint);
    weights[d] = Vector4{share, kMatrixOne * share, kMatrixOne * share, kMatrixOne};
  }
  // The index follows the direction count, so four directions select index 3; n is at least 1
  // here, which keeps the subtraction from wrapping.
  EmitBeginPassByName(scratch.bytes, &chain->blurShader, kStreakCombineTechnique, n - 1, 1);
  EmitPixelFloatConstants(scratch.bytes, 16, weights, kKernelRegisters);
  DrawFullScreenRect(chain->owner);
  EmitEndPass(scratch.bytes, &chain->blurShader);
  // Replaces the black image resolved at the start with the combined streaks.
  EmitResolveInto(chain->extraTextures[0], kMatrixOne);
  return 1;
}
