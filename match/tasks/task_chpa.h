// The 'CHPA' task: it takes the two contact values of its actor after each
// character contact. Its timed requests belong to the per-actor task code,
// which is not built yet: this form keeps the last two values handed over.
#pragma once

#include <cstdint>

#include "engine/core/task_list.h"

class Actor;

class TaskCHPA : public TaskBase {
 public:
  // Tag 'CHPA', payload the task itself.
  explicit TaskCHPA(Actor* actor);

  Actor* actor;          // the owning actor
  uint8_t contactA = 0;  // the last values handed over
  uint8_t contactB = 0;
  uint32_t notices = 0;  // how many were handed over
};

// Builds the task in `task`; null when `task` is null (a failed allocation).
TaskCHPA* ConstructTaskCHPA(void* task, Actor* actor);
// The payload of the 'CHPA' task found from list, or null.
TaskCHPA* GetTaskCHPA(TaskBase* list);
// Hands the actor's two contact values to its 'CHPA' task (null: nothing).
void NotifyChpa(TaskCHPA* chpa, uint8_t a, uint8_t b);
