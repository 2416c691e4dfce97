// The scene-wide task list: the list that holds the scene's fixed tasks (the
// screen fade 'FADE', the vibration gate 'CVIB', the attack test 'ACTL', the
// distance table 'CKyo'). It is reached through a global that points at its
// holder, whose first word is the list's first member (the list's root, made
// by the code that makes the scene); FindTaskByTag from that member finds a
// task of the list.
#pragma once

#include <cstdint>

#include "engine/core/task_list.h"

struct GlobalTaskListHolder {
  TaskBase* first = nullptr;  // the list's first member; null while there is no list
};

// The game's one scene task list: the match set-up makes its root into
// `gSceneTaskList.first` (through the match scene's first list slot) and the
// match sequence deletes it, with every task in it, when the match ends.
extern GlobalTaskListHolder gSceneTaskList;
// Points at `gSceneTaskList` from the start; tests may point it at a holder
// of their own (null: no list).
extern GlobalTaskListHolder* GlobalTaskList;

// The list's first member, or null (no holder, or no list).
TaskBase* GlobalTaskListFirst();
// FindTaskByTag(tag) from the list's first member; null without a list.
TaskBase* FindGlobalTask(uint32_t tag);
// The list's add-member operation: appends the member at the end. Nothing
// without a list or a member.
void GlobalTaskListAppend(TaskBase* member);
