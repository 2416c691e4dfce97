/*
 * Builds the ExAC task in storage the caller supplies and extends the actor's taskListC on the
 * way; a null block returns before either helper task is made, so a failed allocation leaves that
 * list as it was.
 */
#include "match/tasks/task_exac.h"

#include <new>

#include "engine/foundation/heap_new.h"
#include "match/actors/actor.h"
#include "match/tasks/task_kidb.h"
#include "match/tasks/task_satk.h"

TaskExAC::TaskExAC(Actor* actor) : TaskBase(kTagExAC), actor(actor) { payload = this; }

TaskExAC* ConstructTaskExAC(void* task, Actor* actor) {
  if (task == nullptr) return nullptr;
  // Without the list to hold them the two tasks would belong to nobody.
  if (TaskBase* list = actor != nullptr ? actor->taskListC : nullptr) {
    if (TaskKidB* kidb = ConstructTaskKidB(NewObjectBlock(sizeof(TaskKidB)), actor)) TaskAppend(list, kidb);
    if (TaskSATK* satk = ConstructTaskSATK(NewObjectBlock(sizeof(TaskSATK)), actor)) TaskAppend(list, satk);
  }
  return new (task) TaskExAC(actor);
}
