/*
 * Finds the scene's fade task through the first global task, then starts or tests its black fades.
 * The starters ignore a null fade and FadeFinished counts it as done, so SceneFadeTask's result
 * can be passed on without a test.
 */
#include "match/steps/flow_fades.h"

#include "engine/core/global_task_list.h"
#include "engine/core/mutex_record.h"
#include "match/events/task_fade.h"
#include "match/flow_statics.h"
#include "match/steps/match_step_data.h"

TaskFADE* SceneFadeTask() {
  TaskBase* first = GlobalTaskListFirst();
  return first != nullptr ? GetTaskFADE(first) : nullptr;
}

uint32_t FadeFinished(TaskFADE* fade) {
  // A scene without its fade task has nothing to wait for.
  if (fade == nullptr) return 1;
  MutexRecordLock lock(&fade->fadeLock);
  // The counter must pass the duration by two: with 30 frames, 31 still answers 0 and 32 answers
  // 1. A duration of 0 never counts as finished.
  return fade->frameCounter > fade->durationFrames + 1u && fade->durationFrames != 0 ? 1u : 0u;
}

void FadeInFromBlack(TaskFADE* fade) {
  if (fade == nullptr) return;
  EnableFade(fade);
  PackFadeColour(fade, 0, 0, 0, kFadeOpaque);
  StartColourFade(fade, 0, 0, 0, 0, kFlowFadeFrames);
}

void FadeOutToBlack(TaskFADE* fade) {
  if (fade == nullptr) return;
  EnableFade(fade);
  // Sets the starting colour to transparent black; the fade then runs to opaque.
  PackFadeColour(fade, 0, 0, 0, 0);
  StartColourFade(fade, 0, 0, 0, kFadeOpaque, kFlowFadeFrames);
}

void ClearFade(TaskFADE* fade) {
  if (fade == nullptr) return;
  EnableFade(fade);
  StartColourFade(fade, 0, 0, 0, 0, kFlowClearFadeFrames);
  PackFadeColour(fade, 0, 0, 0, 0);
}

void HoldBlack(TaskFADE* fade) {
  if (fade == nullptr) return;
  EnableFade(fade);
  PackFadeColour(fade, 0, 0, 0, kFadeOpaque);
  StartColourFade(fade, 0, 0, 0, kFadeOpaque, kFlowClearFadeFrames);
}

void RaiseFlowActiveWord() {
  // A positive value stays, so a longer hold from FightEndReached is not cut to 1.
  if (FlowActiveWord <= 0) FlowActiveWord = 1;
}
