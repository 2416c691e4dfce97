// The 'BLUR' task: the screen blur that the motion events time and the
// in-game flow watches. The record holds the tag, the words that the blur
// timing event writes (SetBlurTiming, match/events/blur_timing.h) and the
// effect object it drives, as far as that event writes them; while the task
// has its component the flow draws only its top layer. The blur's own
// per-frame work and drawing, and the code that creates the task in a
// scene, are not part of the game yet: until they are, no scene holds one.
#pragma once

#include <cstdint>

#include "base/blob.h"
#include "engine/core/task_list.h"

inline constexpr uint32_t kTagBLUR = FourCC("BLUR");

// The blur's effect object: its frame count and the counter that runs up
// to it (the effect's other fields come before them).
struct BlurEffect {
  int32_t effectCounter = 0;
  int32_t effectFrames = 0;
};

class TaskBLUR : public TaskBase {
 public:
  // Tag 'BLUR', payload the task itself; every word 0, no effect object.
  TaskBLUR() : TaskBase(kTagBLUR) { payload = this; }

  int32_t blurCounter = 0;
  int32_t blurFrames = 0;
  int32_t blurStep = 0;
  BlurEffect* blurEffect = nullptr;
  int32_t blurStarted = 0;
  int32_t blurTimed = 0;
};
