// The 'SARA' task: ties an actor or figure to the motion point records that
// its positions drive. Least form: the tag, its two fields, the look-up and
// the step the 'S4AT' script commands call. Re-basing the point records
// belongs to the motion control, which is not built yet.
#pragma once

#include "engine/core/task_list.h"

class MotionObject;

class TaskSARA : public TaskBase {
 public:
  // Tag 'SARA', payload the task itself.
  TaskSARA(MotionObject* owner, void* pointRecords);

  void* pointRecords;   // the 'MoHo' point records of a figure; none for a match actor
  MotionObject* owner;  // the actor or figure
};

// The builders pass the actor and no point records.
TaskSARA* ConstructTaskSARA(void* memory, MotionObject* owner, void* pointRecords);
// The payload of the 'SARA' task found from `list`, or null.
TaskSARA* GetTaskSARA(TaskBase* list);
// Re-bases the first point record on the owner's ground position at the
// given height: nothing for a null task; not built yet otherwise.
void FloatKernelQ(TaskSARA* sara, float height);
