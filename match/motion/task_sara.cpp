/*
 * Builds the 'SARA' task, which only keeps the two pointers; a null block gives null.
 */
#include "match/motion/task_sara.h"

#include <new>

#include "match/task_tags.h"

TaskSARA::TaskSARA(Actor* a, MoHoEntry* b) : TaskBase(kTagSARA), actor(a), buffer(b) { payload = this; }

TaskSARA* ConstructTaskSARA(void* block, Actor* actor, MoHoEntry* buffer) {
  return block ? new (block) TaskSARA(actor, buffer) : nullptr;
}
