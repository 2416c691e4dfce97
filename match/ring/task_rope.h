// The rope object ('ROPE'): of its fields, the word through which the match
// camera switches the ropes' fading by visibility. Finding the rope joints
// in the rope models, the fades and the rope drawing passes are not built
// yet.
#pragma once

#include <cstdint>

#include "engine/core/task_list.h"
#include "match/task_tags.h"

class TaskROPE : public TaskBase {
 public:
  TaskROPE() : TaskBase(kTagROPE) { payload = this; }

  uint32_t fadeByVisibility = 0;  // 1: the sides fade where they block the camera's view
};
