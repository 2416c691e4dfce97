// The 'MoDt' task: the motion-data step of an actor's motion. Its step
// belongs to the motion driver, which is not built yet: this form keeps the
// links and the motion-data object its constructor takes.
#pragma once

#include "engine/core/task_list.h"

class TaskMCTL;
class TaskMoHo;
class TaskS4AT;
struct MotionDataObject;

class TaskMoDt : public TaskBase {
 public:
  TaskMoDt(TaskBase* root, MotionDataObject* motionData);

  TaskMCTL* controlLink = nullptr;  // the list's 'MCTL' payload
  TaskMoHo* mohoLink = nullptr;     // the list's 'MoHo' payload
  TaskS4AT* s4atLink = nullptr;     // the list's 'S4AT' payload
  MotionDataObject* motionData;
};

// Links: the payloads of the list's 'MCTL', 'MoHo' and 'S4AT' members (each
// null when absent).
TaskMoDt* ConstructTaskMoDt(void* block, TaskBase* root, MotionDataObject* motionData);
