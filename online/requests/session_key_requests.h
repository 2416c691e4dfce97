// Two single-task session requests on the type-2 argument record: kind 11
// sends the user id and the session's id and key to a type-12 task (it is
// cancelled when the session reports an error for the local peer), and
// kind 8 sends the record's word and the session's id and key to a type-4
// task (the session service message that also ends the quality-of-service
// listening). Both wait for an empty type-4 reply.
#pragma once

#include <cstdint>

#include "online/requests/request_base.h"

inline constexpr uint32_t kKind11TaskKind = 12;
inline constexpr uint32_t kKind8TaskKind = 4;
// The error code that does not cancel a kind-11 request.
inline constexpr uint32_t kKind11IgnoredEvent = 0x80004;

class RequestKind11 : public TaskRequest {
 public:
  explicit RequestKind11(void* argument) : TaskRequest(argument, 11) {}  // RequestKind11Ctor
  uint32_t RequestStart() override;                                      // RequestKind11Start
  uint32_t RequestUpdate() override;                                     // RequestKind11Update
  uint32_t FilterFinalStatus(uint32_t status) override;                  // RequestKind11MapStatus
  // RequestKind11OnPeerEvent: an error the session reports for the local
  // peer cancels the request with it; answers 0 so that the other listeners
  // hear it too.
  uint32_t OnPeerError(uint32_t peer, uint32_t code) override;
};

class RequestKind8 : public TaskRequest {
 public:
  explicit RequestKind8(void* argument) : TaskRequest(argument, 8) {}  // RequestKind8Ctor
  uint32_t RequestStart() override;                                    // RequestKind8Start
  uint32_t RequestUpdate() override;                                   // RequestKind11Update
  uint32_t FilterFinalStatus(uint32_t status) override;                // FilterStatusKind8
};

// The update of both: 0 while the task runs; 1 once an empty type-4 reply
// came (status 0) or the task's mapped result was completed.
uint32_t RequestKind11Update(TaskRequest* request);
uint32_t RequestKind11MapStatus(uint32_t status);
uint32_t FilterStatusKind8(uint32_t status);
