// Kind 40: for one signed-in user, a synchronous query fills a 512-byte
// block (keyed by a value or by a text), then an asynchronous request takes
// that block and two caller values; the task waits for it with the usual
// time-out and cancel handling and answers progress queries. It reads the
// kind-40 query record's own fields (UserQueryMessage); the storage file
// record that shares the kind word is refused.
#pragma once

#include <cstdint>

#include "online/requests/task_kinds.h"
#include "online/tasks/online_task.h"
#include "runtime/xapi/xapi_types.h"
#include "runtime/xapi/xonline.h"

class UserQueryRequestTask : public OnlineTask {
 public:
  explicit UserQueryRequestTask(TaskMessage* params);
  ~UserQueryRequestTask() override;
  uint32_t Validate() override;
  uint32_t Process() override;
  // A progress query (TaskProgressQuery, command 2): its result word.
  uint32_t HandleMessage(const TaskMessage* message) override;
  uint32_t ClassSpecific() override { return AcceptsParams(GetParams()); }
  // The kind check on a given parameter object.
  uint32_t AcceptsParams(const TaskMessage* params);

  TaskWorkItem cancelWorker;
  OVERLAPPED request{};
  uint8_t block[kUserQueryBlockBytes] = {};

 private:
  void Query();
  void Wait();
};
