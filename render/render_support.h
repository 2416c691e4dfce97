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
  // The overlay parameters the screen sets give it (SetOverlayParams).
  uint32_t overlayParams[3] = {};
};
extern DisplayEffect* gDisplayEffect;
void RunDisplayEffect(DisplayEffect* effect);
// Stores the three overlay parameters (and applies them: the effect reads
// them when it runs). Nothing for a null effect.
void SetOverlayParams(DisplayEffect* effect, uint32_t a, uint32_t b, uint32_t c);

// The display-state object of the front end's screen sets: its enable word
// (1 while a set's scene shows) and three state words.
struct DisplayStateBlock {
  uint32_t enable = 0;
  uint32_t words[3] = {};
};
extern DisplayStateBlock gDisplayStateBlock;
void FinishDisplayEffect(DisplayEffect* effect);
