/*
 * Creates task objects into a caller's pointer slot and deletes them again; creating overwrites
 * the slot without releasing what it held, so a filled slot has to be released first.
 */
#include "match/motion/task_list_anchors.h"

#include "engine/core/global_task_list.h"
#include "engine/core/heap_object.h"

// Slot A is the scene task list's root word.
TaskBase** MatchListSlotA = &gSceneTaskList.first;
TaskBase** MatchListSlotB = nullptr;

TaskBase** CreatePlainListAnchor(TaskBase** slot) {
  if (slot != nullptr) *slot = NewHeapObject<TaskBase>(0u);
  return slot;
}

TaskBase** CreateListAnchorTask(TaskBase** slot) {
  if (slot != nullptr) *slot = NewHeapObject<ListAnchorTask>();
  return slot;
}

void ReleaseHeldObject(TaskBase** slot) {
  if (slot == nullptr) return;
  DeleteHeapObjectAndClear(*slot);
}
