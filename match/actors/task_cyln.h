// The 'CYLN' task (the actor's bone pairs aimed at each other every frame). This form holds the tag and the
// owning actor; the task's work belongs to the bone-pair aiming, which is not built yet.
#pragma once

#include <new>

#include "engine/core/task_list.h"
#include "match/task_tags.h"

class Actor;

class TaskCYLN : public TaskBase {
 public:
  // Payload the task itself.
  explicit TaskCYLN(Actor* actor) : TaskBase(kTagCYLN), actor(actor) { payload = this; }

  Actor* actor;  // the owning actor
};

// Builds the task in `task`; null when `task` is null (a failed allocation).
inline TaskCYLN* ConstructTaskCYLN(void* task, Actor* actor) {
  return task != nullptr ? new (task) TaskCYLN(actor) : nullptr;
}
