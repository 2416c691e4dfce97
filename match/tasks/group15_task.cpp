#include "match/tasks/group15_task.h"

#include "engine/core/heap_object.h"
#include "engine/core/thread_heap.h"
#include "engine/game_root.h"
#include "match/arena/bout/bout_data.h"
#include "match/cue_service.h"
#include "match/events/s4at_event_operations.h"
#include "match/flow_statics.h"

Group15Task* gGroup15Task = nullptr;

Group15Task::Group15Task() : FrameHandler(15, 1), TaskBase(0u) { payload = this; }

Group15Task::~Group15Task() {
  if (gGroup15Task == this) gGroup15Task = nullptr;
}

void Group15Task::Run() { DeferredCueUpdate(this); }

void EnsureGroup15Task() {
  if (gGroup15Task != nullptr) return;
  const uint32_t previous = GetThreadHeap();
  SetThreadHeap(LastHeapIndex());
  gGroup15Task = NewHeapObject<Group15Task>();
  SetThreadHeap(previous);
}

void DeleteGroup15Task() { DeleteHeapObjectAndClear(gGroup15Task); }

void ArmDeferredCue(Group15Task* task, int32_t frames) {
  SetGlobalB(0);
  task->countdown = frames;
  task->mode = Group15Task::kCountdownMode;
  task->done = 0;
}

void DeferredCueUpdate(Group15Task* task) {
  if (!(task->done == 0 || (task->mode == Group15Task::kHeldMode && task->phaseWord != 2))) return;
  if (task->mode != 0 && task->mode != Group15Task::kCountdownMode) {
    task->done = 1;
    return;
  }
  if (task->countdown != 0) {
    if (task->countdown > 0) --task->countdown;
    return;
  }
  if (ReturnTrue() != 0 && GetGameStatics()->U8(GameStaticsLayout::kCueEnable) != 0) RequestDeferredCue();
  task->done = 1;
}
