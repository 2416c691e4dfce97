#include "match/contacts/task_cnsp.h"

#include <new>

#include "match/task_tags.h"

namespace {

bool ValidSlot(const TaskCNSP* task, int32_t slot) {
  return task != nullptr && slot >= 0 && slot < kContactSlotCount;
}

}  // namespace

TaskCNSP::TaskCNSP(Actor* actor) : TaskBase(kTagCNSP), actor(actor) { payload = this; }

TaskCNSP* ConstructTaskCNSP(void* storage, Actor* actor, FigureResource*) {
  return storage != nullptr ? new (storage) TaskCNSP(actor) : nullptr;
}

TaskCNSP* GetTaskCNSP(TaskBase* list) {
  TaskBase* found = FindTaskByTag(list, kTagCNSP);
  return found != nullptr ? static_cast<TaskCNSP*>(found->payload) : nullptr;
}

void SetContactTarget(TaskCNSP* task, int32_t slot, int32_t) {
  if (!ValidSlot(task, slot)) return;
  task->targetSlot[slot] = -1;
}

void ClearContactTarget(TaskCNSP* task, int32_t slot) {
  if (!ValidSlot(task, slot)) return;
  task->targetSlot[slot] = -1;
}

void StartContact(TaskCNSP* task, int32_t slot, int32_t, const Vector4*, float, int32_t targetId) {
  SetContactTarget(task, slot, targetId);
}

void EndContact(TaskCNSP* task, int32_t slot, float) {
  if (!ValidSlot(task, slot)) return;
  task->spotIndex[slot] = 0;
  task->contactOffset[slot] = Vector4{0.0f, 0.0f, 0.0f, 1.0f};
}

void StartCnspChannel(TaskCNSP*, int32_t, int32_t, const Vector4*, float) {}
