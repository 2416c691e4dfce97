/*
 * Makes and deletes set B's one global motion cue, and answers its link requests with the cue's
 * own records.
 */
#include "screens/set_b/scene/screen_set_b_motion_cue.h"

#include "engine/core/heap_object.h"

ScreenSetBMotionCue* gScreenSetBMotionCue = nullptr;

void ScreenSetBMotionCue::AnswerLinkRequest() { ApplyCueStateLinks(this); }

void CreateScreenSetBMotionCue() { gScreenSetBMotionCue = NewHeapObject<ScreenSetBMotionCue>(); }

ScreenSetBMotionCue* ScreenSetBMotionCueDelete(ScreenSetBMotionCue* cue, uint32_t flags) {
  // Deleting a cue that is not the current one keeps the global.
  if (cue != nullptr && cue == gScreenSetBMotionCue) gScreenSetBMotionCue = nullptr;
  return DeleteHeapObject(cue, flags);
}
