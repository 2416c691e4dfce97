#include "match/actors/task_cyln.h"

#include <new>

#include "match/task_tags.h"

TaskCYLN::TaskCYLN(Actor* a) : TaskBase(kTagCYLN), actor(a) { payload = this; }

TaskCYLN* ConstructTaskCYLN(void* block, Actor* actor) {
  return block ? new (block) TaskCYLN(actor) : nullptr;
}
