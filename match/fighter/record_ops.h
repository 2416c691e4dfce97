// Small record operations shared across the game: the header block clear,
// the task cursor and the 'LkCl' task (the arena's list of locked
// children).
#pragma once

#include <cstdint>

#include "engine/core/task_list.h"
#include "match/fighter/control_record.h"
#include "match/fighter/fighter_data.h"
#include "match/flow_statics.h"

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
  TaskBase* DeleteMember(uint32_t flags) override;

  TaskBase* childList = nullptr;
  uint32_t wordA = 0;
};

TaskLkCl* ConstructTaskLkCl(void* storage);
TaskLkCl* DeleteTaskLkCl(TaskLkCl* task, uint32_t flags);

// `SetMarkEventWord`: word 1 of a control record = value.
inline void SetMarkEventWord(ControlRecord* record, int32_t value) { (*record)[1] = value; }
// `SetBitsEventWord`: word 13 of a control record = value.
inline void SetBitsEventWord(ControlRecord* record, int32_t value) { (*record)[13] = value; }
// `StoreWordAtC`: word 30 of a control record (a word no field number
// reaches) = value.
inline void StoreWordAtC(ControlRecord* record, int32_t value) { (*record)[30] = value; }

// `SetModeFlag`: the object's `modeFlag` = 0 while the play mode is
// kModeFlagClearingPlayMode, else 1; nothing for no object. One operation
// of a table that several classes share, so any object with a `modeFlag`
// word takes it.
template <typename T>
void SetModeFlag(T* object) {
  if (object == nullptr) return;
  object->modeFlag = GameModeWord == kModeFlagClearingPlayMode ? 0 : 1;
}

// `RunManagerStep`: the manager's `stepWord` = 0, then its per-frame step
// (its `Step` operation, which walks its registered entries); nothing for no
// manager.
template <typename Manager>
void RunManagerStep(Manager* manager) {
  if (manager == nullptr) return;
  manager->stepWord = 0;
  manager->Step();
}

// `TableEntryAddress`: entry `index` of the title's table of 8-byte entries
// (kTitleEntryTable). An index outside the table gives null: callers pass
// values from the data, so the address is not taken past the table's end.
const TitleTableEntry* TableEntryAddress(int32_t index);
