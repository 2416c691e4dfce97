/*
 * Forwards a job handler's run to its actor's Direct, doing nothing without an actor.
 */
#include "match/contacts/task_drtr.h"

#include <new>

#include "engine/core/heap_object.h"
#include "match/actors/actor.h"
#include "match/task_tags.h"

TaskDRTR::TaskDRTR(Actor* actor) : JobHandler(kDirectingJobGroup, 1), TaskBase(kTagDRTR), actor(actor) {
  // With two bases, the TaskBase part need not start where the whole object does; GetTaskDRTR
  // casts payload straight back, so it must hold the full object's address.
  payload = static_cast<void*>(this);
  enabled = 0;
}

TaskDRTR::~TaskDRTR() = default;

void TaskDRTR::Run() { RunDirecting(this); }

TaskDRTR* ConstructTaskDRTR(void* storage, Actor* actor) {
  return storage != nullptr ? new (storage) TaskDRTR(actor) : nullptr;
}

TaskDRTR* DestroyTaskDRTR(TaskDRTR* task, uint32_t flags) { return DeleteHeapObject(task, flags); }

void RunDirecting(TaskDRTR* task) {
  if (task->actor != nullptr) task->actor->Direct();
}

TaskDRTR* GetTaskDRTR(TaskBase* list) {
  TaskBase* found = FindTaskByTag(list, kTagDRTR);
  return found != nullptr ? static_cast<TaskDRTR*>(found->payload) : nullptr;
}
