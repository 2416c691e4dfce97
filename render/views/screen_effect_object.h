// The screen-effect object: the renderer's full-screen effect words (a blend
// word and three blend values, the effect switch, value, centre, scale and
// colour) that game-thread tasks ('COBL', 'CMSL') and the 'gGsf' job write
// without a lock: each word is a relaxed atomic. The object and its reset;
// nothing in the game makes the object and nothing in the renderer draws
// from these words.
#pragma once

#include <atomic>
#include <cstdint>

#include "render/display_timing.h"

// The reset values: the effect's rest value and its default scale.
inline constexpr float kScreenEffectRestValue = 0.0f;
inline constexpr float kScreenEffectDefaultScale = 1.0f;

struct ScreenEffectObject {
  std::atomic<uint32_t> blendWord{0};
  std::atomic<float> blendValues[3] = {};
  std::atomic<uint32_t> effectActive{0};
  std::atomic<float> effectValue{kScreenEffectRestValue};
  std::atomic<float> effectCentre[2] = {};  // pixels
  std::atomic<float> effectScale{kScreenEffectDefaultScale};
  std::atomic<uint32_t> effectColour[4] = {};  // R, G, B, A
  std::atomic<uint32_t> colourGiven{0};
  std::atomic<uint32_t> lastWord{0};
};

// Null while absent.
inline std::atomic<ScreenEffectObject*> gScreenEffectObject{nullptr};

// Resets the effect: off, the rest value, the centre at the screen's width
// and height, the default scale, white with alpha 0, no colour given, the
// last word 1.
inline void ViewFloatRoutineB(ScreenEffectObject* effect) {
  if (effect == nullptr) return;
  effect->effectActive = 0;
  effect->effectValue = kScreenEffectRestValue;
  effect->effectCentre[0] = float(gDisplayTiming.width);
  effect->effectCentre[1] = float(gDisplayTiming.height);
  effect->effectScale = kScreenEffectDefaultScale;
  for (int i = 0; i < 3; ++i) effect->effectColour[i] = 255;
  effect->effectColour[3] = 0;
  effect->colourGiven = 0;
  effect->lastWord = 1;
}
