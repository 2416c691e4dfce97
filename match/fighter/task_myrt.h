// The 'MYRT' task of an actor's second task list (`motionTaskList`;
// GetTaskMYRT finds its payload, the task itself). Its work belongs to its
// owner, which is not built yet: this form is what the others call on it,
// the signal sent when a synchronised group the actor drives is released.
#pragma once

#include <cstdint>

#include "engine/core/task_list.h"
#include "match/task_tags.h"

class TaskMYRT : public TaskBase {
 public:
  TaskMYRT() : TaskBase(kTagMYRT) { payload = this; }
  // The first operation of the task's table: told with 1 on a release.
  virtual void MyrtSignal(int32_t value) = 0;
};
