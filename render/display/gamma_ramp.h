// The display gamma ramp: the screen brightness level and the device gamma
// ramp built from it. Game code sets the level and marks the object dirty;
// the renderer's present step rebuilds the ramp and hands it to the device
// at the next present (clean -> dirty -> clean). Setting the level alone
// changes nothing on screen until the object is marked.
//
// The setters run on the game thread (or a screen's), the apply step on the
// render thread; the level and the dirty word are atomics, so a level
// written between the dirty test and the build is taken by that present.
#pragma once

#include <atomic>
#include <cstdint>

#include "sdk/d3d/d3d_types.h"

struct GammaRamp {
  d3d::GammaRampRecord ramps;   // red, green, blue: the record the device's gamma call takes
  std::atomic<float> level;     // brightness level
  std::atomic<uint32_t> dirty;  // 1: rebuild and hand over at the next present
};
// The renderer core's names for the same object.

// The one ramp; null before the renderer and after it.
extern GammaRamp* gGammaRamp;

// dirty 0, level the initial constant, published; the ramps are filled at
// the first apply.
GammaRamp* InitGammaRamp(void* block);
// Marks the ramp for the next present.
void SetDisplayFlagA(GammaRamp* ramp);
// Stores the level.
void DisplayFloatRoutineA(GammaRamp* ramp, float level);
// The level of a brightness preset. Mended: callers pass a byte from the
// saved settings, so an index past the table is clamped to its last entry.
float DisplayFloatRoutineB(uint32_t index);
// Render thread, present step: when dirty, rebuilds the three ramps from
// the level, hands them to the device and clears dirty.
void ApplyGammaRamp(GammaRamp* ramp);
