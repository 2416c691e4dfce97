// The 'MYRT' task of an actor's second task list (`motionTaskList`;
// GetTaskMYRT finds its payload, the task itself): the interface the rest of
// the match calls on it. The release signal comes from the synchronised
// groups; the value query and the vector update, next to each other in its
// table, from the match camera, which takes its offset from the focus
// actor's task. The kinds of 'MYRT' task implement the three.
#pragma once

#include <cstdint>

#include "engine/core/task_list.h"
#include "engine/math/math_types.h"
#include "match/task_tags.h"

class TaskMYRT : public TaskBase {
 public:
  TaskMYRT() : TaskBase(kTagMYRT) { payload = this; }
  // The first operation of the task's table: told with 1 on a release.
  virtual void MyrtSignal(int32_t value) = 0;
  // The value query: the camera's offset turn about the vertical axis.
  virtual float MyrtValue() = 0;
  // The vector update: moves the camera's offset vector.
  virtual void MyrtUpdateVector(Vector4* vector) = 0;
};
