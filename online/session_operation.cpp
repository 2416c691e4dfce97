/*
 * Runs a network session's requests as a chain: when a request ends, the dispatch by request kind
 * picks a step handler, which either asks for the next request and answers 0, or answers 1 to end
 * the operation. The way up is create, register, member update; the way down is leave, then
 * delete. An error on the way up is usually kept in finalCode, because the clean-up requests end
 * with results of their own, and SessionAfterDelete copies it into the status. The handlers share
 * the user manager's session info and member list, and the session peer manager, which has to
 * exist before the member update is sent.
 */
#include "online/session_operation.h"

#include <cmath>
#include <limits>

#include "engine/core/log_lines.h"
#include "online/managers/event_dispatcher.h"
#include "online/managers/network_core.h"
#include "online/managers/user_manager.h"
#include "online/online_data.h"
#include "online/request_factory.h"
#include "online/requests/online_request.h"
#include "online/root/online_log.h"
#include "online/root/online_root.h"
#include "online/service/operation_registry.h"
#include "online/session/session_peer_manager.h"
#include "online/values/session_descriptor.h"

namespace {

// Request kinds of the session chain.
constexpr uint32_t kSessionKindCreate = 3;
constexpr uint32_t kSessionKindRegister = 6;
constexpr uint32_t kSessionKindLeave = 7;
constexpr uint32_t kSessionKindDelete = 8;
constexpr uint32_t kSessionKindMemberUpdate = 10;
constexpr uint32_t kSessionKindRetry = 12;
constexpr uint32_t kSessionKindQuery = 13;
constexpr uint32_t kSessionKindEndOfGame = 41;
constexpr uint32_t kSessionKindEndRequest = 53;

// The steps between the base's retries of request kind 12.
constexpr int32_t kSessionRetryDelaySteps = 2;

// The payload goes on by address, so callers pass members of the operation, which outlive the
// handler, and not locals.
bool SessionAskFor(SessionOperation* op, uint32_t kind, void* payload) {
  return CreateOnlineRequest(op, kind, payload) != nullptr;
}

// Answers 1 so that a handler can return it directly as "operation ended". It does not look at
// finalCode: a chain that breaks off here reports the code passed in.
uint32_t SessionFinishWith(SessionOperation* op, uint32_t code) {
  op->status = code;
  op->value = 0;
  return 1;
}

// Asks for the next request: 0 when created, else finishes with `code`.
uint32_t SessionAskOrFinish(SessionOperation* op, uint32_t kind, void* payload, uint32_t code) {
  return SessionAskFor(op, kind, payload) ? 0 : SessionFinishWith(op, code);
}

// The operation kinds that end a member update in the joined state.
bool SessionJoinKind(uint32_t operationKind) {
  return operationKind == 13 || operationKind == 18 || operationKind == 24;
}

// Shared by both outcomes of request kind 41; code is 0 on success and the request's failure code
// otherwise. Either way the session is left next, so a failed end-of-game request does not keep
// the user in it. The user manager is not tested here because the dispatch functions have already
// returned when it is null.
uint32_t SessionEndOfGameNotice(SessionOperation* op, uint32_t code) {
  UserManager* users = GetUserManager();
  if (OnlineEventDispatcher* dispatcher = GetOnlineEventDispatcher())
    dispatcher->RaiseValueNoticeEvent(code, users->resultWord);
  SetUserSessionState(users, 1);
  PassSessionTimeLimits(users->floatB);
  return SessionAskOrFinish(op, kSessionKindLeave, &op->sessionRecord, kOpStepFailed);
}

}  // namespace

uint32_t SessionTimeLimitMs(float timeValue) {
  // The product in single precision, truncated toward zero to 64 bits with
  // saturation (NaN gives 0); the low 32 bits are the limit.
  const float product = timeValue * kSessionTransportTimeFactor;
  int64_t whole;
  // Converting NaN or an out-of-range float to an integer is undefined in C++, so these cases are
  // settled before the cast.
  if (std::isnan(product)) {
    whole = 0;
  } else if (product >= 9.2233720368547758e18f) {
    whole = std::numeric_limits<int64_t>::max();
  } else if (product <= -9.2233720368547758e18f) {
    whole = std::numeric_limits<int64_t>::min();
  } else {
    whole = int64_t(product);
  }
  // Keeping the low 32 bits wraps and does not clamp: a product of 1500.9 gives 1500, 4294967296
  // gives 0, -1 gives 0xFFFFFFFF, and positive infinity, saturated first, also gives 0xFFFFFFFF.
  return uint32_t(uint64_t(whole));
}

// Either manager may be absent and is then skipped. The peer manager takes the unscaled value, the
// network core the converted one.
void PassSessionTimeLimits(float timeValue) {
  if (SessionPeerManager* peers = GetSessionPeerManager()) SessionPeersSetTimeLimit(peers, timeValue);
  if (NetworkCoreManager* core = GetNetworkCoreManager())
    NetworkCoreSetNetSessionValueA(core, SessionTimeLimitMs(timeValue));
}

void EndUserSession() {
  UserManager* users = GetUserManager();
  if (users == nullptr) return;
  ClearUserSessionInfo(users);
  SessionMemberListFree(&users->userRecords);
  PtrVectorFree(&users->departedPeers);
}

// Leaving entries are handled before joining ones, so a member found in both lists ends up listed
// with its new record.
uint32_t ApplyMemberUpdate(const IdSessionRecordB* update) {
  UserManager* users = GetUserManager();
  // The members that left: their slot words, then the first record with the
  // same id (a member listed twice loses one record per leaving entry).
  for (uint32_t i = 0; i < update->firstList.count; ++i) {
    const SessionMemberRecord& leaving = update->firstList.data[i];
    RemoveUserMemberId(users, leaving.slotWord);
    // A negative index means the member has no record here; that is no error and the update goes
    // on.
    const int32_t at = SessionMemberListFindId(&users->userRecords, &leaving.identity.id);
    if (at >= 0) SessionMemberListRemoveAt(&users->userRecords, uint32_t(at));
  }
  for (uint32_t i = 0; i < update->secondList.count; ++i) {
    const SessionMemberRecord& joining = update->secondList.data[i];
    // A constructor has no result to return, so the name check that follows is what detects a
    // record whose name could not be stored.
    const SessionMemberRecord member(&joining.slotWord, &joining.identity, &joining.address);
    if (!SessionMemberRecordHoldsName(&member, &joining.identity)) return 0;
    if (!SessionMemberListPushBack(&users->userRecords, &member)) return 0;
  }
  return 1;
}

uint32_t SessionOperation::CheckRequest(OnlineRequest* r) { return SessionOperationPollRequest(this, r); }

uint32_t SessionOperation::Success(uint32_t kind) { return SessionOperationSucceeded(this, kind); }

uint32_t SessionOperation::Failure(uint32_t kind, uint32_t* status) {
  return SessionOperationFailed(this, kind, status);
}

uint32_t SessionOperationPollRequest(SessionOperation* op, OnlineRequest* request) {
  // While a conflicting operation is pending the request is not driven; its
  // state word keeps the base waiting.
  static constexpr uint32_t kSessionWaits[3] = {15, 20, 25};
  // Kind 25 has its own list because the other one contains 25; with this one it does not wait for
  // its own kind.
  static constexpr uint32_t kJoinWaits[3] = {15, 20, 60};
  const uint32_t own = op->operationKind;
  const uint32_t* waitFor = nullptr;
  if (own == 13 || own == 14 || own == 18 || own == 19) {
    waitFor = kSessionWaits;
  } else if (own == 25) {
    waitFor = kJoinWaits;
  }
  OperationRegistry* registry = GetOperationRegistry();
  // The check is made anew on each poll, so the request moves on once none of the three kinds is
  // registered. Without a registry nothing is held back.
  if (waitFor != nullptr && registry != nullptr) {
    for (int i = 0; i < 3; ++i) {
      if (OperationRegistryHasEntry(registry, waitFor[i])) return request != nullptr ? request->stateWord : 0;
    }
  }
  return OnlineOperationCheckRequest(op, request);
}

uint32_t SessionOperationSucceeded(SessionOperation* op, uint32_t kind) {
  // The handlers use the user manager without testing it and rely on this early return.
  if (GetUserManager() == nullptr) return 1;
  switch (kind) {
    case kSessionKindCreate:
      return SessionAfterCreate(op);
    case kSessionKindRegister:
      return SessionAfterRegister(op);
    case kSessionKindLeave:
      return SessionAfterLeave(op);
    case kSessionKindDelete:
      return SessionAfterDelete(op);
    case kSessionKindMemberUpdate:
      return SessionAfterMemberUpdate(op);
    case kSessionKindQuery:
      return SessionAfterHandover(op);
    case kSessionKindEndOfGame:
      return SessionAfterGameEnd(op);
    case kSessionKindEndRequest:
      return SessionAfterPendingDrain(op);
    default:
      return 1;
  }
}

uint32_t SessionOperationFailed(SessionOperation* op, uint32_t kind, const uint32_t* status) {
  if (GetUserManager() == nullptr) return 1;
  switch (kind) {
    case kSessionKindRegister:
      return SessionRegisterFailed(op, status);
    // A failed delete is treated like a successful one: the local session is torn down even if the
    // service did not confirm it.
    case kSessionKindDelete:
      return SessionAfterDelete(op);
    case kSessionKindMemberUpdate:
      return SessionMemberUpdateFailed(op, status);
    case kSessionKindRetry:
      return SessionKind12Failed(op, status);
    case kSessionKindEndOfGame:
      return SessionGameEndFailed(op, status);
    case kSessionKindEndRequest:
      return SessionAfterPendingDrain(op);
    default:
      // The failed request's own code is the outcome.
      return 1;
  }
}

// Ends in one of two running requests: register when the peer manager could be created, or delete
// when the game ended the operation or something could not be set up. In both cases the user
// manager's fields are written before 0 is returned.
uint32_t SessionAfterCreate(SessionOperation* op) {
  UserManager* users = GetUserManager();
  if (op->completionCode != 0) {
    // The game ended the operation while the session was being created: the
    // session is deleted again.
    op->finalCode = kSessionEndedByGame;
    if (!SessionAskFor(op, kSessionKindDelete, &op->sessionRecord))
      return SessionFinishWith(op, kOpNoStorage);
  } else {
    const SessionDescriptor& session = op->sessionRecord.session;
    const uint32_t peers = OnlineGetFieldB(&session) + OnlineGetFieldC(&session);
    // The peer manager has to be created before register is asked for, since SessionAfterRegister
    // gives the session up when it finds none.
    if (CreateSessionPeerManager(peers, users->slotBufferSize, users->floatB) == nullptr) {
      op->finalCode = kOpNoStorage;
      if (!SessionAskFor(op, kSessionKindDelete, &op->sessionRecord))
        return SessionFinishWith(op, kOpNoStorage);
    } else if (!SessionAskFor(op, kSessionKindRegister, &op->sessionRecord)) {
      op->finalCode = kOpNoStorage;
      if (!SessionAskFor(op, kSessionKindDelete, &op->sessionRecord))
        return SessionFinishWith(op, kOpStepFailed);
    }
  }
  // A request runs: the session exists on the service from here on (the
  // delete that may follow ends it again).
  users->memberModeState = 0;
  users->memberModeChangePending = 0;
  users->sessionInfo.userFillsFlag = 0;
  users->sessionValid = 1;
  // SessionAfterRegister later builds the member update from this stored session.
  SessionInfoReplace(users, &op->sessionRecord.session);
  return 0;
}

uint32_t SessionAfterRegister(SessionOperation* op) {
  UserManager* users = GetUserManager();
  // From here on the way out starts with leave, and SessionAfterLeave then asks for the delete.
  if (op->completionCode != 0) {
    op->finalCode = kSessionEndedByGame;
    return SessionAskOrFinish(op, kSessionKindLeave, &op->sessionRecord, kOpStepFailed);
  }
  // The member update carries the session with its filled counts cleared.
  SessionInfo copy;
  // The counts are cleared in a local copy so that the user manager's own session info keeps its
  // values.
  SessionDescriptorAssign(&copy, &users->sessionInfo);
  users->sessionWordA = op->sessionRecord.words[0];
  copy.poolAFilled = 0;
  copy.poolBFilled = 0;
  if (GetSessionPeerManager() == nullptr) {
    op->finalCode = kSessionNoPeerManager;
  } else {
    IdSessionRecordB& update = op->memberUpdate;
    update.userIndex = users->activeUserIndex;
    update.word = op->sessionRecord.word;
    PayloadSetId32(&update, &users->titleId);
    const Id64 user = GetActiveUserId();
    IdSessionRecordBSetId64(&update, &user);
    if (SessionDescriptorAssign(&update, &copy)) return SessionIssueMemberUpdate(op);
    op->finalCode = kOpNoStorage;
  }
  return SessionAskOrFinish(op, kSessionKindLeave, &op->sessionRecord, kOpStepFailed);
}

// When the member update cannot be created, this goes straight to delete without a leave, so it
// destroys the peer manager itself, which SessionAfterLeave would otherwise do. A session word of
// 0 skips the delete and ends the operation with kOpStepFailed.
uint32_t SessionIssueMemberUpdate(SessionOperation* op) {
  if (SessionAskFor(op, kSessionKindMemberUpdate, &op->memberUpdate)) return 0;
  DestroySessionPeerManager();
  if (op->sessionRecord.word != 0 && SessionAskFor(op, kSessionKindDelete, &op->sessionRecord)) return 0;
  return SessionFinishWith(op, kOpStepFailed);
}

uint32_t SessionAfterMemberUpdate(SessionOperation* op) {
  UserManager* users = GetUserManager();
  if (!ApplyMemberUpdate(&op->memberUpdate)) {
    op->finalCode = kOpNoStorage;
    return SessionAskOrFinish(op, kSessionKindLeave, &op->sessionRecord, kOpStepFailed);
  }
  // The payload's flag is overwritten with the current member mode first; otherwise replacing the
  // session info would lose that mode.
  op->memberUpdate.session.userFillsFlag = users->memberModeState;
  SessionInfoReplace(users, &op->memberUpdate.session);
  // Other operation kinds are done once the members are applied; the joining kinds must also find
  // the peers ready.
  if (!SessionJoinKind(op->operationKind)) return 1;
  const SessionPeerManager* peers = GetSessionPeerManager();
  if (peers != nullptr && peers->state == kPeerManagerActiveState) {
    SetUserSessionState(users, 1);
    return 1;
  }
  // For example, operation kind 18 with the peer manager in state 4 keeps 0x20000001 here, runs
  // leave and delete, and then ends with status 0x20000001.
  op->finalCode = kSessionPeersNotReady;
  return SessionAskOrFinish(op, kSessionKindLeave, &op->sessionRecord, kOpStepFailed);
}

uint32_t SessionAfterLeave(SessionOperation* op) {
  UserManager* users = GetUserManager();
  OnlineLog().debug(LOGLINE_SESSION_LEFT);
  // The peer manager goes once the leave has succeeded, while the session info and member list
  // stay until SessionAfterDelete.
  DestroySessionPeerManager();
  users->sessionWordA = 0;
  users->memberModeState = 0;
  users->memberModeChangePending = 0;
  users->pendingActionWord = 0;
  return SessionAskOrFinish(op, kSessionKindDelete, &op->sessionRecord, kOpNoStorage);
}

uint32_t SessionAfterDelete(SessionOperation* op) {
  UserManager* users = GetUserManager();
  // Set here because EndUserSession does not touch the state.
  SetUserSessionState(users, 0);
  OnlineLog().debug(LOGLINE_SESSION_DELETED({}), fmt::format("{:#x}", op->finalCode));
  // A finalCode of 0 means no error was kept on the way, so the status stays as it is.
  if (op->finalCode != 0) {
    op->status = op->finalCode;
    op->value = 0;
  }
  EndUserSession();
  return 1;
}

uint32_t SessionAfterHandover(SessionOperation* op) {
  UserManager* users = GetUserManager();
  // The session info is replaced before the event is raised, so a listener that reads it finds the
  // joined session.
  SessionInfoReplace(users, &op->joinParams.session);
  if (OnlineEventDispatcher* dispatcher = GetOnlineEventDispatcher())
    dispatcher->RaiseSessionJoinedEvent(op->joinParams.word);
  return 1;
}

uint32_t SessionAfterGameEnd(SessionOperation* op) { return SessionEndOfGameNotice(op, 0); }

uint32_t SessionGameEndFailed(SessionOperation* op, const uint32_t* status) {
  return SessionEndOfGameNotice(op, *status);
}

// Runs whether kind 53 succeeded or failed. States 2 and 3 send the end-of-game request first, and
// its handlers ask for the leave; any other state, such as 1, leaves at once.
uint32_t SessionAfterPendingDrain(SessionOperation* op) {
  UserManager* users = GetUserManager();
  if (users->sessionState == 2 || users->sessionState == 3) {
    if (!SessionInfoBufferSetSession(&op->endOfGameBuffer, &users->sessionInfo))
      return SessionFinishWith(op, kOpNoStorage);
    return SessionAskOrFinish(op, kSessionKindEndOfGame, &op->endOfGameBuffer, kOpNoStorage);
  }
  return SessionAskOrFinish(op, kSessionKindLeave, &op->sessionRecord, kOpNoStorage);
}

// Registration did not succeed, so there is no leave step: the peer manager is destroyed here and
// the session deleted. The code is copied first because the delete ends with its own result.
uint32_t SessionRegisterFailed(SessionOperation* op, const uint32_t* status) {
  op->finalCode = *status;
  ClearUserSessionInfo(GetUserManager());
  DestroySessionPeerManager();
  return SessionAskOrFinish(op, kSessionKindDelete, &op->sessionRecord, kOpStepFailed);
}

// Outside the joining kinds a failed update ends the operation with the request's own code, and no
// leave is asked for.
uint32_t SessionMemberUpdateFailed(SessionOperation* op, const uint32_t* status) {
  if (!SessionJoinKind(op->operationKind)) return 1;
  op->finalCode = *status;
  return SessionAskOrFinish(op, kSessionKindLeave, &op->sessionRecord, kOpStepFailed);
}

uint32_t SessionKind12Failed(SessionOperation* op, const uint32_t* status) {
  UserManager* users = GetUserManager();
  // Counted down before the test, so a start value of n allows n retries: with 2, the first two
  // timeouts leave 1 and 0 and retry, the third leaves -1 and stops. Failures other than a timeout
  // are not retried.
  --op->retriesLeft;
  if (*status != kRequestTimedOut || op->retriesLeft < 0) {
    users->memberModeChangePending = 0;
    return 1;
  }
  const SessionPeerManager* peers = GetSessionPeerManager();
  if (peers == nullptr) return SessionFinishWith(op, kOpStepFailed);
  // The record is filled again from the current user manager and peer manager, so a retry carries
  // the session as it is now.
  IdSessionRecordB& retry = op->retryRecord;
  retry.userIndex = users->activeUserIndex;
  retry.word = peers->localIsHost;
  PayloadSetId32(&retry, &users->titleId);
  const Id64 user = GetActiveUserId();
  IdSessionRecordBSetId64(&retry, &user);
  SessionInfo copy;
  if (!SessionDescriptorAssign(&copy, &users->sessionInfo) || !SessionDescriptorAssign(&retry, &copy))
    return SessionFinishWith(op, kOpStepFailed);
  retry.word = peers->localIsHost;
  if (!SessionAskFor(op, kSessionKindRetry, &retry)) return SessionFinishWith(op, kOpStepFailed);
  // Clears the timed-out attempt's result, which would otherwise remain as the operation's outcome
  // while the retry runs.
  op->status = 0;
  op->value = 0;
  op->delayCountdown = kSessionRetryDelaySteps;
  return 0;
}
