// The 'SARA' task: ties an actor or a stage figure to the motion point
// records its motion positions drive (the joints of a figure's 'MoHo' task;
// none for a match actor). FloatKernelQ and the turn and move script events
// find it by tag.
#pragma once

#include <cstdint>

#include "engine/core/task_list.h"

class MotionObject;
struct MoHoJoint;

class TaskSARA : public TaskBase {
 public:
  // ConstructTaskSARA: tag 'SARA', payload the task itself.
  TaskSARA(MotionObject* owner, MoHoJoint* pointRecords);

  MoHoJoint* pointRecords;  // the figure's motion point records, null for a match actor
  MotionObject* owner;      // the actor or figure
};

TaskSARA* ConstructTaskSARA(void* storage, MotionObject* owner, MoHoJoint* pointRecords);
TaskSARA* DeleteTaskSARA(TaskSARA* task, uint32_t flags);
// The payload of the 'SARA' task found from `list` by tag, or null.
TaskSARA* GetTaskSARA(TaskBase* list);
