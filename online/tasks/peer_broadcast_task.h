// Kind 10: offers the game's handler, through the hub, one message of peer
// kind 7 without a target that carries the two ids of its parameter record
// (typed values); the offer is made again on every update until the hub
// accepts it or the time-out ends the task.
#pragma once

#include "online/requests/task_kinds.h"
#include "online/tasks/online_task.h"

// The peer message kind of the broadcast.
inline constexpr uint32_t kPeerBroadcastMessageKind = 7;

class PeerBroadcastTask : public OnlineTask {
 public:
  explicit PeerBroadcastTask(TaskMessage* params);
  uint32_t Validate() override;
  uint32_t Start() override;
  uint32_t Process() override;

 private:
  void Offer();
};
