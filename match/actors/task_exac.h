// The small per-actor tasks 'ExAC', 'KidB' and 'SATK': a task-list member
// and the owning actor each. Constructing an 'ExAC' also makes the actor's
// 'KidB' and 'SATK' tasks and appends them to the actor's third task list.
// Their per-frame work belongs to the actor's task updates, which are not
// built yet.
#pragma once

#include <cstdint>

#include "engine/core/task_list.h"

class Actor;

class TaskActorMember : public TaskBase {
 public:
  TaskActorMember(uint32_t tag, Actor* actor);

  Actor* actor;
};

// 'ExAC' for the actor, then 'KidB' and 'SATK' allocated on the current
// heap and appended to the actor's third list (`taskListE`; a failed
// allocation appends nothing). Answers the block.
TaskActorMember* ConstructTaskExAC(void* block, Actor* actor);
