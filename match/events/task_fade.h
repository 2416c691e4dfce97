// The scene's screen fade, the task tagged 'FADE' in the scene-wide task list
// (GlobalTaskList). It holds one colour, with an opacity, laid over the whole
// screen, and animates it in one of two modes: a linear fade from the colour
// on screen to a target colour over a number of frames, or a pulse that
// rises from the colour on screen to a target colour along a frame ramp and
// falls back, a given number of times, with a hold at every turn. Each frame
// its job handler (job group 88, on a job worker) steps the fade and draws
// one screen-covering quad in the current colour.
//
// Threads: the requests (StartColourFade, StartPulseFade, PackFadeColour,
// EnableFade, DisableFade) come from the game thread while FadeJob runs on a
// job worker, so every field after the two base parts is read and written
// under the task's `fadeLock`; a request takes effect at the next job run.
#pragma once

#include <cstdint>

#include "engine/core/handlers.h"
#include "engine/core/mutex_record.h"
#include "engine/core/task_list.h"

// A packed colour: bits 24..31 alpha (the opacity), 16..23 blue, 8..15 green,
// 0..7 red. An alpha of 0 is fully transparent.
using FadeColour = uint32_t;

// (alpha << 24) | (blue << 16) | (green << 8) | red, with 32-bit shifts and no
// masking (callers pass 0..255).
FadeColour PackColour(int32_t red, int32_t green, int32_t blue, int32_t alpha);

// A frame ramp: a counter that a step moves by `rampDirection` and the value
// the step leaves, rising from 1/(limit+1) to one over `rampLimit` steps. The
// motion code of the 'IKTE' side uses the same record.
struct FrameRamp {
  int32_t rampCounter = 0;
  int32_t rampLimit = 0;
  float rampValue = 0.0f;
  int32_t rampDirection = 1;  // +1 rising, -1 falling
};

class TaskFADE : public TaskBase, public JobHandler {
 public:
  // ConstructTaskFADE: the task-list member (tag 'FADE', payload the task),
  // the job handler in group 88 (registered, enabled), every colour 0, the
  // counters 0, `enabled` 1, the ramp {0, 0, zero, +1}, the pulse fields 0.
  TaskFADE();
  // The body of DeleteTaskFADE: the job handler leaves its group, then the
  // task-list member goes.
  ~TaskFADE() override;
  // The job handler's run: FadeJob.
  void Run() override;

  // Fields, in their order; all under `fadeLock`.
  FadeColour currentColour = 0;  // drawn this frame
  FadeColour targetColour = 0;   // what a fade or pulse moves to
  FadeColour startColour = 0;    // what a fade or pulse starts from
  uint32_t frameCounter = 0;     // frames done of the linear fade
  uint32_t durationFrames = 0;   // the linear fade's length; each half of a pulse
  int32_t enabled = 1;           // 1: the fade runs and takes requests; 0: off
  FrameRamp ramp;                // the pulse's ramp
  int32_t pulseRepeats = 0;      // pulses still to run
  int32_t holdCountdown = 0;     // frames left of the current hold
  int32_t holdFrames = 0;        // length of a hold
  int32_t pulseMode = 0;         // non-zero while a pulse runs
  // Guards the fields above against the game thread and the job worker.
  MutexRecord fadeLock;
};

TaskFADE* ConstructTaskFADE(void* memory);
// Deleting destructor (`DestroyTaskFADE`), reached through either part: the
// job handler leaves its group, the member goes, bit 0 of flags frees it.
TaskFADE* DeleteTaskFADE(TaskFADE* fade, uint32_t flags);
// The payload of the 'FADE' task found from `node` by tag, or null.
TaskFADE* GetTaskFADE(TaskBase* node);

// Starts a linear fade from the colour on screen to (red, green, blue, alpha)
// over `frames` frames: nothing unless `enabled` is exactly 1. On a 50 Hz
// display (refresh rate 50 or 25) a count above 1 becomes frames * 5 / 6
// (32-bit, truncated). Then `startColour` = `currentColour`, `frameCounter`
// 0, `durationFrames` = frames, `targetColour` = the colour. The pulse
// fields keep their values (a running pulse carries on toward the new
// target).
void StartColourFade(TaskFADE* fade, int32_t red, int32_t green, int32_t blue, int32_t alpha,
                     uint32_t frames);
// Starts a pulse toward (red, green, blue, alpha): nothing unless `enabled`
// is exactly 1. On a 50 Hz display rampFrames and pauseFrames each become
// value * 5 / 6 (truncated, a 1 becomes 0). Then the target colour, the
// start colour = the colour on screen, `frameCounter` 0, `durationFrames`
// and the ramp limit = 2 * rampFrames, ramp counter 0 rising (its value
// kept), `pulseRepeats` = pulses, `holdCountdown` 0, `holdFrames` =
// 2 * pauseFrames, `pulseMode` 1.
void StartPulseFade(TaskFADE* fade, int32_t red, int32_t green, int32_t blue, int32_t alpha,
                    uint32_t rampFrames, int32_t pulses, uint32_t pauseFrames);
// One ramp step: value = one when counter >= limit, zero when counter < 0,
// else (counter + 1) / (limit + 1) in single precision; then counter +=
// direction.
void StepFrameRamp(FrameRamp* ramp);

// The job's run, once a frame (see the .cpp for the steps): nothing while
// `enabled` is 0; during the online hold the colour is drawn unchanged; a
// pulse runs StepFadePulse; a linear fade moves the colour, and the quad is
// drawn unless the colour is transparent (except on the two frames that end
// a fade).
void FadeJob(TaskFADE* fade);
// One frame of a pulse (FadeJob's pulse path); draws every frame.
void StepFadePulse(TaskFADE* fade);
// Draws the current colour over the whole screen on the calling thread's
// render context; nothing is drawn for a transparent colour, but the render
// state is saved and restored either way.
void DrawFadeOverlay(TaskFADE* fade);

// Sets the colour on screen at once and stops any fade: `currentColour` =
// the colour; target and start colours, the counters and the pulse fields
// 0; `enabled` and the ramp are left.
void PackFadeColour(TaskFADE* fade, int32_t red, int32_t green, int32_t blue, int32_t alpha);
// `enabled` = 1 / 0.
void EnableFade(TaskFADE* fade);
void DisableFade(TaskFADE* fade);
