/*
 * Holds the display effect's overlay words and run and finish counts. The functions taking an
 * effect ignore null, as gDisplayEffect is until the support objects are created.
 */
#include "render/render_support.h"

#include <atomic>

DisplayEffect* gDisplayEffect = nullptr;

DisplayEffect::DisplayEffect() : currentItem(&item) {}

void RunDisplayEffect(DisplayEffect* effect) {
  if (effect) ++effect->runs;
}

void SetOverlayParams(DisplayEffect* effect, uint32_t a, uint32_t b, uint32_t c) {
  if (effect == nullptr) return;
  effect->overlayParams[0] = a;
  effect->overlayParams[1] = b;
  effect->overlayParams[2] = c;
}

DisplayStateBlock gDisplayStateBlock;

void FinishDisplayEffect(DisplayEffect* effect) {
  if (effect) ++effect->finishes;
}
