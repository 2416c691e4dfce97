#include "engine/core/task_list.h"

#include "engine/core/heap_object.h"

TaskBase::TaskBase(uint32_t tag, void* payload) : tag(tag), payload(payload != nullptr ? payload : this) {}

TaskBase::~TaskBase() {
  if (previous != nullptr) {
    previous->next = next;
  } else if (ownsFollowers != 0) {
    // Each follower's destructor takes it out, so the head ends alone.
    DeleteTaskList(this);
  }
  if (next != nullptr) next->previous = previous;
  next = nullptr;
  previous = nullptr;
}

void TaskBase::Append(TaskBase* task) { TaskAppend(this, task); }
TaskBase* TaskBase::DeleteMember(uint32_t flags) { return DeleteHeapObject(this, flags); }
void TaskBase::Restart() {}
void TaskBase::Release() {}

void TaskBase::Visit() {}
void TaskBase::VisitSecond() {}

void TaskBase::Reset() {}

TaskBase* DeleteTask(TaskBase* task, uint32_t flags) {
  return task != nullptr ? task->DeleteMember(flags) : nullptr;
}

void TaskUnlink(TaskBase* task) {
  if (task == nullptr) return;
  if (task->previous != nullptr) task->previous->next = task->next;
  if (task->next != nullptr) task->next->previous = task->previous;
  task->next = nullptr;
  task->previous = nullptr;
}

TaskBase* TaskListHead(TaskBase* task) {
  if (task == nullptr) return nullptr;
  while (task->previous != nullptr) task = task->previous;
  return task;
}

TaskBase* FindTaskByTag(TaskBase* task, uint32_t tag) {
  if (task == nullptr) return nullptr;
  for (TaskBase* m = task->next; m != nullptr; m = m->next) {
    if (m->tag == tag) return m;
  }
  if (task->tag == tag) return task;
  for (TaskBase* m = task->previous; m != nullptr; m = m->previous) {
    if (m->tag == tag) return m;
  }
  return nullptr;
}

void TaskAppend(TaskBase* list, TaskBase* task) {
  if (list == nullptr || task == nullptr) return;
  TaskBase* last = list;
  while (last->next != nullptr) last = last->next;
  last->next = task;
  task->previous = last;
  task->order = last->order;
}

void TaskInsertAfter(TaskBase* after, TaskBase* task) {
  if (after == nullptr || task == nullptr) return;
  TaskBase* n = after->next;
  after->next = task;
  task->previous = after;
  task->next = n;
  task->order = after->order;
  if (n != nullptr) n->previous = task;
}

void TaskInsertByOrder(TaskBase* list, TaskBase* task, uint32_t order) {
  if (list == nullptr || task == nullptr) return;
  TaskBase* before;  // the member the task goes after, or null for the front
  TaskBase* after;   // the member the task goes before, or null for the end
  if (list->order > order) {
    TaskBase* m = list;
    while (m->previous != nullptr && m->previous->order > order) m = m->previous;
    before = m->previous;
    after = m;
  } else {
    TaskBase* m = list;
    while (m->next != nullptr && m->next->order <= order) m = m->next;
    before = m;
    after = m->next;
  }
  task->order = order;
  task->previous = before;
  task->next = after;
  if (before != nullptr) before->next = task;
  if (after != nullptr) after->previous = task;
}

void DeleteTaskList(TaskBase* head) {
  TaskBase* m = head->next;
  while (m != nullptr) {
    TaskBase* following = m->next;
    DeleteTask(m, 1);
    m = following;
  }
}

void UnlinkWholeTaskList(TaskBase* task) {
  TaskBase* m = TaskListHead(task);
  while (m != nullptr) {
    TaskBase* following = m->next;
    TaskUnlink(m);
    m = following;
  }
}

void VisitActiveTasks(TaskBase* head) {
  if (head == nullptr || head->previous != nullptr) return;
  for (TaskBase* m = head->next; m != nullptr;) {
    TaskBase* following = m->next;
    if (m->active != 0) m->Visit();
    m = following;
  }
}

void VisitActiveTasks2(TaskBase* head) {
  if (head == nullptr || head->previous != nullptr) return;
  for (TaskBase* m = head->next; m != nullptr;) {
    TaskBase* following = m->next;
    if (m->active != 0) m->VisitSecond();
    m = following;
  }
}
