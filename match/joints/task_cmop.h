// The 'CMOP' task. This form holds the tag and the task root it was built
// on; the task's work belongs to the joint tasks, which are not built yet.
#pragma once

#include <new>

#include "engine/core/task_list.h"
#include "match/task_tags.h"

class TaskCMOP : public TaskBase {
 public:
  explicit TaskCMOP(TaskBase* taskList) : TaskBase(kTagCMOP), taskList(taskList) { payload = this; }

  TaskBase* taskList;  // the actor's task root
};

inline TaskCMOP* ConstructTaskCMOP(void* task, TaskBase* taskList) {
  return task != nullptr ? new (task) TaskCMOP(taskList) : nullptr;
}
