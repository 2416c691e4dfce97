/*
 * Owns the single 'STFL' container, whose list members are visited each frame while the stage
 * exists and is enabled. Creation and destruction go through one file-level pointer, which the
 * getter hands to code that adds or looks up members.
 */
#include "match/arena/bout/task_stfl.h"

#include "engine/core/heap_object.h"
#include "engine/core/thread_heap.h"
#include "match/arena/arena_data.h"
#include "match/arena/stage/task_gstg.h"
#include "match/task_tags.h"

namespace {

TaskSTFL* gTaskSTFL = nullptr;

}  // namespace

void StflFramePart::Run() {
  TaskgSTG* stage = ArenaObject.load();
  if (stage == nullptr || static_cast<StageFramePart*>(stage)->enabled.load() == 0) return;
  VisitActiveTasks(static_cast<TaskSTFL*>(this));
}

TaskSTFL::TaskSTFL() : TaskBase(kTagSTFL) { payload = this; }

HIDCTask::HIDCTask(uintptr_t key) : TaskBase(kTagHIDC), hidcKey(key) { payload = this; }

void CreateTaskSTFL() { gTaskSTFL = NewHeapObject<TaskSTFL>(); }

TaskSTFL* GetTaskSTFL() { return gTaskSTFL; }

void DestroyTaskSTFL() { DeleteHeapObjectAndClear(gTaskSTFL); }

void ReleaseStflTask() {
  // Selected before the deletion so that the container is freed with the stage heap current.
  ScopedThreadHeap heap(kStageHeapIndex);
  DestroyTaskSTFL();
}

void RemoveHidcTask(uintptr_t key) {
  TaskSTFL* container = GetTaskSTFL();
  if (key == 0 || container == nullptr) return;
  // The search goes forward from the task after each non-matching member:
  // FindTaskByTag would also look back and find that member again.
  for (TaskBase* m = container->next; m != nullptr; m = m->next) {
    if (m->tag != kTagHIDC) continue;
    // A 'HIDC' member without a payload ends the whole search, not just its own turn.
    if (m->payload == nullptr) return;
    auto* hidc = static_cast<HIDCTask*>(m->payload);
    if (hidc->hidcKey == key) {
      // The loop must not go on from here, as m has been deleted and its next link with it.
      DeleteTask(m, 1);
      return;
    }
  }
}
