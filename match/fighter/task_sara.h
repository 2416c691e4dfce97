// The 'SARA' task (an actor's heading steps). This form holds the tag and
// the owning actor; the heading work belongs to the 'SARA' task, which is not
// built yet.
#pragma once

#include <cstdint>
#include <new>

#include "engine/core/task_list.h"
#include "match/task_tags.h"

class Actor;

class TaskSARA : public TaskBase {
 public:
  explicit TaskSARA(Actor* actor) : TaskBase(kTagSARA), actor(actor) { payload = this; }

  Actor* actor;  // the owning actor
};

// The builders pass 0 for `flag`, which this form does not keep.
inline TaskSARA* ConstructTaskSARA(void* task, Actor* actor, uint32_t /*flag*/) {
  return task != nullptr ? new (task) TaskSARA(actor) : nullptr;
}
