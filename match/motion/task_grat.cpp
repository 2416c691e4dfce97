#include "match/motion/task_grat.h"

#include "engine/core/heap_object.h"
#include "match/actors/actor.h"
#include "match/task_tags.h"

TaskgRAT::TaskgRAT(Actor* actor) : TaskBase(kTaggRAT), actor(actor) { payload = this; }

void SetGratEntry(Actor* actor, int32_t value, int32_t index) {
  if (actor == nullptr || actor->motionTaskList == nullptr) return;
  if (index < 0 || index >= 2 * kGratEntryCount) return;
  TaskgRAT* grat = nullptr;
  if (TaskBase* found = FindTaskByTag(actor->motionTaskList, kTaggRAT)) {
    grat = static_cast<TaskgRAT*>(found->payload);
  } else {
    grat = NewHeapObject<TaskgRAT>(actor);
    if (grat == nullptr) return;
    TaskAppend(actor->motionTaskList, grat);
  }
  if (index < kGratEntryCount) {
    grat->entries[index] = uint8_t(value);
    grat->actionWord = actor->actionId;
  } else {
    grat->entries[index - kGratEntryCount] = kGratEntryCleared;
  }
}
