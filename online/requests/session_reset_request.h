// The session reset (kind 7): waits until no operation of the listed kinds
// is pending any more, resets the session peer manager and waits until it
// is idle, then runs a type-8 task with the session's address, id and key.
// The class's own states are 1..9; 9 is the end.
#pragma once

#include <cstdint>

#include "online/online_array.h"
#include "online/requests/request_base.h"
#include "online/requests/task_kinds.h"

// The operation kinds whose pending operations the reset waits for.
inline constexpr uint32_t kSessionResetWaitedKinds[] = {15, 20, 42, 43, 44, 45, 46, 47, 48, 49};
// The pending kinds' list: allocation tag 3, growth step 16.
inline constexpr uint32_t kSessionResetPendingTag = 3;

class SessionResetRequest : public TaskRequest {
 public:
  explicit SessionResetRequest(void* argument) : TaskRequest(argument, 7) {}  // SessionResetCtor
  ~SessionResetRequest() override;                                            // SessionResetDtor
  uint32_t RequestStart() override;                                           // SessionAddressStart
  uint32_t RequestUpdate() override;                                          // SessionResetUpdate
  uint32_t FilterFinalStatus(uint32_t status) override;                       // FilterSessionResetStatus

  int32_t step = 0;
  WordArray pendingKinds{kSessionResetPendingTag, nullptr, 0, 0, 16};
};

void SessionResetRecordPendingKinds(SessionResetRequest* request);  // 1
void SessionResetDropFinishedKinds(SessionResetRequest* request);   // 2
void SessionResetWaitServiceIdle(SessionResetRequest* request);     // 4
void SessionResetStartTask8(SessionResetRequest* request);          // 6
void SessionResetWaitReply(SessionResetRequest* request);           // 7
uint32_t FilterSessionResetStatus(uint32_t status);
