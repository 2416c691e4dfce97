// Two single-task session requests on the type-2 argument record: kind 11
// sends the user id and the session's id and key to a type-12 task (it is
// cancelled when the session reports an error for the local peer), and
// kind 8 sends the record's word and the session's id and key to a type-4
// task (the session service message that also ends the quality-of-service
// listening). Both wait for an empty type-4 reply.
#pragma once

#include <cstdint>

#include "online/requests/request_base.h"
#include "online/requests/task_kinds.h"

// The error code that does not cancel a kind-11 request.
inline constexpr uint32_t kPeerHandshakeIgnoredEvent = 0x80004;

class PeerHandshakeRequest : public TaskRequest {
 public:
  explicit PeerHandshakeRequest(void* argument) : TaskRequest(argument, 11) {}  // PeerHandshakeCtor
  uint32_t RequestStart() override;                                             // PeerHandshakeStart
  uint32_t RequestUpdate() override;                                            // PeerHandshakeUpdate
  uint32_t FilterFinalStatus(uint32_t status) override;                         // PeerHandshakeMapStatus
  // PeerHandshakeOnPeerEvent: an error the session reports for the local
  // peer cancels the request with it; answers 0 so that the other listeners
  // hear it too.
  uint32_t OnPeerError(uint32_t peer, uint32_t code) override;
};

class SessionDeleteRequest : public TaskRequest {
 public:
  explicit SessionDeleteRequest(void* argument) : TaskRequest(argument, 8) {}  // SessionDeleteCtor
  uint32_t RequestStart() override;                                            // SessionDeleteStart
  uint32_t RequestUpdate() override;                                           // PeerHandshakeUpdate
  uint32_t FilterFinalStatus(uint32_t status) override;                        // FilterSessionDeleteStatus
};

// The update of both: 0 while the task runs; 1 once an empty type-4 reply
// came (status 0) or the task's mapped result was completed.
uint32_t PeerHandshakeUpdate(TaskRequest* request);
uint32_t PeerHandshakeMapStatus(uint32_t status);
uint32_t FilterSessionDeleteStatus(uint32_t status);
