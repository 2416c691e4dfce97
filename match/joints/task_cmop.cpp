#include "match/joints/task_cmop.h"

#include <new>

#include "match/task_tags.h"

TaskCMOP::TaskCMOP(TaskBase* r) : TaskBase(kTagCMOP), root(r) { payload = this; }

TaskCMOP* ConstructTaskCMOP(void* block, TaskBase* root) {
  return block ? new (block) TaskCMOP(root) : nullptr;
}
