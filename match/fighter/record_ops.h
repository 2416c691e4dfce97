// Small record operations shared across the game: the header block clear,
// the task cursor and the 'LkCl' task (the arena's list of locked
// children).
#pragma once

#include <cstdint>

#include "engine/core/task_list.h"

inline constexpr uint32_t kHeaderBlockWords = 68;

// The first 68 words 0, then firstWord as the first word.
void ClearHeaderBlock(uint32_t* block, uint32_t firstWord);

// A cursor over a task list: {list head, current member}.
struct TaskCursor {
  TaskBase* head = nullptr;
  TaskBase* current = nullptr;
};
// current = the member after the head.
void InitTaskCursor(TaskCursor* cursor);
// The current member's payload, moving on to the next member; null at the
// end.
void* NextTaskCursor(TaskCursor* cursor);

// The 'LkCl' task: tag 'LkCl', payload the task, and `childList`, an
// untagged anchor it owns (none when its allocation failed).
class TaskLkCl : public TaskBase {
 public:
  TaskLkCl();
  // DeleteTaskLkCl: takes every member out of the child list, deletes the
  // anchor, then the task-list member.
  ~TaskLkCl() override;

  TaskBase* childList = nullptr;
  uint32_t wordA = 0;
};

TaskLkCl* ConstructTaskLkCl(void* storage);
TaskLkCl* DeleteTaskLkCl(TaskLkCl* task, uint32_t flags);
