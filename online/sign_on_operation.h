// SignOnOperation: the operation of sign-on and sign-off. It keeps the user
// manager's signed-on flag: set when the sign-on request succeeds, cleared
// when the sign-off request succeeds or any of its requests fails. A
// sign-off from inside a session ends the session first (end of game,
// leave, delete) and then signs off.
#pragma once

#include <cstdint>

#include "online/online_operation.h"
#include "online/request_payloads.h"
#include "online/session_info.h"
#include "online/session_payloads.h"

class SignOnOperation : public OnlineOperation {
 public:
  SignOnOperation() = default;  // SignOnOperationCtor
  // SignOnOperationDeletingDtor: members go in reverse order (record,
  // buffer, payload), then the base.
  ~SignOnOperation() override = default;

  uint32_t CheckRequest(OnlineRequest* request) override;             // SignOnOperationPollRequest
  uint32_t Success(uint32_t requestKind) override;                    // SignOnOperationSucceeded
  uint32_t Failure(uint32_t requestKind, uint32_t* status) override;  // SignOnOperationFailed

  SignOnPayload signOnPayload;        // kinds 1, 2
  SessionInfoBuffer endOfGameBuffer;  // kind 41
  IdSessionRecord sessionRecord;      // kinds 7, 8
};

// The operation kind of sign-off: its request is held back while any other
// operation is pending.
inline constexpr uint32_t kSignOffOperationKind = 2;

uint32_t SignOnOperationPollRequest(SignOnOperation* operation, OnlineRequest* request);
uint32_t SignOnOperationSucceeded(SignOnOperation* operation, uint32_t requestKind);
uint32_t SignOnOperationFailed(SignOnOperation* operation, uint32_t requestKind, uint32_t* status);
uint32_t SignOnAfterLeave(SignOnOperation* operation);
uint32_t SignOnAfterDelete(SignOnOperation* operation);
uint32_t SignOnAfterGameEnd(SignOnOperation* operation);
