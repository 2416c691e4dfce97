// Kind 4: deletes the library's current session with the session service,
// then closes its handle and clears it in the member registry. Tolerant: a
// session the service no longer knows, a time-out and a handle-level error
// still end with the handle closed and the task successful; other errors
// fail it, and a failed run is repeated.
#pragma once

#include "online/requests/task_kinds.h"
#include "online/tasks/online_task.h"
#include "runtime/xapi/xapi_types.h"

class SessionDeleteTask : public OnlineTask {
 public:
  explicit SessionDeleteTask(TaskMessage* params);
  uint32_t GetResults(void* results) override;
  uint32_t Validate() override;
  uint32_t Start() override;
  uint32_t Process() override;

  TaskWorkItem cancelWorker;
  OVERLAPPED request{};

 private:
  void Issue();
  void Wait();
  void Close();
};
