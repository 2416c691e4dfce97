// The 'CYLN' task of an actor. Its work belongs to the actor's contact
// tasks, which are not built yet: this form is the list member the builders
// add, with its actor.
#pragma once

#include "engine/core/task_list.h"

class Actor;

class TaskCYLN : public TaskBase {
 public:
  explicit TaskCYLN(Actor* actor);

  Actor* actor;
};

TaskCYLN* ConstructTaskCYLN(void* block, Actor* actor);
