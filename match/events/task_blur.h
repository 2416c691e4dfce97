// The 'BLUR' task of the in-game effects: the screen blur that the match
// camera's scripts and the motion events start. It holds the tag, the words
// that the blur timing (SetBlurTiming, match/events/blur_timing.h) writes and
// the effect object that timing drives; the in-game flow reads whether the
// scene task list holds one for its draw mask.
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
