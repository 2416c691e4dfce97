// The 'CCAL' task (an actor's condition calls). This form holds the tag and the owning actor; the task's
// work belongs to the ring's condition tasks, which are not built yet.
#pragma once

#include <new>

#include "engine/core/task_list.h"
#include "match/task_tags.h"

class Actor;

class TaskCCAL : public TaskBase {
 public:
  // Payload the task itself.
  explicit TaskCCAL(Actor* actor) : TaskBase(kTagCCAL), actor(actor) { payload = this; }

  Actor* actor;  // the owning actor
};

// Builds the task in `task`; null when `task` is null (a failed allocation).
inline TaskCCAL* ConstructTaskCCAL(void* task, Actor* actor) {
  return task != nullptr ? new (task) TaskCCAL(actor) : nullptr;
}
