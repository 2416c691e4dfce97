// The scene-wide task list of the match: the list in which the 'ACTL',
// 'FADE', 'CKyo', 'RCTL' and 'CMWO' tasks live. The global holds the list's
// first member (its anchor); null while no match scene exists.
#pragma once

#include <cstdint>

#include "engine/core/task_list.h"

extern TaskBase* GlobalTaskList;

// The member tagged `tag` found from the list's anchor, or null (also
// without a list).
TaskBase* FindGlobalTask(uint32_t tag);
// Appends a member at the list's end; nothing without a list or a member.
void AppendGlobalTask(TaskBase* task);
