// Heads of task lists: a bare untagged task (`CreatePlainListAnchor`) or an
// untagged `ListAnchorTask` with one word of its own, made into a pointer
// slot; and the matching release of an object held by a slot.
#pragma once

#include <cstdint>

#include "engine/core/task_list.h"

class ListAnchorTask : public TaskBase {
 public:
  ListAnchorTask() : TaskBase(0) {}
  uint32_t word = 0;
};

// The two list slots of the match scene into which the set-up creates its
// anchors; null while the scene has none. Slot A is the root word of the
// scene task list (engine/core/global_task_list.h); slot B is not used.
extern TaskBase** MatchListSlotA;
extern TaskBase** MatchListSlotB;

// Each makes its anchor on the current heap into the slot (null when the
// allocation fails) and answers the slot; nothing for a null slot.
TaskBase** CreatePlainListAnchor(TaskBase** slot);
TaskBase** CreateListAnchorTask(TaskBase** slot);
// Deletes the object a slot holds (its deleting destructor with 1), then
// clears the slot.
void ReleaseHeldObject(TaskBase** slot);
