// Two shared objects of the stage's tasks that the stage load sequence
// brackets: the group-15 task (a frame handler of group 15 with an untagged
// task member) and the second shared object. Their work belongs to the
// stage's tasks, which are not built yet: this form makes and deletes them.
#pragma once

#include <cstdint>

#include "engine/core/handlers.h"
#include "engine/core/task_list.h"

class Group15Task : public FrameHandler, public TaskBase {
 public:
  Group15Task() : FrameHandler(15, 1), TaskBase(0u) {}
};

extern Group15Task* gGroup15Task;
extern TaskBase* gSecondSharedObject;

// On the last heap; nothing when it exists (null when the allocation fails).
void EnsureGroup15Task();
void DeleteGroup15Task();
void DeleteSecondSharedObject();
