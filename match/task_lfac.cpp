#include "match/task_lfac.h"

#include "engine/core/heap_object.h"
#include "match/task_tags.h"

TaskLFAC::TaskLFAC(Actor* actor, float rate) : TaskBase(kTagLFAC), actor(actor), rate(rate) {
  payload = this;
}

TaskBase* CreateTaskLFAC(Actor* actor, float rate) { return NewHeapObject<TaskLFAC>(actor, rate); }
