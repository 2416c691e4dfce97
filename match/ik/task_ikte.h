// The 'IKTE' task (an actor's limb solver). This form holds the tag, the
// owning actor and its 'lMoG' task; the solver belongs to the IK code, which
// is not built yet.
#pragma once

#include <new>

#include "engine/core/task_list.h"
#include "match/task_tags.h"

class Actor;
class TasklMoG;

class TaskIKTE : public TaskBase {
 public:
  TaskIKTE(Actor* actor, TasklMoG* lmog) : TaskBase(kTagIKTE), actor(actor), lmog(lmog) { payload = this; }

  Actor* actor;    // the owning actor
  TasklMoG* lmog;  // the actor's 'lMoG' task, or null
};

inline TaskIKTE* ConstructTaskIKTE(void* task, Actor* actor, TasklMoG* lmog) {
  return task != nullptr ? new (task) TaskIKTE(actor, lmog) : nullptr;
}
