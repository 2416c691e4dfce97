// The limb lock tasks 'CFLk' and 'CeFL'. This form holds their tags and the
// tasks they link; the four limb locks and their update belong to the limb
// lock tasks, which are not built yet.
#pragma once

#include <new>

#include "engine/core/task_list.h"
#include "match/actors/actor.h"
#include "match/task_tags.h"

class TaskIKTE;
class TasklMoG;

class TaskCFLk : public TaskBase {
 public:
  TaskCFLk(Actor* actor, TasklMoG* lmog, TaskIKTE* ikte)
      : TaskBase(kTagCFLk), actor(actor), lmog(lmog), ikte(ikte) {
    payload = this;
  }

  Actor* actor;    // the owning actor
  TasklMoG* lmog;  // the actor's 'lMoG' task, or null
  TaskIKTE* ikte;  // the actor's 'IKTE' task, or null
};

inline TaskCFLk* ConstructTaskCFLk(void* task, Actor* actor, TasklMoG* lmog, TaskIKTE* ikte) {
  return task != nullptr ? new (task) TaskCFLk(actor, lmog, ikte) : nullptr;
}

class TaskCeFL : public TaskBase {
 public:
  // The limb locks are those of the actor's 'CFLk' task (null without one).
  explicit TaskCeFL(Actor* actor) : TaskBase(kTagCeFL), actor(actor) {
    payload = this;
    TaskBase* found = actor != nullptr ? FindTaskByTag(&actor->taskRoot, kTagCFLk) : nullptr;
    locks = found != nullptr ? static_cast<TaskCFLk*>(found->payload) : nullptr;
  }

  Actor* actor;     // the owning actor
  TaskCFLk* locks;  // the actor's 'CFLk' task, or null
};

inline TaskCeFL* ConstructTaskCeFL(void* task, Actor* actor) {
  return task != nullptr ? new (task) TaskCeFL(actor) : nullptr;
}
