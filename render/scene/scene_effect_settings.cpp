/*
 * Fills a caller-supplied block with the default post-effect settings, and can restore the centred
 * effect group on its own. The full fill calls the group reset, so both paths share one set of
 * defaults for that group. The reset takes its centre from gRenderer at the moment of the call, so
 * a later change of display size needs another reset. Neither function publishes the block in
 * gSceneEffectSettings.
 */
#include "render/scene/scene_effect_settings.h"

#include "engine/math/math_data.h"
#include "render/renderer.h"
#include "render/scene/scene_data.h"

std::atomic<SceneEffectSettings*> gSceneEffectSettings{nullptr};

namespace {

constexpr float kC0 = kMatrixOne;
constexpr float kC1 = kMatrixZero;

// The cast comes first, so a word with its top bit set counts as negative: 0xFFFFFFFF is -1 and
// halves to 0, not 2147483647.
float HalfOf(uint32_t sizeWord) { return float(int32_t(sizeWord) / 2); }

}  // namespace

SceneEffectSettings* InitSceneEffectSettings(void* block) {
  if (block == nullptr) return nullptr;
  auto* s = static_cast<SceneEffectSettings*>(block);
  for (HandleRef& h : s->compositeTextures) {
    h.handle = 0;
    h.object = nullptr;
  }
  s->stageEnable = 1;
  s->integerA = 1;
  s->integerB = 0;
  s->scalarsA[0] = kSceneEffectStrength;
  s->scalarsA[1] = kSceneEffectBlend;
  for (auto& g : s->groups) {
    // A head of 1, two runs of (0, 0.5, 2) at indices 1-3 and 4-6, and a closing 0.
    const float values[kSceneEffectGroupFloats] = {kSceneEffectGroupHead,  kC1, kSceneEffectGroupMidpoint,
                                                   kSceneEffectGroupRange, kC1, kSceneEffectGroupMidpoint,
                                                   kSceneEffectGroupRange, kC1};
    for (uint32_t i = 0; i < kSceneEffectGroupFloats; ++i) g[i] = values[i];
  }
  s->scalarsB[0] = kSceneEffectToneA;
  s->scalarsB[1] = kSceneEffectToneB;
  s->scalarsB[2] = kSceneEffectToneC;
  s->scalarsC[0] = s->scalarsC[1] = kC1;
  s->wordsA[0] = s->wordsA[1] = 0;
  s->scalarsD[0] = kC1;
  s->scalarsD[1] = kC0;
  s->integerC = 0;
  s->switchA = 1;
  s->switchB = 0;
  s->integerD = 0;
  s->scalarsE[0] = kSceneEffectWeightE;
  s->scalarsE[1] = kC0;
  s->scalarsE[2] = kSceneEffectFalloff;
  s->scalarsE[3] = kC1;
  s->wordB = 0;
  s->switchC = 0;
  s->scalarsF[0] = kSceneEffectBlendA;
  s->scalarsF[1] = kSceneEffectBlendB;
  s->scalarsF[2] = kC1;
  ResetCentredEffect(s);
  s->switchD = 0;
  for (uint32_t& w : s->wordsD) w = 0;
  s->switchE = 0;
  s->switchF = 0;
  s->scalarG = kC0;
  for (float& f : s->scalarsH) f = kC1;
  s->offsetEnable = 0;
  s->offsetPixels = kC0;
  s->wordF = 0;
  s->compositeEnable = 0;
  s->compositeConstant[0] = kSceneEffectCompositeA;
  s->compositeConstant[1] = kSceneEffectCompositeB;
  s->compositeConstant[2] = kSceneEffectCompositeB;
  // Shares the group head's constant, so changing kSceneEffectGroupHead changes this lane too.
  s->compositeConstant[3] = kSceneEffectGroupHead;
  s->switchG = 0;
  for (uint32_t& w : s->wordsI) w = 0;
  for (uint32_t& w : s->wordsK) w = 0;
  s->wordsM[0] = s->wordsM[1] = 0;
  s->wordO = 0;
  return s;
}

void ResetCentredEffect(SceneEffectSettings* block) {
  if (block == nullptr) return;
  // Loaded once, so the null test and both size reads use the same pointer even if the global
  // changes meanwhile.
  Renderer* renderer = gRenderer.load();
  CentredEffectGroup& g = block->centred;
  g.enable = 0;
  g.firstValue = kC1;
  g.centreX = renderer ? HalfOf(renderer->targetWidth) : 0.0f;
  g.centreY = renderer ? HalfOf(renderer->targetHeight) : 0.0f;
  g.secondValue = kC0;
  g.red = g.green = g.blue = kCentredEffectColour;
  g.wordA = 0;
  g.wordB = 0;
  g.subStep = kCentredEffectExtraStep;
}
