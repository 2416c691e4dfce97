// Kind 44: reads one page (at most 100 entries) of a local user's friend
// list and delivers each friend's id, name, online flag and whether the
// friend plays the title the caller names. One enumerator, one overlapped
// enumeration; only the time-out cancels it (on the task's worker). The
// delivered count is bounded by the buffer the task gave.
#pragma once

#include <cstdint>

#include "online/requests/task_kinds.h"
#include "online/tasks/online_task.h"
#include "online/values/id_lists.h"
#include "runtime/xapi/xapi_types.h"

// The most entries one page asks for.
inline constexpr uint32_t kFriendListMaxEntries = 100;
// State flags of an entry that is not delivered.
inline constexpr uint32_t kFriendEntryHidden = 0xC0000000u;

// A friend as delivered: id, name, online (word), same title (flag).

class FriendListTask : public OnlineTask {
 public:
  explicit FriendListTask(TaskMessage* params);
  ~FriendListTask() override;
  uint32_t Validate() override;
  uint32_t Start() override;
  uint32_t Process() override;
  uint32_t Finish() override;
  // The result object of kind 44 (FriendListReply).
  uint32_t GetResults(void* results) override;

  TaskWorkItem cancelWorker;
  OVERLAPPED request{};
  HANDLE enumHandle = nullptr;  // null when none is open
  uint8_t* buffer = nullptr;    // owned
  uint32_t bufferSize = 0;
  uint32_t entryCount = 0;

 private:
  void CloseEnumerator();
};
