#include "match/arena/bout/task_cobl.h"

#include <cstring>

#include "engine/core/global_task_list.h"
#include "engine/core/heap_object.h"
#include "match/actor_table.h"
#include "match/actors/actor.h"
#include "match/task_tags.h"

TaskCOBL::TaskCOBL(const CoblDescriptor& descriptor) : TaskBase(kTagCOBL), descriptor(descriptor) {
  payload = this;
}

CoblDescriptor* InitCoblDescriptor(CoblDescriptor* descriptor) {
  if (descriptor != nullptr) std::memset(descriptor, 0, sizeof *descriptor);
  return descriptor;
}

TaskCOBL* BuildCobl(const CoblDescriptor* descriptor) {
  if (descriptor == nullptr) return nullptr;
  TaskBase* list = nullptr;
  if (descriptor->actorSlot < 0) {
    list = GlobalTaskListFirst();
  } else if (Actor* actor = GetActorTableEntry(descriptor->actorSlot)) {
    list = &actor->taskRoot;
  }
  if (list == nullptr) return nullptr;
  TaskCOBL* task = NewHeapObject<TaskCOBL>(*descriptor);
  if (task != nullptr) TaskAppend(list, task);
  return task;
}
