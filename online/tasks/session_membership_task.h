// Kind 9: brings the current session's membership up to date with the
// record's users to add and to remove: local users (signed in here, by
// controller index) and remote users (by id) join, then leave, one request
// per group; each group that succeeded enters or leaves the member registry
// and is announced to the hub as one member-list event; then the session's
// flags and slot counts are modified. A request that outlives the time-out
// is cancelled on the task's own worker; a cancel never stops the task.
#pragma once

#include <cstdint>

#include "online/online_array.h"
#include "online/requests/task_kinds.h"
#include "online/tasks/online_task.h"
#include "runtime/xapi/xapi_types.h"

class SessionMembershipTask : public OnlineTask {
 public:
  explicit SessionMembershipTask(TaskMessage* params);
  ~SessionMembershipTask() override;
  uint32_t GetResults(void* results) override;
  uint32_t Validate() override;
  uint32_t Start() override;
  uint32_t Process() override;

  TaskWorkItem cancelWorker;
  OVERLAPPED request{};
  OnlineArrayHead<uint32_t> joinLocalIndices{2, nullptr, 0, 0, 16};
  OnlineArrayHead<uint64_t> joinLocalIds{2, nullptr, 0, 0, 16};
  OnlineArrayHead<uint32_t> joinLocalPrivate{2, nullptr, 0, 0, 16};
  OnlineArrayHead<uint64_t> joinRemoteIds{2, nullptr, 0, 0, 16};
  OnlineArrayHead<uint32_t> joinRemotePrivate{2, nullptr, 0, 0, 16};
  OnlineArrayHead<uint32_t> leaveLocalIndices{2, nullptr, 0, 0, 16};
  OnlineArrayHead<uint64_t> leaveLocalIds{2, nullptr, 0, 0, 16};
  OnlineArrayHead<uint64_t> leaveRemoteIds{2, nullptr, 0, 0, 16};

 private:
  void FreeLists();
  bool SortUsers();
  // A request's answer: 0 or pending waits in `wait`, else the task ends.
  void Sent(uint32_t r, uint32_t wait);
  void Wait(uint32_t next);
  void Announce(bool join, bool local, uint32_t next);
  void Modify();
};
