#include "screens/set_b/scene/screen_set_b_motion_cue.h"

#include "engine/core/heap_object.h"

void CreateScreenSetBMotionCue() { gScreenSetBMotionCue = NewHeapObject<ScreenSetAModelView>(); }

ScreenSetAModelView* ScreenSetBMotionCueDelete(ScreenSetAModelView* cue, uint32_t flags) {
  if (cue != nullptr && cue == gScreenSetBMotionCue) gScreenSetBMotionCue = nullptr;
  return DeleteHeapObject(cue, flags);
}
