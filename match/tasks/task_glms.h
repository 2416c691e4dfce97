// The 'GLMS' task: an actor's four parameter rows, each switched between
// the states 0..4. The rows' state objects and their entry operations
// belong to the per-actor task code, which is not built yet: this form keeps
// the state all rows were last switched to.
#pragma once

#include <cstdint>

#include "engine/core/task_list.h"

class Actor;

class TaskGLMS : public TaskBase {
 public:
  // Tag 'GLMS', payload the task itself, state 0.
  explicit TaskGLMS(Actor* actor);

  Actor* actor;       // the owning actor
  int32_t state = 0;  // the state of the four rows
  // Set when the rows are switched again to the state they hold; the sound
  // code clears it after reading it.
  uint32_t retrigger = 0;
};

// Builds the task in `task`; null when `task` is null (a failed allocation).
TaskGLMS* ConstructTaskGLMS(void* task, Actor* actor);
// The payload of the 'GLMS' task found from list, or null.
TaskGLMS* GetTaskGLMS(TaskBase* list);
// Switches the rows to state: 1 when state is in 0..4, else 0 and nothing
// changes (also for a null task).
int32_t SetGLMSState(TaskGLMS* glms, int32_t state);
