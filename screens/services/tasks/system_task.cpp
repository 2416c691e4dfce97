/*
 * Drives a task through its virtual slots: a reset clears the status word and begins a run, and
 * each start call makes one update and then asks the poll, so a task that ends in that update is
 * reported at once.
 */
#include "screens/services/tasks/system_task.h"

#include "screens/services/system_services.h"
#include "screens/services/system_task_manager.h"

SystemTask::SystemTask() { SystemTaskBase(this); }

SystemTask::~SystemTask() = default;

void SystemTaskBase(SystemTask* task) { task->status = 0; }

int32_t SystemTaskStart(SystemTask* task) {
  SystemServiceHub* hub = gSystemServiceHub;
  SystemTaskManager* manager = gSystemTaskManager;
  if (hub == nullptr || manager == nullptr) return 0;
  task->Update(hub, manager);
  return task->Poll();
}

int32_t SystemTaskIsBusy(const SystemTask* task) { return task->status != 0 ? 1 : 0; }

int32_t SystemTaskReset(SystemTask* task) {
  task->status = 0;
  return task->Begin();
}

SystemTaskManager* GetSystemTaskManager() { return gSystemTaskManager; }
