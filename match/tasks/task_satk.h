// The 'SATK' task, one of the small per-actor tasks (match/tasks/actor_frame_step.h
// gives their operations).
#pragma once

#include <new>

#include "engine/core/task_list.h"
#include "match/task_tags.h"

class Actor;

class TaskSATK : public TaskBase {
 public:
  // Payload the task itself.
  explicit TaskSATK(Actor* actor) : TaskBase(kTagSATK), actor(actor) { payload = this; }
  // The visit: LoadActorActionRecord.
  void Visit() override;

  Actor* actor;  // the owning actor
};

// Builds the task in `task`; null when `task` is null (a failed allocation).
inline TaskSATK* ConstructTaskSATK(void* task, Actor* actor) {
  return task != nullptr ? new (task) TaskSATK(actor) : nullptr;
}
