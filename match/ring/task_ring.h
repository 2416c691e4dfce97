// The ring task 'RING' (the ring global). Least form: the global, the
// ring's rope placement words and the notice a started paired action sends
// it, which has no effect.
#pragma once

#include "engine/core/task_list.h"
#include "match/task_tags.h"

class TaskRING : public TaskBase {
 public:
  TaskRING() : TaskBase(FourCC("RING")) { payload = this; }
  // Told once when a paired action starts; nothing follows from it.
  void RingManagerNotify() {}
};

// Null while no ring exists. The ring's 'ROPE' task is found from it.
inline TaskRING* CurrentTaskRING = nullptr;
// The height of the top rope and the ropes' distance from the ring's centre
// line (centimetres).
inline float RingTopRopeHeight = 120.0f;
inline float RingRopeDistance = 250.0f;
