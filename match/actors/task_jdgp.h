// The 'JdgP' task (the judges' scorecard of a fighter). This form holds the tag and the owning actor; the
// task's work belongs to the scorecard, which is not built yet.
#pragma once

#include <new>

#include "engine/core/task_list.h"
#include "match/task_tags.h"

class Actor;

class TaskJdgP : public TaskBase {
 public:
  // Payload the task itself.
  explicit TaskJdgP(Actor* actor) : TaskBase(kTagJdgP), actor(actor) { payload = this; }

  Actor* actor;  // the owning actor
};

// Builds the task in `task`; null when `task` is null (a failed allocation).
inline TaskJdgP* ConstructTaskJdgP(void* task, Actor* actor) {
  return task != nullptr ? new (task) TaskJdgP(actor) : nullptr;
}
