/*
 * Refuses its request in every case: Validate answers 0, with one result for the expected kind and
 * another for a missing record or a different kind.
 */
#include "online/tasks/unsupported_task.h"

#include "online/online_data.h"
#include "online/requests/task_message.h"
#include "online/tasks/task_driver.h"

UnsupportedOperationTask::UnsupportedOperationTask(TaskMessage* params)
    : OnlineTaskCore(params, kTaskDefaultTimeout) {}

uint32_t UnsupportedOperationTask::Validate() {
  const TaskMessage* p = GetParams();
  SetResult(
      p != nullptr && p->typeCode == kUnsupportedTaskKind ? kTaskResultNotCreated : kTaskResultWrongKind, 0);
  return 0;
}
