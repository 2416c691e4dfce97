// The 'KidB' task, one of the small per-actor tasks (match/tasks/actor_frame_step.h
// gives their operations).
#pragma once

#include <new>

#include "engine/core/task_list.h"
#include "match/task_tags.h"

class Actor;

class TaskKidB : public TaskBase {
 public:
  // Payload the task itself.
  explicit TaskKidB(Actor* actor) : TaskBase(kTagKidB), actor(actor) { payload = this; }
  // The visit: ActorTaskReactionStep.
  void Visit() override;

  Actor* actor;  // the owning actor
};

// Builds the task in `task`; null when `task` is null (a failed allocation).
inline TaskKidB* ConstructTaskKidB(void* task, Actor* actor) {
  return task != nullptr ? new (task) TaskKidB(actor) : nullptr;
}
