// The 'BLUR' task of the in-game effects: the screen blur that the match
// camera's scripts and the motion events start. It holds the tag, the words
// that the blur timing (SetBlurTiming, match/events/blur_timing.h) writes and
// the effect object that timing drives; the in-game flow reads whether the
// scene task list holds one for its draw mask.
//
// The arena makes the scene's one 'BLUR' task as a bout's scene starts
// (CreateSceneBlurTask) and SceneTaskList points at it until the scene goes.
// It waits idle, its payload null (the flow's HUD as usual); the camera's
// blur opcode times it through the list member itself. Each frame of the
// in-game flow steps it (StepSceneBlur): while a timed blur runs its payload
// is the task (the flow then draws its top layer only: the HUD makes way),
// its counter climbs by its step to its frames, and the screen is softened
// towards the frame's blurred copy (SetScreenBlur) at kBlurStrength, easing
// out over the effect object's frames at the end; then it is idle again.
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
  // The effect object the scene's task owns (blurEffect points at it).
  BlurEffect ownEffect;
};

// The scene's blur task: made idle (payload null, blurEffect its own
// effect) and held in SceneTaskList when there is none yet; the task, or
// null when the allocation failed.
TaskBLUR* CreateSceneBlurTask();
// Deletes the scene's blur task, clears SceneTaskList and takes the blur off
// the screen.
void DestroySceneBlurTask();
// The 'BLUR' member of the list SceneTaskList points into, or null.
TaskBLUR* FindSceneBlurTask();
// One frame of the blur: a started, timed blur runs (payload the task)
// until its counter reaches its frames, then stops (started and timed 0,
// payload null); a started blur without timing stops at once. Answers the
// softening this frame (0 while idle).
float StepBlurTask(TaskBLUR* blur);
// StepBlurTask on the scene's blur task, its softening to the screen.
void StepSceneBlur();
