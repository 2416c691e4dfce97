#include "engine/core/task_list.h"

#include <string>

#include "engine/core/heap_object.h"
#include "engine/core/log.h"
#include "engine/core/log_lines.h"

namespace {

// A task still in a list that is linked into one (its caller's fault): it
// leaves the list it was in, and the log says so.
void LeaveOldList(TaskBase* task) {
  if (task->previous == nullptr && task->next == nullptr) return;
  const uint32_t tag = task->tag;
  std::string name(4, ' ');
  for (int i = 0; i < 4; ++i) {
    const char c = char((tag >> (24 - 8 * i)) & 0xFF);
    name[size_t(i)] = c >= 0x20 && c < 0x7F ? c : '.';
  }
  EngineLog().warn(
      LOGLINE_TASK_LINKED_TWICE "{}' was linked while still in a list; it leaves that list first", name);
  TaskUnlink(task);
}

// A visit under way on this thread: the member it goes to next.
struct VisitCursor {
  TaskBase* following;
  VisitCursor* outer;
};
thread_local VisitCursor* tVisitCursors = nullptr;

// A member leaving its list while a visit is to go to it next (a visited
// task deleting the task after it, or moving it elsewhere) hands the visit
// on to the member after it, so the visit stays in the list and never
// follows a pointer into a deleted task.
void HandOnVisits(TaskBase* leaving) {
  for (VisitCursor* c = tVisitCursors; c != nullptr; c = c->outer)
    if (c->following == leaving) c->following = leaving->next;
}

}  // namespace

TaskBase::TaskBase(uint32_t tag, void* payload) : tag(tag), payload(payload != nullptr ? payload : this) {}

TaskBase::~TaskBase() {
  HandOnVisits(this);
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
  HandOnVisits(task);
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
  if (list == nullptr || task == nullptr || task == list) return;
  // Mended: a task that is a member of a list leaves it first. Linked in as
  // it stood, its old neighbours would go on pointing at it, and its
  // deletion, unlinking it from the new list only, would leave them
  // pointing into freed memory. (A head keeps its followers: appending it
  // appends its whole list.)
  if (task->previous != nullptr) LeaveOldList(task);
  TaskBase* last = list;
  while (last->next != nullptr) last = last->next;
  last->next = task;
  task->previous = last;
  task->order = last->order;
}

void TaskInsertAfter(TaskBase* after, TaskBase* task) {
  if (after == nullptr || task == nullptr || task == after) return;
  // Mended: a member of a list leaves it first (see TaskAppend).
  LeaveOldList(task);
  TaskBase* n = after->next;
  after->next = task;
  task->previous = after;
  task->next = n;
  task->order = after->order;
  if (n != nullptr) n->previous = task;
}

void TaskInsertByOrder(TaskBase* list, TaskBase* task, uint32_t order) {
  if (list == nullptr || task == nullptr || task == list) return;
  // Mended: a member of a list leaves it first (see TaskAppend).
  LeaveOldList(task);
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
  // Mended: the member after the one deleted is read from the list again,
  // not kept from before the deletion: a member's destructor may delete
  // others of the list (what it owns), and a kept pointer would then be
  // followed into freed memory.
  while (TaskBase* m = head->next) {
    DeleteTask(m, 1);
    // A class's own deletion that kept the member kept it linked too: it
    // leaves the list here, or the loop would take it again.
    if (head->next == m) TaskUnlink(m);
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

namespace {

// Each active member's visit, in list order. A member may delete itself in
// its visit, so the next member is taken before it; should the visit take
// that one out of the list as well, the cursor has been handed on.
template <typename Visit>
void VisitMembers(TaskBase* head, Visit visit) {
  if (head == nullptr || head->previous != nullptr) return;
  VisitCursor cursor{nullptr, tVisitCursors};
  tVisitCursors = &cursor;
  for (TaskBase* m = head->next; m != nullptr; m = cursor.following) {
    cursor.following = m->next;
    if (m->active != 0) visit(m);
  }
  tVisitCursors = cursor.outer;
}

}  // namespace

void VisitActiveTasks(TaskBase* head) {
  VisitMembers(head, [](TaskBase* m) { m->Visit(); });
}

void VisitActiveTasksSecond(TaskBase* head) {
  VisitMembers(head, [](TaskBase* m) { m->VisitSecond(); });
}
