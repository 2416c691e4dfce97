/*
 * Maintains a per-frame word that says whether computer control is due, worked out from the game
 * mode and the match frame counter. The task is made on the last heap, handed to the scene task
 * list and found there again by its tag.
 */
#include "match/cmif/task_cmwo.h"

#include "engine/core/global_task_list.h"
#include "engine/core/heap_object.h"
#include "engine/core/thread_heap.h"
#include "match/cmif/cmif_data.h"
#include "match/flow_statics.h"
#include "match/motion/shared_frame.h"
#include "match/task_tags.h"

void CmwoFramePart::Run() { CmwoFrameRun(static_cast<TaskCMWO*>(this)); }

CmwoTaskPart::CmwoTaskPart() : TaskBase(kTagCMWO) {}

void CmwoTaskPart::Reset() { ResetTaskCMWO(static_cast<TaskCMWO*>(this)); }

TaskCMWO::TaskCMWO() {
  payload = this;
  pendingWord = 0;
}

TaskCMWO* DeleteTaskCMWO(TaskCMWO* task, uint32_t flags) { return DeleteHeapObject(task, flags); }

TaskCMWO* CreateTaskCMWO() {
  // Without the list nobody would ever delete the task.
  if (GlobalTaskListFirst() == nullptr) return nullptr;
  const uint32_t previous = GetThreadHeap();
  SetThreadHeap(LastHeapIndex());
  TaskCMWO* task = NewHeapObject<TaskCMWO>();
  // The list's add-member operation; it takes no null member.
  if (task != nullptr) GlobalTaskListAppend(static_cast<CmwoTaskPart*>(task));
  SetThreadHeap(previous);
  return task;
}

void CmwoFrameRun(TaskCMWO* task) {
  // Cleared first, so a frame that fails the test below leaves 0. In either mode, counter 0 gives
  // 0 and counter 1 gives 1.
  task->pendingWord = 0;
  const uint32_t mode = GameModeWord;
  if ((mode == kCmifGameModeA || mode == kCmifGameModeB) &&
      MatchFrameCounter.load(std::memory_order_relaxed) > 0)
    task->pendingWord = 1;
}

void ResetTaskCMWO(TaskCMWO* task) {
  task->pendingWord = 0;
  task->cmwoWord = 0;
  for (uint32_t& w : task->cmwoBlock) w = 0;
}

TaskCMWO* GetCmwoPayload() {
  TaskBase* member = FindGlobalTask(kTagCMWO);
  if (member == nullptr || member->payload == nullptr) return nullptr;
  // The payload is only tested; the result comes from casting down through the task part, which
  // adjusts the address because that part is not the first base.
  return static_cast<TaskCMWO*>(static_cast<CmwoTaskPart*>(member));
}
