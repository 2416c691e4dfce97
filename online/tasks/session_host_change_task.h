// Kind 11: moves the library's current session to a host. When this
// console becomes the host the service writes the session's identity into
// the task; otherwise the task hands the service the host's identity from
// its parameters. It then publishes the user's properties again and
// modifies the session's flags and slots; its results give the caller the
// identity and point the quality-of-service listener at it (listening only
// on the host).
#pragma once

#include <cstdint>

#include "online/requests/task_kinds.h"
#include "online/tasks/online_task.h"
#include "online/tasks/session_requests.h"
#include "runtime/xapi/xapi_types.h"

// The user the host change names when this console is not the host.
inline constexpr uint32_t kHostChangeNoLocalUser = 254;

class SessionHostChangeTask : public OnlineTask {
 public:
  explicit SessionHostChangeTask(TaskMessage* params);
  ~SessionHostChangeTask() override;
  uint32_t Validate() override;
  uint32_t Start() override;
  uint32_t Process() override;
  uint32_t GetResults(void* results) override;

  TaskWorkItem cancelWorker;
  OVERLAPPED request{};
  SessionIdentity sessionInfo;

 private:
  void IssueHostChange();
  // The wait of steps 2 and 5; true when the request has ended well.
  bool Wait();
  void ReadHostChange();
  void IssueModify();
  void ReleaseBlock();
  uint32_t identityBlock = 0;
};
