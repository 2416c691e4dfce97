#include "match/motion/task_mctl.h"

#include <new>

#include "match/task_tags.h"

TaskMCTL::TaskMCTL(Actor* actor, TaskCMMD* boneMap) : TaskBase(kTagMCTL), boneMap(boneMap), actor(actor) {
  payload = this;
}

TaskMCTL* ConstructTaskMCTL(void* storage, Actor* actor, TaskCMMD* boneMap) {
  return storage != nullptr ? new (storage) TaskMCTL(actor, boneMap) : nullptr;
}

TaskMCTL* GetTaskMCTL(TaskBase* list) {
  TaskBase* found = FindTaskByTag(list, kTagMCTL);
  return found != nullptr ? static_cast<TaskMCTL*>(found->payload) : nullptr;
}
