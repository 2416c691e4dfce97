// The 'GLMS' task: a fighter's hit logic, a small state machine (states
// 0..4). Its states and their entry operations belong to the hit logic,
// which is not built yet: this form keeps the state it is switched to.
#pragma once

#include <cstdint>

#include "engine/core/task_list.h"

class Actor;

class TaskGLMS : public TaskBase {
 public:
  // Tag 'GLMS', payload the task, state 0.
  explicit TaskGLMS(Actor* actor);

  Actor* actor;
  int32_t state = 0;
};

TaskGLMS* ConstructTaskGLMS(void* storage, Actor* actor);
// The payload of the 'GLMS' task found from list, or null.
TaskGLMS* GetTaskGLMS(TaskBase* list);
// Switches to state (0..4); the state's entry operation is not built.
void SetGlmsState(TaskGLMS* glms, int32_t state);
