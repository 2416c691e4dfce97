// Kind 12: a three-message exchange with one peer through the hub's peer
// messages: kind 1 to the target user (offered until the hub accepts it),
// then the wait for the target's kind 2, then kind 3 to the same user. Each
// wait has the whole time-out. No platform request is outstanding.
#pragma once

#include "online/requests/task_kinds.h"
#include "online/tasks/online_task.h"

inline constexpr uint32_t kHandshakeAsk = 1;
inline constexpr uint32_t kHandshakeAnswer = 2;
inline constexpr uint32_t kHandshakeConfirm = 3;

class PeerHandshakeTask : public OnlineTask {
 public:
  explicit PeerHandshakeTask(TaskMessage* params);
  uint32_t Validate() override;
  uint32_t Start() override;
  uint32_t Process() override;
  // A received peer message: the target's kind 2 is the answer (taken: the
  // table's broadcast ends); anything else goes on to the other tasks.
  uint32_t HandlePeerEvent(const HubEvent* event) override;

  uint32_t answerSeen = 0;

 private:
  bool Cancelled();
  void Send(uint32_t kind, uint32_t next);
};
