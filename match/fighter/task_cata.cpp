#include "match/fighter/task_cata.h"

#include <new>

#include "match/task_tags.h"

TaskCATA::TaskCATA(Actor* owner) : TaskBase(kTagCATA), owner(owner) { payload = this; }

TaskCATA::~TaskCATA() = default;

TaskCATA* ConstructTaskCATA(void* storage, Actor* owner) {
  return storage != nullptr ? new (storage) TaskCATA(owner) : nullptr;
}

void ResetTaskCATA(TaskCATA* task) {
  if (task == nullptr) return;
  for (uint64_t& entry : task->hitList) entry = 0;
}

TaskCATA* GetTaskCATA(TaskBase* list) {
  TaskBase* found = FindTaskByTag(list, kTagCATA);
  return found != nullptr ? static_cast<TaskCATA*>(found->payload) : nullptr;
}
