#include "match/contacts/task_drtr.h"

#include <new>

#include "match/actors/actor.h"
#include "match/task_tags.h"

TaskDRTR::TaskDRTR(Actor* a) : JobHandler(kDRTRJobGroup, 1), TaskBase(kTagDRTR), actor(a) {
  enabled = 0;
  payload = this;
}

TaskDRTR::~TaskDRTR() = default;

void TaskDRTR::Run() {
  if (actor) actor->Direct();
}

TaskDRTR* ConstructTaskDRTR(void* block, Actor* actor) {
  return block ? new (block) TaskDRTR(actor) : nullptr;
}

TaskDRTR* TaskDRTROf(TaskBase* member) { return member ? static_cast<TaskDRTR*>(member->payload) : nullptr; }
