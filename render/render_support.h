// The render-context layer's objects that the renderer core creates and
// drives besides the render contexts, the queues and the display objects
// (render/context/, render/display/): the display effect and the global
// render mode.
#pragma once

#include <cstdint>

// The display effect's current item; its third word is cleared while a mode
// change waits.
struct DisplayEffectItem {
  uint32_t words[4] = {};
};
class DisplayEffect {
 public:
  DisplayEffect();
  virtual ~DisplayEffect() = default;
  DisplayEffectItem* currentItem;
  uint32_t active = 0;
  uint32_t runs = 0, finishes = 0;
  DisplayEffectItem item;
};
extern DisplayEffect* gDisplayEffect;
void RunDisplayEffect(DisplayEffect* effect);
void FinishDisplayEffect(DisplayEffect* effect);
