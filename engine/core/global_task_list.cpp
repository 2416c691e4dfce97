#include "engine/core/global_task_list.h"

GlobalTaskListHolder gSceneTaskList;
GlobalTaskListHolder* GlobalTaskList = &gSceneTaskList;

TaskBase* GlobalTaskListFirst() {
  const GlobalTaskListHolder* holder = GlobalTaskList;
  return holder != nullptr ? holder->first : nullptr;
}

TaskBase* FindGlobalTask(uint32_t tag) { return FindTaskByTag(GlobalTaskListFirst(), tag); }

void GlobalTaskListAppend(TaskBase* member) {
  if (member == nullptr) return;
  if (TaskBase* first = GlobalTaskListFirst()) TaskAppend(first, member);
}
