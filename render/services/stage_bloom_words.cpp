/*
 * Copies a stage's bloom setting into the shared scene effect settings and reads it back. Apply
 * and read load the same global block pointer and then go word by word, so a job on another thread
 * can see old and new words mixed during a change. Clearing is an apply of the default setting.
 */
#include "render/services/stage_bloom_words.h"

#include "render/effects/post/post_effect_settings.h"
#include "render/scene/scene_effect_settings.h"

namespace {

// The bits are made in a local word first, so the shared word changes in a single Store.
void StoreFloat(uint32_t& word, float value) {
  uint32_t bits = 0;
  post_settings::SetFloat(bits, value);
  post_settings::Store(word, bits);
}

}  // namespace

void ApplyStageBloom(const StageBloomSetting& setting) {
  SceneEffectSettings* s = gSceneEffectSettings.load(std::memory_order_acquire);
  if (s == nullptr) return;
  using namespace post_settings;
  StoreFloat(BloomScalarP(*s), setting.glow);
  StoreFloat(BloomScalarQ(*s), setting.streaks);
  StoreFloat(DownsampleScalar(*s), setting.threshold);
  StoreFloat(StreakRotation(*s), setting.rotation);
  // The switches last: a job that sees one on finds its values set.
  Store(BlurSwitchMeasure(*s), setting.measure);
  Store(AdaptationA(*s), setting.adaptationA);
  Store(AdaptationB(*s), setting.adaptationB);
  Store(BloomEnable(*s), setting.bloom);
}

void ClearStageBloom() { ApplyStageBloom(StageBloomSetting{}); }

StageBloomSetting CurrentStageBloom() {
  StageBloomSetting out;
  const SceneEffectSettings* s = gSceneEffectSettings.load(std::memory_order_acquire);
  // Without a block the answer equals a cleared setting.
  if (s == nullptr) return out;
  using namespace post_settings;
  out.measure = Load(BlurSwitchMeasure(*s));
  out.bloom = Load(BloomEnable(*s));
  out.adaptationA = Load(AdaptationA(*s));
  out.adaptationB = Load(AdaptationB(*s));
  out.glow = AsFloat(Load(BloomScalarP(*s)));
  out.streaks = AsFloat(Load(BloomScalarQ(*s)));
  out.threshold = AsFloat(Load(DownsampleScalar(*s)));
  out.rotation = AsFloat(Load(StreakRotation(*s)));
  return out;
}
