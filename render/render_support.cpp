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
