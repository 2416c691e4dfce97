// The 'CMOP' task of an actor's motion joints. Its work belongs to the joint
// tasks, which are not built yet: this form is the list member the builders
// add, with the list it was built on.
#pragma once

#include "engine/core/task_list.h"

class TaskCMOP : public TaskBase {
 public:
  explicit TaskCMOP(TaskBase* root);

  TaskBase* root;
};

TaskCMOP* ConstructTaskCMOP(void* block, TaskBase* root);
