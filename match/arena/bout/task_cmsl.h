// The 'CMSL' screen-effect task: switches the screen effect on with the
// task's strength for a time, publishes the floor of its level for the
// arena managers, and puts the effect's previous value back when it ends.
// A frame handler of group 5 on the game thread; appended to the scene's
// task list.
#pragma once

#include <cstdint>

#include "engine/core/handlers.h"
#include "engine/core/task_list.h"

// The arena managers' words: the published level and the hold word.
extern int32_t levelOutput;
extern uint32_t cmslHoldWord;

class CmslFramePart : public FrameHandler {
 public:
  CmslFramePart();
  void Run() override;  // UpdateTaskCMSL
};

class TaskCMSL : public CmslFramePart, public TaskBase {
 public:
  // ConstructTaskCMSL: saves the effect's value, resets the effect and
  // switches it on with the strength.
  TaskCMSL(int32_t durationInt, int32_t levelInt, float strength);
  // Switches the effect off and puts the saved value back.
  ~TaskCMSL() override;

  uint32_t finishFlag = 0;
  float duration;
  float level;
  float strength;
  float savedEffectValue;
  float stepTimer;
  float levelStep;
  float strengthStep;
};

// With the scene's task list: the caller's values, appended to it. Without
// it: level -1 and the default strength, not appended. The second argument
// is not read.
TaskCMSL* CreateTaskCMSL(int32_t durationInt, int32_t unread, int32_t levelInt, float strength);
// One frame; may delete the task.
void UpdateTaskCMSL(TaskCMSL* task);
