// Kind 35: ends the library's current session with the session service and
// marks the session and its members as no longer in play. A request that
// outlives the time-out is cancelled on the task's own worker.
#pragma once

#include "online/requests/task_kinds.h"
#include "online/tasks/online_task.h"
#include "runtime/xapi/xapi_types.h"

// The library code of "no current session / not in play".
inline constexpr uint32_t kTaskResultNoSession = 0x80001;

class SessionEndTask : public OnlineTask {
 public:
  explicit SessionEndTask(TaskMessage* params);
  uint32_t GetResults(void* results) override;
  uint32_t Validate() override;
  uint32_t Start() override;
  uint32_t Process() override;

  TaskWorkItem cancelWorker;
  OVERLAPPED request{};

 private:
  void Issue();
  void Wait();
  void ReadResult();
  // The failure of a platform result: translated, the result beside it.
  void Fail(uint32_t hr);
};
