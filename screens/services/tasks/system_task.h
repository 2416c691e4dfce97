// The system task: one console operation that takes longer than a frame,
// begun once and then advanced and polled once per frame by its owner
// until its poll says it has finished. Its result is left in its status
// word (0 success, else a small failure code of its kind).
#pragma once

#include <cstdint>

class SystemServiceHub;
class SystemTaskManager;

class SystemTask {
 public:
  SystemTask();
  virtual ~SystemTask();
  SystemTask(const SystemTask&) = delete;
  SystemTask& operator=(const SystemTask&) = delete;

  // Slot 1: non-zero once the task has finished (the status word is then final).
  virtual int32_t Poll() = 0;
  // Slot 2: prepares a new run from the task's stored parameters; non-zero
  // when the run was accepted.
  virtual int32_t Begin() = 0;
  // Slot 3: one step, with both boot-created singletons.
  virtual void Update(SystemServiceHub* hub, SystemTaskManager* manager) = 0;

  uint32_t status = 0;
};

// The base part's construction: the status word 0.
void SystemTaskBase(SystemTask* task);
// The per-frame advance and poll: without the hub or the manager, 0 and
// nothing is called (the task never finishes); otherwise the task's update
// with both, then its poll's answer.
int32_t SystemTaskStart(SystemTask* task);
// 1 when the finished task stored a failure code.
int32_t SystemTaskIsBusy(const SystemTask* task);
// Status 0, then begin; the begin's answer.
int32_t SystemTaskReset(SystemTask* task);
// The manager global (may be null).
SystemTaskManager* GetSystemTaskManager();
