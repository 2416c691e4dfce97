/*
 * Plays the operation from the script: Begin loads the pending step count and Update counts it
 * down. With 2 pending steps, the third Update stores result and status.
 */
#include "screens/services/tasks/system_operation_task.h"

#include "screens/services/service_data.h"
#include "screens/services/system_task_manager.h"

int32_t SystemOperationTask::Begin() {
  done = 0;
  pendingSteps = gSystemTaskScript.pendingPolls;
  return 1;
}

void SystemOperationTask::Update(SystemServiceHub*, SystemTaskManager*) {
  if (done != 0) return;
  if (pendingSteps > 0) {
    --pendingSteps;
    return;
  }
  if (result != nullptr) *result = gSystemTaskScript.completionResult;
  status = gSystemTaskScript.fails != 0 ? kSystemOperationFailed : 0;
  // Both pointers are dropped here, so a later run needs them set again.
  result = nullptr;
  subject = nullptr;
  done = 1;
}
