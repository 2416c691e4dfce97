#include "match/pad/task_gpad.h"

#include "engine/core/heap_object.h"
#include "match/actors/actor.h"
#include "match/task_tags.h"

TaskgPAD::TaskgPAD(Actor* actor) : TaskBase(kTaggPAD), FrameHandler(kPadTaskFrameGroup), actor(actor) {
  payload = static_cast<void*>(this);
  input.owner = &ownerRole;
  if (actor != nullptr) ownerRole.role = actor->roleCode;
}

void TaskgPAD::Run() { RunPadTaskStep(this); }

TaskgPAD* CreatePadTask(Actor* actor) { return NewHeapObject<TaskgPAD>(actor); }

void RunPadTaskStep(TaskgPAD*) {}

void ApplyInterpreterValue(TaskgPAD* pad, uint32_t value) {
  if (pad == nullptr) return;
  if (pad->actor != nullptr) pad->ownerRole.role = pad->actor->roleCode;
  ApplyInterpreterValue(&pad->input, value);
}
