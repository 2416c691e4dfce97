/*
 * Builds three tasks of one class that differ in their tag: the first in the caller's storage, the
 * other two from the heap.
 */
#include "match/actors/task_exac.h"

#include <new>

#include "engine/core/heap_object.h"
#include "match/actors/actor.h"
#include "match/task_tags.h"

TaskActorMember::TaskActorMember(uint32_t tag, Actor* a) : TaskBase(tag), actor(a) { payload = this; }

TaskActorMember* ConstructTaskExAC(void* block, Actor* actor) {
  if (!block) return nullptr;
  auto* task = new (block) TaskActorMember(kTagExAC, actor);
  // Without an actor or its `taskListE` the two further tasks have no list to join, so none are
  // allocated.
  if (!actor || !actor->taskListE) return task;
  for (uint32_t tag : {kTagKidB, kTagSATK}) {
    if (TaskActorMember* member = NewHeapObject<TaskActorMember>(tag, actor))
      TaskAppend(actor->taskListE, member);
  }
  return task;
}
