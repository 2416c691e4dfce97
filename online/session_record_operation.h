// SessionRecordOperation: the operation that moves the local user's session
// between its states once the user is in it (a member update, the end of a
// game, the start of a game, the return to the lobby). A chain of requests
// runs; a body started with retries allowed retries a failed start as an
// end of game and, once its retries are used up, keeps the failure code and
// may still run one or two clean-up requests (the wind-up) before it ends.
#pragma once

#include <cstdint>

#include "online/online_operation.h"
#include "online/request_payloads.h"
#include "online/session_info.h"
#include "online/session_payloads.h"

// StepFlags bits: set once, never cleared.
inline constexpr uint32_t kStepRetryArmed = 0x01;
inline constexpr uint32_t kStepFailureNoted = 0x02;
inline constexpr uint32_t kStepWantLobbyReturn = 0x04;
inline constexpr uint32_t kStepLobbyReturnSent = 0x08;
inline constexpr uint32_t kStepWantGameEnd = 0x10;
inline constexpr uint32_t kStepGameEndSent = 0x20;
// The retries a body allows.
inline constexpr uint32_t kSessionRecordRetries = 2;

class SessionRecordOperation : public OnlineOperation {
 public:
  SessionRecordOperation() = default;            // SessionRecordOperationCtor
  ~SessionRecordOperation() override = default;  // SessionRecordOperationDeletingDtor

  uint32_t CheckRequest(OnlineRequest* request) override;             // SessionRecordOperationPollRequest
  uint32_t Success(uint32_t requestKind) override;                    // SessionRecordOperationSucceeded
  uint32_t Failure(uint32_t requestKind, uint32_t* status) override;  // SessionRecordOperationFailed

  OptionalWord retries;            // failures that may still be retried
  SessionInfoBuffer recordBuffer;  // kinds 40, 41, 42, 43
  IdSessionRecordB memberUpdate;   // kind 10
  uint32_t stepFlags = 0;
};

uint32_t SessionRecordOperationPollRequest(SessionRecordOperation* operation, OnlineRequest* request);
uint32_t SessionRecordOperationSucceeded(SessionRecordOperation* operation, uint32_t requestKind);
uint32_t SessionRecordOperationFailed(SessionRecordOperation* operation, uint32_t requestKind,
                                      const uint32_t* failure);
uint32_t SessionRecordAfterMemberUpdate(SessionRecordOperation* operation);
uint32_t SessionRecordAfterMemberSync(SessionRecordOperation* operation);
uint32_t SessionRecordAfterGameEnd(SessionRecordOperation* operation);
uint32_t SessionRecordAfterLobbyReturn(SessionRecordOperation* operation);
uint32_t SessionRecordWindUp(SessionRecordOperation* operation);
void SessionRecordNoteFailure(SessionRecordOperation* operation, uint32_t code);
