// The 'RopA' task, one of the small per-actor tasks: nothing but its
// task-list member and the owning actor.
#pragma once

#include <new>

#include "engine/core/task_list.h"
#include "match/task_tags.h"

class Actor;

class TaskRopA : public TaskBase {
 public:
  // Payload the task itself.
  explicit TaskRopA(Actor* actor) : TaskBase(kTagRopA), actor(actor) { payload = this; }

  Actor* actor;  // the owning actor
};

// Builds the task in `task`; null when `task` is null (a failed allocation).
inline TaskRopA* ConstructTaskRopA(void* task, Actor* actor) {
  return task != nullptr ? new (task) TaskRopA(actor) : nullptr;
}
