// The ring task 'RING' (the ring global). Least form: the global and the
// notice a started paired action sends it, which has no effect.
#pragma once

#include "engine/core/task_list.h"
#include "match/task_tags.h"

class TaskRING : public TaskBase {
 public:
  TaskRING() : TaskBase(FourCC("RING")) { payload = this; }
  // Told once when a paired action starts; nothing follows from it.
  void RingManagerNotify() {}
};

// Null while no ring exists.
inline TaskRING* CurrentTaskRING = nullptr;
