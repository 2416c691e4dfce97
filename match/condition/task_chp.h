// The 'CHP ' task (an actor's condition). This form holds the tag and the owning actor; the task's
// work belongs to the ring's condition tasks, which are not built yet.
#pragma once

#include <cstdint>
#include <new>

#include "engine/core/task_list.h"
#include "match/task_tags.h"

class Actor;

class TaskCHP : public TaskBase {
 public:
  // Payload the task itself.
  explicit TaskCHP(Actor* actor) : TaskBase(kTagCHP), actor(actor) { payload = this; }

  Actor* actor;  // the owning actor
};

// Builds the task in `task`; null when `task` is null (a failed allocation).
// The builders pass 0 for `flag`, which this form does not keep.
inline TaskCHP* ConstructTaskCHP(void* task, Actor* actor, uint32_t /*flag*/) {
  return task != nullptr ? new (task) TaskCHP(actor) : nullptr;
}
