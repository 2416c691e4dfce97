// The 'S4AT' task: an actor's script task, whose events the motion blender
// feeds. Its scripts belong to the script runner, which is not built yet:
// this form is the list member the builders add.
#pragma once

#include "engine/core/task_list.h"

class TaskS4AT : public TaskBase {
 public:
  explicit TaskS4AT(TaskBase* root);

  TaskBase* root;
};

TaskS4AT* ConstructS4atFor(void* block, TaskBase* root);
