// The 'LOOK' task (an actor's look-at). This form holds the tag and the
// owning actor; the look-at work belongs to the per-actor task code, which is
// not built yet.
#pragma once

#include <new>

#include "engine/core/task_list.h"
#include "engine/foundation/heap_new.h"
#include "match/task_tags.h"

class Actor;

class TaskLOOK : public TaskBase {
 public:
  explicit TaskLOOK(Actor* actor) : TaskBase(kTagLOOK), actor(actor) { payload = this; }

  Actor* actor;  // the owning actor
};

inline TaskLOOK* ConstructTaskLOOK(void* task, Actor* actor) {
  return task != nullptr ? new (task) TaskLOOK(actor) : nullptr;
}
// Allocates (kind 1, current heap) and constructs the task; null when the
// allocation fails.
inline TaskLOOK* CreateTaskLOOK(Actor* actor) { return ConstructTaskLOOK(HeapNew1(sizeof(TaskLOOK)), actor); }
