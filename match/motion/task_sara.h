// The 'SARA' task of an actor, built over the motion holder's entry buffer.
// Its work belongs to the motion tasks, which are not built yet: this form
// keeps the actor and the buffer.
#pragma once

#include "engine/core/task_list.h"

class Actor;
struct MoHoEntry;

class TaskSARA : public TaskBase {
 public:
  TaskSARA(Actor* actor, MoHoEntry* buffer);

  Actor* actor;
  MoHoEntry* buffer;
};

TaskSARA* ConstructTaskSARA(void* block, Actor* actor, MoHoEntry* buffer);
