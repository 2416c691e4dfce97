// The 'CMWO' task: one task in the scene task list (engine/core/
// global_task_list.h) whose `pendingWord`
// marks a frame in which the computer control is due (set in group 7 while a
// match runs in game mode 1 or 6, cleared by every actor step).
#pragma once

#include <cstdint>

#include "base/relaxed_atomic.h"
#include "engine/core/handlers.h"
#include "engine/core/task_list.h"

inline constexpr HandlerGroup kCmwoFrameGroup = 7;
inline constexpr HandlerGroup kCmwoJobGroup = 50;
inline constexpr uint32_t kCmwoBlockWords = 9;

class CmwoFramePart : public FrameHandler {
 public:
  CmwoFramePart() : FrameHandler(kCmwoFrameGroup, 1) {}
  void Run() final;
};
class CmwoJobPart : public JobHandler {
 public:
  CmwoJobPart() : JobHandler(kCmwoJobGroup, 1) {}
};
class CmwoTaskPart : public TaskBase {
 public:
  CmwoTaskPart();
  // ResetTaskCMWO: the three words cleared.
  virtual void Reset();
  // CmwoResetHook: called by every situation reset; nothing to do.
  virtual void ResetHook() {}
};

class TaskCMWO : public CmwoFramePart, public CmwoJobPart, public CmwoTaskPart {
 public:
  TaskCMWO();
  // DestroyTaskCMWO: the task member, the job handler, the frame handler.
  ~TaskCMWO() override = default;

  RelaxedAtomic<uint32_t> pendingWord;
  uint32_t cmwoWord = 0;
  uint32_t cmwoBlock[kCmwoBlockWords] = {};
};

TaskCMWO* DeleteTaskCMWO(TaskCMWO* task, uint32_t flags);
// On the last heap: a new 'CMWO' task appended to the scene task list (the
// list receives null when the heap is full). Answers the task; null, and
// nothing made, while there is no scene task list.
TaskCMWO* CreateTaskCMWO();
void CmwoFrameRun(TaskCMWO* task);
void ResetTaskCMWO(TaskCMWO* task);
// The payload of the scene task list's 'CMWO' task, or null.
TaskCMWO* GetCmwoPayload();
