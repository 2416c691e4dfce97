// The 'LIGX' task (an actor's light set). This form holds the tag and the
// change flags; the light vectors, the material and the per-frame view
// transform belong to the light set, which is not built yet.
#pragma once

#include <cstdint>
#include <new>

#include "engine/core/task_list.h"
#include "match/task_tags.h"

class TaskLIGX : public TaskBase {
 public:
  TaskLIGX() : TaskBase(kTagLIGX) { payload = this; }

  uint32_t changeFlags = 0;  // bit 0: the light vectors follow the view
};

inline TaskLIGX* ConstructTaskLIGX(void* task) { return task != nullptr ? new (task) TaskLIGX() : nullptr; }
