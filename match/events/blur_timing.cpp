/*
 * Runs the screen blur of a scene from one 'BLUR' task held in SceneTaskList. CreateSceneBlurTask
 * puts the task there, SetBlurTiming arms its counters, and StepSceneBlur advances them and passes
 * the level to SetScreenBlur. The task's payload doubles as the running mark: StepBlurTask points
 * it at the task while the blur runs and clears it at the end.
 */
#include "match/events/blur_timing.h"

#include <algorithm>

#include "engine/core/frame_note.h"
#include "engine/core/heap_object.h"
#include "engine/core/log.h"
#include "engine/core/log_lines.h"
#include "engine/math/saturating_truncate.h"
#include "match/events/events_data.h"
#include "match/events/task_blur.h"
#include "match/flow_statics.h"
#include "render/display_timing.h"
#include "render/services/match_render_words.h"

void SetBlurTiming(TaskBLUR* blur, uint32_t a, uint32_t b) {
  if (blur == nullptr) return;
  // The display rate factor is the timing block's per-rate frame step.
  const float rateFactor = gDisplayTiming.frameStep;
  const float framesA = kBlurFramesScale * (rateFactor * float(a));
  const float framesB = kBlurEffectScale * (kFixedStep * float(b));
  const int32_t frameCountA = TruncateSaturating(framesA);
  const int32_t frameCountB = TruncateSaturating(framesB);
  if (BlurEffect* effect = blur->blurEffect) {
    effect->effectCounter = 0;
    // Doubled as unsigned because the truncation saturates: twice the largest int32 would overflow
    // as a signed product.
    effect->effectFrames = int32_t(2u * uint32_t(frameCountB));
  }
  if (frameCountA != 0) {
    blur->blurCounter = 0;
    blur->blurStep = 1;
    blur->blurFrames = int32_t(2u * uint32_t(frameCountA));
    blur->blurTimed = 1;
  } else {
    blur->blurTimed = 0;
  }
  blur->blurStarted = 1;
  EngineLog().debug(LOGLINE_BLUR_TIMED({}, {}, {}) "{}", blur->blurTimed, blur->blurFrames,
                    int32_t(2u * uint32_t(frameCountB)), ScriptFrameNote());
}

TaskBLUR* CreateSceneBlurTask() {
  if (TaskBLUR* existing = FindSceneBlurTask()) return existing;
  TaskBLUR* blur = NewHeapObject<TaskBLUR>();
  if (blur == nullptr) return nullptr;
  blur->payload = nullptr;
  blur->blurEffect = &blur->ownEffect;
  SceneTaskList = blur;
  return blur;
}

void DestroySceneBlurTask() {
  // The task has to be found before the list pointer is cleared, since the search starts from that
  // pointer.
  TaskBLUR* blur = FindSceneBlurTask();
  SceneTaskList = nullptr;
  if (blur != nullptr) DeleteHeapObject(blur, 1);
  SetScreenBlur(0.0f);
}

TaskBLUR* FindSceneBlurTask() {
  if (SceneTaskList == nullptr) return nullptr;
  TaskBase* found = FindTaskByTag(TaskListHead(SceneTaskList), kTagBLUR);
  return static_cast<TaskBLUR*>(found);
}

float StepBlurTask(TaskBLUR* blur) {
  if (blur == nullptr || blur->blurStarted == 0) return 0.0f;
  // The step that brings the counter up to blurFrames still counts as running; the blur is ended
  // by the step after it.
  if (blur->blurTimed == 0 || blur->blurCounter >= blur->blurFrames) {
    blur->blurStarted = 0;
    blur->blurTimed = 0;
    blur->payload = nullptr;
    return 0.0f;
  }
  blur->payload = blur;
  blur->blurCounter += blur->blurStep;
  float level = kBlurStrength;
  // The effect's frames are the blur's last ones: it eases out over them.
  if (BlurEffect* effect = blur->blurEffect; effect != nullptr && effect->effectFrames > 0) {
    // With 20 blur frames and 16 effect frames the full level holds until 16 are left. At 15 left
    // effectCounter is 1 and the level is 0.75 x 15 / 16, about 0.70; at 0 left it is 0.
    const int32_t left = blur->blurFrames - blur->blurCounter;
    if (left < effect->effectFrames) {
      effect->effectCounter = effect->effectFrames - std::max(left, 0);
      level =
          kBlurStrength * float(effect->effectFrames - effect->effectCounter) / float(effect->effectFrames);
    }
  }
  return level;
}

void StepSceneBlur() {
  TaskBLUR* blur = FindSceneBlurTask();
  if (blur == nullptr) return;
  // Read before the step, which may clear the payload. It lets the final level of 0 reach the
  // screen once, while an idle task leaves the screen blur alone.
  const bool wasRunning = blur->payload != nullptr;
  const float level = StepBlurTask(blur);
  if (level > 0.0f || wasRunning) SetScreenBlur(level);
  if (wasRunning && blur->payload == nullptr) EngineLog().debug(LOGLINE_BLUR_ENDS "{}", ScriptFrameNote());
}
