// Kind 8: takes every member out of the current session: the remote members
// by their user ids, then the local ones by their controller indices, one
// leave request each; the members of each kind leave the member registry
// after their request, and a full success is announced to the hub as one
// membership report. Tried up to three times more after a failed run; a
// cancel never stops it. A leave that outlives the time-out is cancelled on
// the task's own worker.
#pragma once

#include <cstdint>

#include "online/online_array.h"
#include "online/requests/task_kinds.h"
#include "online/tasks/online_task.h"
#include "runtime/xapi/xapi_types.h"

inline constexpr int32_t kSessionLeaveRetries = 3;

class SessionLeaveTask : public OnlineTask {
 public:
  explicit SessionLeaveTask(TaskMessage* params);
  ~SessionLeaveTask() override;
  uint32_t Validate() override;
  uint32_t Start() override;
  uint32_t Process() override;
  uint32_t Finish() override;

  TaskWorkItem cancelWorker;
  OVERLAPPED request{};
  OnlineArrayHead<uint32_t> localUserIndices{2, nullptr, 0, 0, 16};
  OnlineArrayHead<uint64_t> localUserIds{2, nullptr, 0, 0, 16};
  OnlineArrayHead<uint64_t> remoteUserIds{2, nullptr, 0, 0, 16};

 private:
  void Leave(bool remote);
  void WaitLeave(uint32_t next);
};
