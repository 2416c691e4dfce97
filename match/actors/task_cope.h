// The 'COPE' task (an actor's pad drive). This form holds the tag, the
// owning actor and the inactive start; the pad drive, its interpreter
// context and its synchronisation step belong to the 'COPE' task, which is
// not built yet.
#pragma once

#include <new>

#include "engine/core/task_list.h"
#include "match/task_tags.h"

class Actor;

class TaskCOPE : public TaskBase {
 public:
  // Built inactive: the pad drive starts it.
  explicit TaskCOPE(Actor* actor) : TaskBase(kTagCOPE), actor(actor) {
    payload = this;
    active = 0;
  }

  Actor* actor;  // the owning actor
};

inline TaskCOPE* ConstructTaskCOPE(void* task, Actor* actor) {
  return task != nullptr ? new (task) TaskCOPE(actor) : nullptr;
}
