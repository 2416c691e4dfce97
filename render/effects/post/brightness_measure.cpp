// The brightness measure: the quarter-size capture reduced to one value in
// four passes (64, 16, 4 and 1 pixels square), all into the 64 x 64 float
// target, shrinking the drawn area with viewport records and copying the
// target into measureTexture after each pass.
#include "render/commands/render_commands.h"
#include "render/context/render_interface.h"
#include "render/effects/post/bloom_chain.h"
#include "render/effects/post/effect_support.h"
#include "render/effects/post/post_effect_settings.h"
#include "render/resources/render_target_set.h"
#include "render/scene/scene_effect_settings.h"
#include "render/services/screen_quads.h"

namespace {

void MeasurePass(BloomChain* chain, uint32_t step, const char* technique, const Vector4* block,
                 float corner) {
  EffectScratch scratch;
  const RecordViewport viewport{0,           0,         kMeasureViewports[step], kMeasureViewports[step],
                                kMatrixZero, kMatrixOne};
  EmitSetViewport(scratch.bytes, &viewport);
  EmitBeginPassByName(scratch.bytes, &chain->measureShader, technique, 0, 1);
  EmitPixelFloatConstants(scratch.bytes, 0, block, kKernelRegisters);
  RecordScreenQuad(chain->owner, kMatrixZero, kMatrixZero, corner, corner);
  EmitEndPass(scratch.bytes, &chain->measureShader);
  EmitResolveInto(chain->measureTexture, kMatrixOne, &chain->rects[step]);
}

}  // namespace

uint32_t MeasureSceneBrightness(BloomChain* chain) {
  const SceneEffectSettings* s = gSceneEffectSettings.load(std::memory_order_acquire);
  if (s == nullptr || post_settings::Load(post_settings::BlurSwitchMeasure(*s)) == 0) return 1;
  if (!RefreshEffectHandle(&chain->measureShader)) return 0;
  RenderInterface* ri = gRenderInterface;
  EffectScratch scratch;
  // The 3 x 3 tap grid; the words the grid does not set are zero.
  Vector4 taps[kKernelRegisters] = {};
  for (int i = -1; i <= 1; ++i) {
    const int k = i + 1;
    const float x = float(i) * kMeasureTapB;
    taps[3 * k] = Vector4{x, kMeasureTapA, 0.0f, 0.0f};
    taps[3 * k + 1] = Vector4{x, kMatrixZero, 0.0f, 0.0f};
    taps[3 * k + 2] = Vector4{x, kMeasureTapB, 0.0f, 0.0f};
  }
  // Pass 1: the quarter-size capture into 64 x 64.
  EmitSetRenderTarget(scratch.bytes, 0, &chain->measureTarget);
  RenderTargetSet* capture = gRenderTargetSet.load();
  const HandleRef quarter = capture ? capture->quarterColourA : HandleRef{0, nullptr};
  EmitCallObject(scratch.bytes, &quarter, 0);
  SetPixelSamplerAddress(ri, 0, kEffectAddressClamp);
  SetPixelSamplerFilter(ri, 0, kEffectFilterPoint);
  MeasurePass(chain, 0, kMeasureLogTechnique, taps, kMatrixOne);
  EmitSetTexture(scratch.bytes, chain->measureTexture, 0);
  // Passes 2 to 4 sample the corner the previous pass drew, with offsets
  // for the whole 64 x 64 texture.
  const char* techniques[3] = {kMeasureAverageTechnique, kMeasureAverageTechnique, kMeasureFinalTechnique};
  const float corners[3] = {kMatrixOne, kMeasureCorner16, kMeasureCorner4};
  for (uint32_t step = 1; step < kMeasureSteps; ++step) {
    SetPixelSamplerAddress(ri, 0, kEffectAddressClamp);
    SetPixelSamplerFilter(ri, 0, kEffectFilterLinear);
    Vector4 offsets[kKernelRegisters] = {};
    BuildSampleOffsets4x4(chain, int32_t(kBloomMeasureSize), int32_t(kBloomMeasureSize), offsets);
    MeasurePass(chain, step, techniques[step - 1], offsets, corners[step - 1]);
    if (step + 1 < kMeasureSteps) EmitSetTexture(scratch.bytes, chain->measureTexture, 0);
  }
  return 1;
}
