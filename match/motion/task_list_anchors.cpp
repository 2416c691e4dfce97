#include "match/motion/task_list_anchors.h"

#include "engine/core/heap_object.h"

TaskBase** MatchListSlotA = nullptr;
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
  if (*slot != nullptr) DeleteHeapObject(*slot, 1);
  *slot = nullptr;
}
