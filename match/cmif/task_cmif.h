// The 'CMIF' task (an actor's computer control). This form holds the tag,
// the owning actor and the two words the slot manager switches: the
// activity word and the enabled word of its job; the control itself belongs
// to the computer-control code, which is not built yet.
#pragma once

#include <atomic>
#include <cstdint>
#include <new>

#include "engine/core/task_list.h"
#include "match/task_tags.h"

class Actor;

class TaskCMIF : public TaskBase {
 public:
  explicit TaskCMIF(Actor* actor) : TaskBase(kTagCMIF), actor(actor) { payload = this; }

  std::atomic<uint32_t> enabled{1};   // the control job's enabled word (the directing value)
  std::atomic<uint32_t> activity{0};  // non-zero while the actor takes part in play
  Actor* actor;                       // the owning actor
};

inline TaskCMIF* ConstructTaskCMIF(void* task, Actor* actor) {
  return task != nullptr ? new (task) TaskCMIF(actor) : nullptr;
}
// The payload of the 'CMIF' task found from `list`, or null.
inline TaskCMIF* GetTaskCMIF(TaskBase* list) {
  TaskBase* found = FindTaskByTag(list, kTagCMIF);
  return found != nullptr ? static_cast<TaskCMIF*>(found->payload) : nullptr;
}
