// The 'CHPA' task (an actor's contact values). This form holds the tag and the owning actor; the task's
// work belongs to the per-actor task code, which is not built yet.
#pragma once

#include <new>

#include "engine/core/task_list.h"
#include "match/task_tags.h"

class Actor;

class TaskCHPA : public TaskBase {
 public:
  // Payload the task itself.
  explicit TaskCHPA(Actor* actor) : TaskBase(kTagCHPA), actor(actor) { payload = this; }

  Actor* actor;  // the owning actor
};

// Builds the task in `task`; null when `task` is null (a failed allocation).
inline TaskCHPA* ConstructTaskCHPA(void* task, Actor* actor) {
  return task != nullptr ? new (task) TaskCHPA(actor) : nullptr;
}
