// The session reset (kind 7): waits until no operation of the listed kinds
// is pending any more, resets the session peer manager and waits until it
// is idle, then runs a type-8 task with the session's address, id and key.
// The class's own states are the SessionResetStep values.
#pragma once

#include <cstdint>

#include "online/online_array.h"
#include "online/requests/request_base.h"
#include "online/requests/task_kinds.h"

// The operation kinds whose pending operations the reset waits for.
inline constexpr uint32_t kSessionResetWaitedKinds[] = {15, 20, 42, 43, 44, 45, 46, 47, 48, 49};
// The pending kinds' list: allocation tag 3, growth step 16.
inline constexpr uint32_t kSessionResetPendingTag = 3;

// The request's own steps; the values stay as they are.
enum SessionResetStep : int32_t {
  kSessionResetNotStarted = 0,     // before the start
  kSessionResetRecordPending = 1,  // the pending operations of the listed kinds are noted (the first step)
  kSessionResetDropFinished = 2,   // the wait until none is pending
  kSessionResetPeers = 3,          // the session peer manager is reset
  kSessionResetWaitIdle = 4,       // the wait until it is idle
  kSessionResetIdle = 5,           // it is idle
  kSessionResetLeave = 6,          // the leave task starts
  kSessionResetLeaveWait = 7,      // the wait for its reply
  kSessionResetLeft = 8,           // the session was left
  kSessionResetFinished = 9,       // the end
};

class SessionResetRequest : public TaskRequest {
 public:
  explicit SessionResetRequest(void* argument) : TaskRequest(argument, 7) {}  // SessionResetCtor
  ~SessionResetRequest() override;                                            // SessionResetDtor
  uint32_t RequestStart() override;                                           // SessionAddressStart
  uint32_t RequestUpdate() override;                                          // SessionResetUpdate
  uint32_t FilterFinalStatus(uint32_t status) override;                       // FilterSessionResetStatus

  int32_t step = kSessionResetNotStarted;
  WordArray pendingKinds{kSessionResetPendingTag, nullptr, 0, 0, 16};
};

void SessionResetRecordPendingKinds(SessionResetRequest* request);  // kSessionResetRecordPending
void SessionResetDropFinishedKinds(SessionResetRequest* request);   // kSessionResetDropFinished
void SessionResetWaitServiceIdle(SessionResetRequest* request);     // kSessionResetWaitIdle
void SessionResetStartLeave(SessionResetRequest* request);          // kSessionResetLeave
void SessionResetWaitReply(SessionResetRequest* request);           // kSessionResetLeaveWait
uint32_t FilterSessionResetStatus(uint32_t status);
