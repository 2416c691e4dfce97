/*
 * A task that carries two pointers it does not own, built in storage the caller supplies and found
 * again by its tag.
 */
#include "match/fighter/task_sara.h"

#include <new>

#include "engine/core/heap_object.h"
#include "match/task_tags.h"

TaskSARA::TaskSARA(MotionObject* owner, MoHoJoint* pointRecords)
    : TaskBase(kTagSARA), pointRecords(pointRecords), owner(owner) {
  // GetTaskSARA casts the payload back to TaskSARA, so it must be the task itself.
  payload = this;
}

TaskSARA* ConstructTaskSARA(void* storage, MotionObject* owner, MoHoJoint* pointRecords) {
  return storage != nullptr ? new (storage) TaskSARA(owner, pointRecords) : nullptr;
}

TaskSARA* DeleteTaskSARA(TaskSARA* task, uint32_t flags) { return DeleteHeapObject(task, flags); }

TaskSARA* GetTaskSARA(TaskBase* list) {
  TaskBase* found = FindTaskByTag(list, kTagSARA);
  return found != nullptr ? static_cast<TaskSARA*>(found->payload) : nullptr;
}
