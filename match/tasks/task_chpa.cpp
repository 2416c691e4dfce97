#include "match/tasks/task_chpa.h"

#include <new>

#include "match/task_tags.h"

TaskCHPA::TaskCHPA(Actor* actor) : TaskBase(kTagCHPA), actor(actor) { payload = this; }

TaskCHPA* ConstructTaskCHPA(void* task, Actor* actor) {
  return task != nullptr ? new (task) TaskCHPA(actor) : nullptr;
}

TaskCHPA* GetTaskCHPA(TaskBase* list) {
  TaskBase* found = FindTaskByTag(list, kTagCHPA);
  return found != nullptr ? static_cast<TaskCHPA*>(found->payload) : nullptr;
}

void NotifyChpa(TaskCHPA* chpa, uint8_t a, uint8_t b) {
  if (chpa == nullptr) return;
  chpa->contactA = a;
  chpa->contactB = b;
  ++chpa->notices;
}
