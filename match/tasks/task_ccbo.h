// The 'CCBO' task (an actor's pad commands). This form holds the tag, the
// owning actor and the pad task it reads; the pad command work belongs to
// the per-actor task code, which is not built yet.
#pragma once

#include <new>

#include "engine/core/task_list.h"
#include "match/actors/actor.h"
#include "match/task_tags.h"

class TaskCCBO : public TaskBase {
 public:
  // Payload the task itself; the pad task is the payload of the 'gPAD' task
  // found from the actor's task root (none without an actor or a 'gPAD').
  explicit TaskCCBO(Actor* actor) : TaskBase(kTagCCBO), actor(actor) {
    payload = this;
    TaskBase* pad = actor != nullptr ? FindTaskByTag(&actor->taskRoot, kTaggPAD) : nullptr;
    padTask = pad != nullptr ? pad->payload : nullptr;
  }

  Actor* actor;   // the owning actor
  void* padTask;  // the actor's 'gPAD' task
};

inline TaskCCBO* ConstructTaskCCBO(void* task, Actor* actor) {
  return task != nullptr ? new (task) TaskCCBO(actor) : nullptr;
}
