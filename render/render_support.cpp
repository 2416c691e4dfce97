#include "render/render_support.h"

#include <atomic>

DisplayEffect* gDisplayEffect = nullptr;

DisplayEffect::DisplayEffect() : currentItem(&item) {}

void RunDisplayEffect(DisplayEffect* effect) {
  if (effect) ++effect->runs;
}

void FinishDisplayEffect(DisplayEffect* effect) {
  if (effect) ++effect->finishes;
}

namespace {
std::atomic<uint32_t> gGlobalRenderMode{0};
}

uint32_t GetGlobalRenderMode() { return gGlobalRenderMode.load(std::memory_order_relaxed); }
void SetGlobalRenderMode(uint32_t mode) { gGlobalRenderMode.store(mode, std::memory_order_relaxed); }
