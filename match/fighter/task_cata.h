// The 'CATA' task base (an actor's contact task). This form holds the tag,
// the owning actor and the activity word that the slot manager switches;
// the shapes, the hit list and the registration with the 'ACTL' task belong
// to the contact task, which is not built yet.
#pragma once

#include <cstdint>
#include <new>

#include "engine/core/task_list.h"
#include "match/task_tags.h"

class Actor;

class TaskCATA : public TaskBase {
 public:
  explicit TaskCATA(Actor* actor) : TaskBase(kTagCATA), owner(actor) { payload = this; }

  Actor* owner;           // the owning actor
  uint32_t activity = 0;  // non-zero while the actor's contacts count
};

inline TaskCATA* ConstructTaskCATA(void* task, Actor* actor) {
  return task != nullptr ? new (task) TaskCATA(actor) : nullptr;
}
// The payload of the 'CATA' task found from `list`, or null.
inline TaskCATA* GetTaskCATA(TaskBase* list) {
  TaskBase* found = FindTaskByTag(list, kTagCATA);
  return found != nullptr ? static_cast<TaskCATA*>(found->payload) : nullptr;
}
