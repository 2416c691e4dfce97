#include "match/fighter/task_sara.h"

#include <new>

#include "match/task_tags.h"

TaskSARA::TaskSARA(MotionObject* owner, void* pointRecords)
    : TaskBase(kTagSARA), pointRecords(pointRecords), owner(owner) {
  payload = this;
}

TaskSARA* ConstructTaskSARA(void* memory, MotionObject* owner, void* pointRecords) {
  return memory != nullptr ? new (memory) TaskSARA(owner, pointRecords) : nullptr;
}

TaskSARA* GetTaskSARA(TaskBase* list) {
  TaskBase* found = FindTaskByTag(list, kTagSARA);
  return found != nullptr ? static_cast<TaskSARA*>(found->payload) : nullptr;
}

void FloatKernelQ(TaskSARA*, float) {}
