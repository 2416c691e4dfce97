// Kind 6: waits until the network stack can tell the title's own address
// and hands it over with the address the caller gave and the member
// registry's ranked word. No platform request is outstanding, so there is
// nothing to cancel on a worker.
#pragma once

#include "online/peer_address.h"
#include "online/requests/task_kinds.h"
#include "online/tasks/online_task.h"

// The network stack reported that it needs help.
inline constexpr uint32_t kTaskResultNetworkTrouble = 0x20004;

class TitleAddressTask : public OnlineTask {
 public:
  explicit TitleAddressTask(TaskMessage* params);
  uint32_t Validate() override;
  uint32_t Start() override;
  uint32_t Process() override;
  // The result object of kind 6 (TitleAddressReply): the title's address, the
  // caller's address and the ranked word.
  uint32_t GetResults(void* results) override;

  uint8_t reserved[28] = {};
  PeerAddress titleAddress;

 private:
  void BeginWait();
  void PollTitleAddress();
};
