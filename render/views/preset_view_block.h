// The view block of an effect preset: a named streak description that the
// preset loader fills from the preset's view entry with the render-context
// layer's view block set-up (SetupViewBlock). The block as the bloom streaks
// read it: after the name, the direction count, eight direction entries
// {pass count, length, attenuation, angle offset}, a base angle, two words,
// and eight sample colours.
#pragma once

#include <cstdint>

#include "engine/math/math_types.h"

inline constexpr uint32_t kViewBlockNameBytes = 256;
inline constexpr uint32_t kViewBlockDirections = 8;
inline constexpr uint32_t kViewBlockColours = 8;

struct PresetViewDirection {
  uint32_t passCount;
  float length;
  float attenuation;
  float angle;
};

struct PresetViewBlock {
  char name[kViewBlockNameBytes];
  uint32_t directionCount;
  PresetViewDirection directions[kViewBlockDirections];
  float baseAngle;
  uint32_t words[2];
  Vector4 colours[kViewBlockColours];
};

// ViewFloatRoutineA: zero-fills the block.
void ViewFloatRoutineA(PresetViewBlock* block);
// Copies the name (bounded copy of 255: always terminated) and fills the
// keyed entries: direction count = count, every direction `passes` passes
// of the length and attenuation, direction d's angle offset spread x d x
// (a full turn / count) (0 without directions), the base angle, the two
// words (colour key, spare), and the sample colours of the colour key's
// row (post_effect_data.h; the key taken modulo the rows). The spread
// float is the last of the four floats.
void SetupViewBlock(PresetViewBlock* block, const char* name, int32_t count, int32_t passes, float length,
                    float attenuation, float baseAngle, float spread, int32_t colourKey, int32_t spare);
