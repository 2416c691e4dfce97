// The 'ESub' task, one of the small per-actor tasks. This form holds the tag and the owning actor; the task's
// work belongs to the per-actor task code, which is not built yet.
#pragma once

#include <new>

#include "engine/core/task_list.h"
#include "match/task_tags.h"

class Actor;

class TaskESub : public TaskBase {
 public:
  // Payload the task itself.
  explicit TaskESub(Actor* actor) : TaskBase(kTagESub), actor(actor) { payload = this; }

  Actor* actor;  // the owning actor
};

// Builds the task in `task`; null when `task` is null (a failed allocation).
inline TaskESub* ConstructTaskESub(void* task, Actor* actor) {
  return task != nullptr ? new (task) TaskESub(actor) : nullptr;
}
