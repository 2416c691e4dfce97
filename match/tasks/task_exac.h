// The 'ExAC' task, one of the small per-actor tasks. Its constructor makes
// the actor's 'KidB' and 'SATK' tasks and attaches both to the actor's
// `taskListC` (match/tasks/actor_frame_step.h gives their operations).
#pragma once

#include "engine/core/task_list.h"
#include "match/task_tags.h"

class Actor;

class TaskExAC : public TaskBase {
 public:
  explicit TaskExAC(Actor* actor);
  // The visit: ActorFrameStep.
  void Visit() override;

  Actor* actor;  // the owning actor
};

// Builds the task in `task` after making and attaching the 'KidB' and
// 'SATK' tasks (each left out when its allocation fails); null for a null
// `task`.
TaskExAC* ConstructTaskExAC(void* task, Actor* actor);
