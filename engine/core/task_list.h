// Task lists: the doubly linked lists of tasks that make up a scene's
// objects. Each member has a FourCC tag; members find their siblings by tag.
#pragma once

#include <cstdint>

class TaskBase {
 public:
  // Tag 0 is the untagged constructor; a null payload stands for the task itself.
  explicit TaskBase(uint32_t tag, void* payload = nullptr);
  // Takes the task out of its list; a head that owns its followers deletes them.
  virtual ~TaskBase();
  // The add operation of a list head: appends the task at the end of the
  // list this member heads (TaskAppend). A head may refuse tasks.
  virtual void Append(TaskBase* task);
  // The deleting destructor slot: a list that deletes its members calls it,
  // so a class with its own deleting destructor gets it there. Bit 0 of
  // flags frees the block.
  virtual TaskBase* DeleteMember(uint32_t flags);
  // Class operations a task may override (the stage root's restart and
  // release, the restart of a 'YNav' or 'CMVB' task). Nothing here.
  virtual void Restart();
  virtual void Release();
  // The member's work when its container visits the list.
  virtual void Visit();
  virtual void VisitSecond();
  // The reset operation: each task resets its own state (called on the
  // members of an actor's lists when the actor is set up). Nothing here.
  virtual void Reset();

  TaskBase(const TaskBase&) = delete;
  TaskBase& operator=(const TaskBase&) = delete;

  uint32_t tag;
  uint32_t order = 0;
  uint32_t active = 1;
  TaskBase* previous = nullptr;
  TaskBase* next = nullptr;
  void* payload;
  uint32_t ownsFollowers = 1;
};

// Deleting destructor: destroys the task; bit 0 of flags frees its block.
TaskBase* DeleteTask(TaskBase* task, uint32_t flags);

void TaskUnlink(TaskBase* task);
TaskBase* TaskListHead(TaskBase* task);
// Nearest member after `task` with the tag, then `task` itself, then the
// nearest before it; null when none.
TaskBase* FindTaskByTag(TaskBase* task, uint32_t tag);
void TaskAppend(TaskBase* list, TaskBase* task);
void TaskInsertAfter(TaskBase* after, TaskBase* task);
void TaskInsertByOrder(TaskBase* list, TaskBase* task, uint32_t order);
// Deletes every member after `head` (deleting destructor with 1).
void DeleteTaskList(TaskBase* head);
void UnlinkWholeTaskList(TaskBase* task);
void VisitActiveTasks(TaskBase* head);

// The member's payload as its class; null for a null member.
template <typename T>
T* PayloadOf(TaskBase* member) {
  return member != nullptr ? static_cast<T*>(member->payload) : nullptr;
}

// The payload of the member of `list` with the tag; null when none.
template <typename T>
T* PayloadOf(TaskBase* list, uint32_t tag) {
  return PayloadOf<T>(list != nullptr ? FindTaskByTag(list, tag) : nullptr);
}
void VisitActiveTasksSecond(TaskBase* head);
