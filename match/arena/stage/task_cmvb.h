// The timed value task 'CMVB': drives one float value over a number of
// frames into the scene object manager's current object. The stage makes it
// the first member of its part list; game code starts it through
// StartStageCMVB. Game thread only.
#pragma once

#include <cstdint>

#include "engine/core/task_list.h"

class TaskCMVB : public TaskBase {
 public:
  // ConstructTaskCMVB: the fields as the restart leaves them, `cmvbHold` 0.
  TaskCMVB();
  // ResetTaskCMVB: value and step the reset value, nothing remaining, no
  // target, half 0; `cmvbHold` kept.
  void Restart() override;
  // UpdateTaskCMVB: one frame of the count-down.
  void Visit() override;

  float cmvbValue;
  uint32_t cmvbHold = 0;
  int32_t cmvbRemaining;
  int32_t cmvbTargetId;
  int32_t cmvbHalf;
  float cmvbStep;
};

// 1 when the value was pushed to a current object, else 0. Without a scene
// object manager nothing changes.
int32_t StartTaskCMVB(TaskCMVB* task, uint32_t hold, int32_t frames, float value);
// Starts the stage's 'CMVB' task when the stage and the task exist.
void StartStageCMVB(uint32_t hold, int32_t frames, float value);
