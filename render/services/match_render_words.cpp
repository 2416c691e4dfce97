#include "render/services/match_render_words.h"

#include "render/effects/post/post_effect_settings.h"
#include "render/scene/scene_effect_settings.h"

DeviceBindingBlock* gDeviceBindingBlock = nullptr;
std::atomic<uint32_t> gMatchEndWord{0};

void SetScreenTint(float amount, const float colour[4]) {
  SceneEffectSettings* s = gSceneEffectSettings.load(std::memory_order_acquire);
  if (s == nullptr) return;
  std::atomic_ref<float>(post_settings::ColourMatrixScalar(*s)).store(amount, std::memory_order_relaxed);
  for (int i = 0; i < 4; ++i)
    std::atomic_ref<float>(post_settings::ColourMatrixColour(*s)[i])
        .store(colour[i], std::memory_order_relaxed);
  std::atomic_ref<int32_t>(post_settings::ColourMatrixEnable(*s)).store(1, std::memory_order_relaxed);
}

void ClearScreenTint() {
  SceneEffectSettings* s = gSceneEffectSettings.load(std::memory_order_acquire);
  if (s == nullptr) return;
  std::atomic_ref<int32_t>(post_settings::ColourMatrixEnable(*s)).store(0, std::memory_order_relaxed);
}

void BindDeviceRenderWordC(DeviceBindingBlock* block, uint32_t value) {
  if (block != nullptr) block->renderWordC = value;
}

uint32_t IsBootRenderServiceIdle() {
  const DeviceBindingBlock* block = gDeviceBindingBlock;
  return block != nullptr && block->renderWordC.load() == 0 ? 1 : 0;
}
