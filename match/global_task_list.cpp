/*
 * Finds and appends tasks on the scene's shared list, doing nothing while that list is null.
 */
#include "match/global_task_list.h"

TaskBase* GlobalTaskList = nullptr;

TaskBase* FindGlobalTask(uint32_t tag) {
  return GlobalTaskList != nullptr ? FindTaskByTag(GlobalTaskList, tag) : nullptr;
}

void AppendGlobalTask(TaskBase* task) {
  if (GlobalTaskList != nullptr && task != nullptr) TaskAppend(GlobalTaskList, task);
}
