// The 'LFAC' task: turns an actor's look toward its opponent at a rate, kept
// in the actor's motion task list. Least form of what the 'S4AT' event
// operations use; the look update belongs to the per-actor task group, which
// is not built yet.
#pragma once

#include <cstdint>

#include "engine/core/task_list.h"

class Actor;

class TaskLFAC : public TaskBase {
 public:
  // Tag 'LFAC', payload the task itself.
  TaskLFAC(Actor* actor, float rate);

  Actor* actor;
  float rate;          // the share of the way the look turns each frame
  int32_t active = 1;  // 1: looking at the opponent
};

// Allocates (current heap) and constructs an 'LFAC' task for the actor with
// the given rate and answers its task-list member, for the caller to append
// to the actor's motion task list; null when the allocation fails.
TaskBase* CreateTaskLFAC(Actor* actor, float rate);
