#include "engine/core/global_task_list.h"

GlobalTaskListHolder* GlobalTaskList = nullptr;

TaskBase* GlobalTaskListFirst() {
  const GlobalTaskListHolder* holder = GlobalTaskList;
  return holder != nullptr ? holder->first : nullptr;
}

void GlobalTaskListAppend(TaskBase* member) {
  if (member == nullptr) return;
  if (TaskBase* first = GlobalTaskListFirst()) TaskAppend(first, member);
}
