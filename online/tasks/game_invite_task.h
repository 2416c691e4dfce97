// Kind 23: invites users (by id) to the local user's game, either by
// sending the invitation with its text to the system service (an
// overlapped request, cancelled on the task's own worker when it outlives
// the time-out) or by opening the console's game-invite screen with the
// users chosen. A cancel neither stops nor shortens it.
#pragma once

#include <cstdint>

#include "online/requests/task_kinds.h"
#include "online/tasks/online_task.h"
#include "runtime/xapi/xapi_types.h"

// The invitation send: the text (big-endian UTF-16, `units` long, at
// message-block handle `textHandle`) to `count` users. 0, 997 or the
// platform's error.
uint32_t InviteSendRequest(uint32_t userIndex, uint32_t count, const uint64_t* ids, uint32_t textHandle,
                           uint32_t units, OVERLAPPED* request);

class GameInviteTask : public OnlineTask {
 public:
  explicit GameInviteTask(TaskMessage* params);
  ~GameInviteTask() override;
  uint32_t Validate() override;
  uint32_t Start() override;
  uint32_t Process() override;

  TaskWorkItem cancelWorker;
  OVERLAPPED request{};
  uint8_t* wideText = nullptr;  // the text for the send, big-endian UTF-16

 private:
  void Send();
  void Wait();
  void OpenScreen();

  uint32_t textHandle = 0;  // wideText's message-block handle
};
