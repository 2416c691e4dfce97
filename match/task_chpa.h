// The 'CHPA' task: it takes the two contact values of its actor after each
// character contact. What it does with them belongs to its own code, which
// is not built yet: this form keeps the last two values.
#pragma once

#include <cstdint>

#include "engine/core/task_list.h"

class Actor;

class TaskCHPA : public TaskBase {
 public:
  // Tag 'CHPA', payload the task.
  explicit TaskCHPA(Actor* actor);

  Actor* actor;
  uint8_t contactA = 0;  // the last values handed over
  uint8_t contactB = 0;
  uint32_t notices = 0;  // how many were handed over
};

TaskCHPA* ConstructTaskCHPA(void* storage, Actor* actor);
// The payload of the 'CHPA' task found from list, or null.
TaskCHPA* GetTaskCHPA(TaskBase* list);
void NotifyChpa(TaskCHPA* chpa, uint8_t a, uint8_t b);
