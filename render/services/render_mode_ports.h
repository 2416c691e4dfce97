// What the render mode service and its jobs use of the renderer beyond the
// renderer object and its record writers: the video settings the device
// set-up fills, the post-effect target the render mode jobs request the
// post effect through, and the screen-surface pair whose surface the quad
// job draws. Nothing in the game fills the settings or makes the target or
// the pair: the settings keep their defaults, and the target and the pair
// stay absent (the jobs that need them then do nothing).
#pragma once

#include <atomic>
#include <cstdint>

struct VideoSettings {
  std::atomic<uint32_t> videoMode{0};    // 2 and 4: the render modes keep mode 1 and the resolution
  std::atomic<uint32_t> videoOption{0};  // non-zero: the second set of view constants
  std::atomic<float> frameTimeLimit{0};  // seconds the render thread's busy time is held against
};
extern VideoSettings gVideoSettings;

struct PostEffectTarget {
  std::atomic<uint32_t> flags[2] = {};  // 1: the post effect is requested
  void* destinationSurface = nullptr;   // what the record of type 53 names
};
extern std::atomic<PostEffectTarget*> gPostEffectTarget;

struct ScreenSurfacePair {
  void* surface = nullptr;
  std::atomic<uint32_t> request{0};  // non-zero: the pass asks for the post effect
};
extern std::atomic<ScreenSurfacePair*> gScreenSurfacePair;

// Draws the screen surface: there is no surface object in the game (the
// pair is never made), so nothing is drawn.
void DrawScreenSurface(void* surface);
