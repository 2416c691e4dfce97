#include "match/events/task_s4at.h"

#include <new>

#include "match/task_tags.h"

TaskS4AT::TaskS4AT(TaskBase* r) : TaskBase(kTagS4AT), root(r) { payload = this; }

TaskS4AT* ConstructS4atFor(void* block, TaskBase* root) {
  return block ? new (block) TaskS4AT(root) : nullptr;
}
