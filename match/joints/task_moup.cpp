#include "match/joints/task_moup.h"

#include <new>

#include "match/task_tags.h"

TaskMoUp::TaskMoUp(TaskBase* r) : TaskBase(kTagMoUp), root(r) { payload = this; }

TaskMoUp* ConstructTaskMoUp(void* block, TaskBase* root) {
  return block ? new (block) TaskMoUp(root) : nullptr;
}
