// The 'MoUp' task. This form holds the tag and the task root it was built
// on; the task's work belongs to the joint tasks, which are not built yet.
#pragma once

#include <new>

#include "engine/core/task_list.h"
#include "match/task_tags.h"

class TaskMoUp : public TaskBase {
 public:
  explicit TaskMoUp(TaskBase* taskList) : TaskBase(kTagMoUp), taskList(taskList) { payload = this; }

  TaskBase* taskList;  // the actor's task root
};

inline TaskMoUp* ConstructTaskMoUp(void* task, TaskBase* taskList) {
  return task != nullptr ? new (task) TaskMoUp(taskList) : nullptr;
}
