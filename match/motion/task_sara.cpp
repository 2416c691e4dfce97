#include "match/motion/task_sara.h"

#include <new>

#include "match/task_tags.h"

TaskSARA::TaskSARA(MotionObject* owner) : TaskBase(kTagSARA), owner(owner) { payload = this; }

TaskSARA* ConstructTaskSARA(void* memory, MotionObject* owner) {
  return memory != nullptr ? new (memory) TaskSARA(owner) : nullptr;
}

TaskSARA* GetTaskSARA(TaskBase* list) {
  TaskBase* found = FindTaskByTag(list, kTagSARA);
  return found != nullptr ? static_cast<TaskSARA*>(found->payload) : nullptr;
}

void FloatKernelQ(TaskSARA*, float) {}
