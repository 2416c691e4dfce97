/*
 * Keeps the requested screen tint and blur on the game thread and publishes the winner to the
 * colour-matrix settings that the drawing jobs read. Each setter changes gScreenWords and then
 * calls PublishScreenWords, which works out the whole group afresh. The device binding flag is
 * stored and tested separately.
 */
#include "render/services/match_render_words.h"

#include "render/effects/post/post_effect_settings.h"
#include "render/scene/scene_effect_settings.h"

DeviceBindingBlock* gDeviceBindingBlock = nullptr;
std::atomic<uint32_t> gMatchEndWord{0};

namespace {

// What the colour-matrix group shows: the match menu's tint while it is on,
// else a running blur (softened, no colour: the colour's weight is its
// alpha), else nothing. Game thread only.
struct ScreenWords {
  bool tintOn = false;
  float tintAmount = 0.0f;
  float tintColour[4] = {};
  float blurAmount = 0.0f;
};
ScreenWords gScreenWords;

void PublishScreenWords() {
  SceneEffectSettings* s = gSceneEffectSettings.load(std::memory_order_acquire);
  // The request stays in gScreenWords, so the next setter call publishes it if the settings exist
  // by then.
  if (s == nullptr) return;
  const ScreenWords& w = gScreenWords;
  const bool blur = !w.tintOn && w.blurAmount > 0.0f;
  if (w.tintOn || blur) {
    const float none[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    const float* colour = w.tintOn ? w.tintColour : none;
    std::atomic_ref<float>(post_settings::ColourMatrixScalar(*s))
        .store(w.tintOn ? w.tintAmount : w.blurAmount, std::memory_order_relaxed);
    for (int i = 0; i < 4; ++i)
      std::atomic_ref<float>(post_settings::ColourMatrixColour(*s)[i])
          .store(colour[i], std::memory_order_relaxed);
  }
  // With neither effect asked for, only this word changes; the amount and colour keep their last
  // values.
  std::atomic_ref<int32_t>(post_settings::ColourMatrixEnable(*s))
      .store(w.tintOn || blur ? 1 : 0, std::memory_order_relaxed);
}

}  // namespace

void SetScreenTint(float amount, const float colour[4]) {
  gScreenWords.tintOn = true;
  gScreenWords.tintAmount = amount;
  for (int i = 0; i < 4; ++i) gScreenWords.tintColour[i] = colour[i];
  PublishScreenWords();
}

void ClearScreenTint() {
  // The blur amount is kept: a blur of 0.5 set under the tint shows as soon as the tint goes.
  gScreenWords.tintOn = false;
  PublishScreenWords();
}

void SetScreenBlur(float amount) {
  // Negative amounts and NaN fail the comparison and become 0.
  gScreenWords.blurAmount = amount > 0.0f ? amount : 0.0f;
  PublishScreenWords();
}

void BindDeviceRenderWordC(DeviceBindingBlock* block, uint32_t value) {
  if (block != nullptr) block->renderWordC = value;
}

uint32_t IsBootRenderServiceIdle() {
  const DeviceBindingBlock* block = gDeviceBindingBlock;
  return block != nullptr && block->renderWordC.load() == 0 ? 1 : 0;
}
