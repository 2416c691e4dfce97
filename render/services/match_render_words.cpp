#include "render/services/match_render_words.h"

ScreenTintBlock gScreenTintBlock;
DeviceBindingBlock* gDeviceBindingBlock = nullptr;
std::atomic<uint32_t> gMatchEndWord{0};
std::atomic<uint32_t> gRenderEffectMatchFlag{0};

void BindDeviceRenderWordC(DeviceBindingBlock* block, uint32_t value) {
  if (block != nullptr) block->renderWordC = value;
}

uint32_t IsBootRenderServiceIdle() {
  const DeviceBindingBlock* block = gDeviceBindingBlock;
  return block != nullptr && block->renderWordC.load() == 0 ? 1 : 0;
}
