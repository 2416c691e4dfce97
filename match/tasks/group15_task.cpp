/*
 * A single shared task counts frames down and then requests a cue. ArmDeferredCue loads the
 * countdown and clears done; Run then calls DeferredCueUpdate, which sets done again at the end.
 */
#include "match/tasks/group15_task.h"

#include "engine/core/heap_object.h"
#include "engine/core/thread_heap.h"
#include "engine/game_root.h"
#include "match/arena/bout/bout_data.h"
#include "match/cue_service.h"
#include "match/events/s4at_event_operations.h"
#include "match/flow_statics.h"

DeferredCueTask* gDeferredCueTask = nullptr;

DeferredCueTask::DeferredCueTask() : FrameHandler(15, 1), TaskBase(0u) { payload = this; }

DeferredCueTask::~DeferredCueTask() {
  if (gDeferredCueTask == this) gDeferredCueTask = nullptr;
}

void DeferredCueTask::Run() { DeferredCueUpdate(this); }

void CreateDeferredCueTask() {
  if (gDeferredCueTask != nullptr) return;
  const uint32_t previous = GetThreadHeap();
  // The heap choice is per-thread state, so the previous index is put back after the allocation.
  SetThreadHeap(LastHeapIndex());
  gDeferredCueTask = NewHeapObject<DeferredCueTask>();
  SetThreadHeap(previous);
}

void DestroyDeferredCueTask() { DeleteHeapObjectAndClear(gDeferredCueTask); }

void ArmDeferredCue(DeferredCueTask* task, int32_t frames) {
  SetGlobalB(0);
  task->countdown = frames;
  task->mode = DeferredCueTask::kCountdownMode;
  task->done = 0;
}

void DeferredCueUpdate(DeferredCueTask* task) {
  if (!(task->done == 0 || (task->mode == DeferredCueTask::kHeldMode && task->phaseWord != 2))) return;
  if (task->mode != 0 && task->mode != DeferredCueTask::kCountdownMode) {
    task->done = 1;
    return;
  }
  // Armed with 2, the updates go 2 to 1, 1 to 0, and the third requests the cue. A negative
  // countdown is left unchanged and done stays 0.
  if (task->countdown != 0) {
    if (task->countdown > 0) --task->countdown;
    return;
  }
  if (ReturnTrue() != 0 && GetGameStatics()->U8(GameStaticsLayout::kCueEnable) != 0) RequestDeferredCue();
  task->done = 1;
}
