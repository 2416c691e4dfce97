#include "match/tasks/group15_task.h"

#include "engine/core/heap_object.h"
#include "engine/core/thread_heap.h"

Group15Task* gGroup15Task = nullptr;
TaskBase* gSecondSharedObject = nullptr;

void EnsureGroup15Task() {
  if (gGroup15Task != nullptr) return;
  const uint32_t previous = GetThreadHeap();
  SetThreadHeap(LastHeapIndex());
  gGroup15Task = NewHeapObject<Group15Task>();
  SetThreadHeap(previous);
}

void DeleteGroup15Task() {
  if (gGroup15Task != nullptr) DeleteHeapObject(gGroup15Task, 1);
  gGroup15Task = nullptr;
}

void DeleteSecondSharedObject() {
  if (gSecondSharedObject != nullptr) DeleteHeapObject(gSecondSharedObject, 1);
  gSecondSharedObject = nullptr;
}
