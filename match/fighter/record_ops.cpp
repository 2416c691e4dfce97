/*
 * Small helpers over plain records and task lists, plus a task that owns a list anchor but not the
 * members hung on it. A list walk starts with InitTaskCursor, which skips the head, and then calls
 * NextTaskCursor for one payload at a time.
 */
#include "match/fighter/record_ops.h"

#include <new>

#include "engine/core/heap_object.h"
#include "match/task_tags.h"

void ClearHeaderBlock(uint32_t* block, uint32_t firstWord) {
  if (block == nullptr) return;
  for (uint32_t i = 0; i < kHeaderBlockWords; ++i) block[i] = 0;
  block[0] = firstWord;
}

void InitTaskCursor(TaskCursor* cursor) {
  if (cursor != nullptr) cursor->current = cursor->head != nullptr ? cursor->head->next : nullptr;
}

void* NextTaskCursor(TaskCursor* cursor) {
  if (cursor == nullptr || cursor->current == nullptr) return nullptr;
  TaskBase* member = cursor->current;
  // The cursor moves on before the payload is handed out, so the caller may unlink that member
  // without losing the walk.
  cursor->current = member->next;
  return member->payload;
}

TaskLkCl::TaskLkCl() : TaskBase(kTagLkCl) {
  payload = this;
  childList = NewHeapObject<TaskBase>(0u);
}

TaskLkCl::~TaskLkCl() {
  if (childList != nullptr) {
    // The children are owned elsewhere: they leave the list, the anchor
    // goes.
    UnlinkWholeTaskList(childList);
    DeleteTask(childList, 1);
    childList = nullptr;
  }
}

TaskBase* TaskLkCl::DeleteMember(uint32_t flags) {
  // The address is taken first because the task must not be touched after the delete.
  TaskBase* member = this;
  DeleteTaskLkCl(this, flags);
  return member;
}

TaskLkCl* ConstructTaskLkCl(void* storage) { return storage != nullptr ? new (storage) TaskLkCl() : nullptr; }

TaskLkCl* DeleteTaskLkCl(TaskLkCl* task, uint32_t flags) { return DeleteHeapObject(task, flags); }

const TitleTableEntry* TableEntryAddress(int32_t index) {
  if (index < 0 || index >= kTitleEntryCount) return nullptr;
  return &kTitleEntryTable[index];
}
