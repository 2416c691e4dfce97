// The hub's task set: at most one of its system tasks runs at a time. A
// start is refused while another task is current; the hub's frame handler
// advances the current task once a frame and clears it when it finishes.
#pragma once

#include <cstdint>

#include "screens/services/tasks/content_tasks.h"
#include "screens/services/tasks/system_operation_task.h"
#include "screens/services/tasks/system_task.h"

struct SystemTaskSet {
  SystemTask* current = nullptr;
  ContentScanTask scan;
  ContentRescanTask rescan;
  ContentReleaseTask release;
  // Built with the set; none of its starts begins it.
  ContentRefreshTask refresh;
  // The operation StartSystemTask runs.
  SystemOperationTask operation;
};

SystemTaskSet* ConstructSystemTaskSet(void* memory);
// Makes `member` current when no task is: reset (begun) and current when
// its begin accepts. 1 when started.
uint32_t TaskSetStart(SystemTaskSet* set, SystemTask* member);
// The scan task with both of its parameter words cleared first (even when
// the start is then refused); the rescan and release tasks as they are.
uint32_t TaskSetStartScan(SystemTaskSet* set);
uint32_t TaskSetStartRescan(SystemTaskSet* set);
uint32_t TaskSetStartRelease(SystemTaskSet* set);
// The current task's SystemTaskStart answer (non-zero: finished); 0 with none.
int32_t TaskSetAdvanceCurrent(SystemTaskSet* set);
// The current task's poll, without updating it; 1 with none.
int32_t TaskSetPollCurrent(const SystemTaskSet* set);
// 1 when a task is current and its poll answered 0.
uint32_t TaskSetIsCurrentRunning(const SystemTaskSet* set);
