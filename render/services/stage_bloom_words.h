// The bloom words of the scene effect settings that a stage's data sets
// while the stage stands: the bloom chain's enable word, its two brightness
// adaptation words, the composite's two bloom strengths, the bright pass's
// threshold, the streaks' rotation and the scene blur's switch that also
// runs the brightness measure. Written on the loading and game threads,
// read by the drawing jobs: each word is stored as a relaxed atomic, as the
// effects read it (render/effects/post/post_effect_settings.h).
#pragma once

#include <cstdint>

struct StageBloomSetting {
  uint32_t measure = 0;      // the scene blur's measure switch (1 asks for the blurred capture)
  uint32_t bloom = 0;        // the bloom enable word
  uint32_t adaptationA = 0;  // the frame follows the adapted brightness
  uint32_t adaptationB = 0;  // the glow follows the adapted brightness
  float glow = 0.0f;         // the composite's bloom strength p
  float streaks = 0.0f;      // its streak strength q
  float threshold = 0.0f;    // the bright pass's threshold (the downsample scalar)
  float rotation = 0.0f;     // the streaks' rotation, radians
};

// Stores the setting's words in the settings block (nothing without it).
void ApplyStageBloom(const StageBloomSetting& setting);
// Puts the words back to the block's defaults, all 0: the chain is off.
void ClearStageBloom();
// The words as the block holds them (all 0 without it).
StageBloomSetting CurrentStageBloom();
