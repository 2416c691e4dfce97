// The 'DRTR' task (an actor's directing job). This form holds the tag, the
// owning actor and the enabled word of the job, off after construction and
// switched by the slot manager; the job itself (running the actor's Direct)
// belongs to the directing task, which is not built yet.
#pragma once

#include <atomic>
#include <cstdint>
#include <new>

#include "engine/core/task_list.h"
#include "match/task_tags.h"

class Actor;

class TaskDRTR : public TaskBase {
 public:
  explicit TaskDRTR(Actor* actor) : TaskBase(kTagDRTR), actor(actor) { payload = this; }

  std::atomic<uint32_t> enabled{0};  // the directing job's enabled word
  Actor* actor;                      // the owning actor
};

inline TaskDRTR* ConstructTaskDRTR(void* task, Actor* actor) {
  return task != nullptr ? new (task) TaskDRTR(actor) : nullptr;
}
