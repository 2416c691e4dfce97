// SessionOperation: the operation of the session bodies (create, join,
// leave, member updates, the end of a game). It runs several requests one
// after another: each time a request ends, a step handler asks for the next
// one or finishes. A failure part-way through is undone first (the session
// is left and deleted) and the kept final code is reported when the last
// clean-up request ends. The handlers keep the user manager's view of the
// session (state, session, members) in step and create and destroy the
// session peer manager.
#pragma once

#include <cstdint>

#include "online/online_operation.h"
#include "online/service/operation_params.h"
#include "online/session_info.h"
#include "online/session_payloads.h"

class SessionOperation : public OnlineOperation {
 public:
  SessionOperation() = default;            // SessionOperationCtor
  ~SessionOperation() override = default;  // SessionOperationDtor: members in reverse order

  uint32_t CheckRequest(OnlineRequest* request) override;             // SessionOperationPollRequest
  uint32_t Success(uint32_t requestKind) override;                    // SessionOperationSucceeded
  uint32_t Failure(uint32_t requestKind, uint32_t* status) override;  // SessionOperationFailed

  IdSessionRecord sessionRecord;  // kinds 3, 7, 8 (and 53's session)
  SessionSearchParams kind4Params;
  IdSessionRecordB memberUpdate;      // kind 10: members that left, members that joined
  IdSessionRecordB retryRecord;       // kind 12
  JoinParams joinParams;              // kind 13: the query result (its word and session)
  SessionInfoBuffer endOfGameBuffer;  // kind 41
  PendingDrainParams pendingDrainParams;
  uint32_t finalCode = 0;   // reported when the clean-up ends
  int32_t retriesLeft = 0;  // retries left for request kind 12
};

// The session operation's own end codes.
inline constexpr uint32_t kSessionEndedByGame = 0x10000009;
inline constexpr uint32_t kSessionNoPeerManager = 0x10000007;
inline constexpr uint32_t kSessionPeersNotReady = 0x20000001;
// The failure code of a request that timed out (retried for kind 12).
inline constexpr uint32_t kRequestTimedOut = 0x10000006;
// The peer manager's state word once every peer is in the session.
inline constexpr uint32_t kPeerManagerActiveState = 5;

uint32_t SessionOperationPollRequest(SessionOperation* operation, OnlineRequest* request);
uint32_t SessionOperationSucceeded(SessionOperation* operation, uint32_t requestKind);
uint32_t SessionOperationFailed(SessionOperation* operation, uint32_t requestKind, const uint32_t* status);
uint32_t SessionAfterCreate(SessionOperation* operation);
uint32_t SessionAfterRegister(SessionOperation* operation);
uint32_t SessionIssueMemberUpdate(SessionOperation* operation);
uint32_t SessionAfterMemberUpdate(SessionOperation* operation);
uint32_t SessionAfterLeave(SessionOperation* operation);
uint32_t SessionAfterDelete(SessionOperation* operation);
uint32_t SessionAfterHandover(SessionOperation* operation);
uint32_t SessionAfterGameEnd(SessionOperation* operation);
uint32_t SessionGameEndFailed(SessionOperation* operation, const uint32_t* status);
uint32_t SessionAfterPendingDrain(SessionOperation* operation);
uint32_t SessionRegisterFailed(SessionOperation* operation, const uint32_t* status);
uint32_t SessionMemberUpdateFailed(SessionOperation* operation, const uint32_t* status);
uint32_t SessionKind12Failed(SessionOperation* operation, const uint32_t* status);

// Applies a member update to the user manager's members: the leaving
// members' slot words and first records with their ids go, the joining
// members are appended. 0 when a joining member could not be stored (the
// members handled so far stay).
uint32_t ApplyMemberUpdate(const IdSessionRecordB* update);
// Ends the user manager's session view: the session reset, the members and
// their slot words gone with their storage (the state is the caller's).
void EndUserSession();
// A time value in milliseconds: scaled in single precision, truncated toward
// zero with 64-bit saturation (NaN: 0), the low 32 bits.
uint32_t SessionTimeLimitMs(float timeValue);
// The time limits from a time value: the session peer manager keeps it (when
// present), the network session manager takes it scaled to milliseconds.
void PassSessionTimeLimits(float timeValue);
