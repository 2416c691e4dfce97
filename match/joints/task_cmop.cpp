#include "match/joints/task_cmop.h"

#include <new>

#include "match/fighter/fighter_data.h"
#include "match/task_tags.h"

TaskCMOP::TaskCMOP(TaskBase* anchor) : TaskBase(kTagCMOP), taskListAnchor(anchor) {
  payload = this;
  for (float& t : delayTimer) t = kFloatZero;
}

TaskCMOP* ConstructTaskCMOP(void* memory, TaskBase* anchor) {
  return memory != nullptr ? new (memory) TaskCMOP(anchor) : nullptr;
}

void CmopParamRun(TaskCMOP* task, int32_t track, int32_t id, int32_t runArg, int32_t subA, int32_t subB) {
  if (task == nullptr) return;
  if (track == 4) track = 0;
  // Track 3 is ignored; tracks outside 0..4 would index past the tables.
  if (track < 0 || track >= 3) return;
  if (task->trackEnabled[track] == 0) return;
  task->streamId[track] = id;
  task->streamSubA[track] = subA;
  task->streamSubB[track] = subB;
  task->cursor[track] = kFloatZero;
  task->runArg[track] = runArg;
  task->cachedRecord[track] = nullptr;
}

void SelectCmopEntry(TaskCMOP*, int32_t) {}
