/*
 * Moves a user's session between states 1, 2 and 3 by a chain of requests, where the outcome of
 * one decides what follows. The class methods pass straight to free functions; Succeeded and
 * Failed pick the next step by request kind and answer 0 when a new request was created, 1 when
 * the operation is over. The steps share the record buffer, sent with kinds 40 to 43, and the step
 * flags. Once a failure is noted, both routes lead to SessionRecordWindUp instead of the normal
 * steps.
 */
#include "online/session_record_operation.h"

#include "online/managers/event_dispatcher.h"
#include "online/managers/user_manager.h"
#include "online/request_factory.h"
#include "online/requests/online_request.h"
#include "online/service/operation_registry.h"
#include "online/session_operation.h"
#include "online/transport_bridge.h"

namespace {

constexpr uint32_t kRecordKindMemberUpdate = 10;
constexpr uint32_t kRecordKindStart = 40;
constexpr uint32_t kRecordKindEnd = 41;
constexpr uint32_t kRecordKindPlay = 42;
constexpr uint32_t kRecordKindLobby = 43;
// The operation kind that goes on to an end of game after its kind 43.
constexpr uint32_t kRecordLobbyThenEnd = 48;

// All bits of the mask must be set: flags 0x01 against mask 0x03 give 0x01, so armed retries alone
// do not start the wind-up.
bool RecordFlagsSet(uint32_t flags, uint32_t bits) { return (flags & bits) == bits; }

int32_t RecordRetriesValue(const SessionRecordOperation* op) {
  return op->retries.hasValue != 0 ? int32_t(op->retries.value) : 0;
}

// Asks for the next request with the record buffer: 0 when created, else
// the operation finishes with `code`.
uint32_t RecordAskOrFinish(SessionRecordOperation* op, uint32_t kind, uint32_t code) {
  OperationReleaseRequest(op);
  if (CreateOnlineRequest(op, kind, &op->recordBuffer) != nullptr) return 0;
  op->status = code;
  op->value = 0;
  return 1;
}

uint32_t RecordFinishWith(SessionRecordOperation* op, uint32_t code) {
  op->status = code;
  op->value = 0;
  return 1;
}

uint32_t& RecordWordG(SessionInfoBuffer* b) { return b->wordsGJ[0]; }
uint32_t& RecordWordH(SessionInfoBuffer* b) { return b->wordsGJ[1]; }
uint32_t& RecordWordI(SessionInfoBuffer* b) { return b->wordsGJ[2]; }

}  // namespace

uint32_t SessionRecordOperation::CheckRequest(OnlineRequest* r) {
  return SessionRecordOperationPollRequest(this, r);
}

uint32_t SessionRecordOperation::Success(uint32_t kind) {
  return SessionRecordOperationSucceeded(this, kind);
}

uint32_t SessionRecordOperation::Failure(uint32_t kind, uint32_t* failure) {
  return SessionRecordOperationFailed(this, kind, failure);
}

// Kinds 42 to 47 are held back; kind 48 lies outside the range and goes on at once. While held,
// the request's present state word is handed back, and the next poll looks again.
uint32_t SessionRecordOperationPollRequest(SessionRecordOperation* op, OnlineRequest* request) {
  // The session-record operations wait while a join, member update or
  // migration join is pending; the request is not driven meanwhile.
  if (op->operationKind >= 42 && op->operationKind <= 47) {
    if (OperationRegistry* registry = GetOperationRegistry()) {
      if (OperationRegistryHasEntry(registry, 15) || OperationRegistryHasEntry(registry, 20) ||
          OperationRegistryHasEntry(registry, 25))
        return request != nullptr ? request->stateWord : 0;
    }
  }
  return OnlineOperationCheckRequest(op, request);
}

uint32_t SessionRecordOperationSucceeded(SessionRecordOperation* op, uint32_t kind) {
  UserManager* users = GetUserManager();
  if (users == nullptr) return 1;
  // During the wind-up a clean-up request of kind 41 or 43 must not set off its normal follow-up
  // step, which could extend the chain.
  if (RecordFlagsSet(op->stepFlags, kStepRetryArmed | kStepFailureNoted)) return SessionRecordWindUp(op);
  switch (kind) {
    case kRecordKindMemberUpdate:
      return SessionRecordAfterMemberUpdate(op);
    case kRecordKindStart:
      return SessionRecordAfterMemberSync(op);
    case kRecordKindEnd:
      return SessionRecordAfterGameEnd(op);
    case kRecordKindPlay:
      SetUserSessionState(users, 3);
      // Clears the word that SessionRecordAfterMemberSync put back when it asked for this request.
      users->rawBlockWord = 0;
      return 1;
    case kRecordKindLobby:
      return SessionRecordAfterLobbyReturn(op);
    default:
      return 1;
  }
}

uint32_t SessionRecordOperationFailed(SessionRecordOperation* op, uint32_t kind, const uint32_t* failure) {
  UserManager* users = GetUserManager();
  if (users == nullptr) return 1;
  // Cleared before the failure is noted, because SessionRecordNoteFailure may set bit 5 again for
  // the clean-up.
  if (kind == kRecordKindEnd) SetUserFlagBit(users, 5, 0);
  SessionRecordNoteFailure(op, *failure);
  if (RecordFlagsSet(op->stepFlags, kStepRetryArmed | kStepFailureNoted)) return SessionRecordWindUp(op);
  if (RecordRetriesValue(op) <= 0) return 1;
  // With 2 retries, the first failed kind 42 leaves 1 and the second leaves 0, both going round by
  // an end of game; a third finds 0 and is not retried.
  DecrementWord(&op->retries.value);
  if (kind == kRecordKindPlay) {
    // A start that failed is retried as an end of game from the kept
    // buffer, keeping this buffer's word H.
    const uint32_t h = RecordWordH(&op->recordBuffer);
    SessionInfoBufferAssign(&op->recordBuffer, &users->sessionInfoBuffer);
    RecordWordH(&op->recordBuffer) = h;
    RecordWordI(&op->recordBuffer) = MembershipForward();
    // Word G at 1 leads back to the start: SessionRecordAfterGameEnd then asks for kind 40, and
    // SessionRecordAfterMemberSync for kind 42 if wordB or wordC is set.
    RecordWordG(&op->recordBuffer) = 1;
    return RecordAskOrFinish(op, kRecordKindEnd, kOpNoStorage);
  }
  // Other kinds are not retried. The first note was ignored if retries were left, so the count
  // drops to 0 and the failure is offered again.
  OptionalWordSet(&op->retries, 0);
  SessionRecordNoteFailure(op, *failure);
  if (RecordFlagsSet(op->stepFlags, kStepRetryArmed | kStepFailureNoted)) return SessionRecordWindUp(op);
  return 1;
}

// Keeps the first final failure: once kStepFailureNoted is set, a failing clean-up request cannot
// replace the code here. The clean-up steps are chosen from the session state and flag bits of
// this moment; a state other than 1 or 2 chooses none. The caller must have checked that the user
// manager exists.
void SessionRecordNoteFailure(SessionRecordOperation* op, uint32_t code) {
  if ((op->stepFlags & kStepRetryArmed) == 0 || RecordRetriesValue(op) > 0 ||
      (op->stepFlags & kStepFailureNoted) != 0)
    return;
  UserManager* users = GetUserManager();
  op->status = code;
  op->value = 0;
  op->stepFlags |= kStepFailureNoted;
  if (users->sessionState == 1) {
    if (TestUserFlagBit(users, 3)) op->stepFlags |= kStepWantLobbyReturn;
    if (TestUserFlagBit(users, 2) || TestUserFlagBit(users, 1)) {
      op->stepFlags |= kStepWantGameEnd;
      SetUserFlagBit(users, 5, 1);
    }
  } else if (users->sessionState == 2) {
    if (TestUserFlagBit(users, 3)) {
      op->stepFlags |= kStepWantLobbyReturn;
      SetUserFlagBit(users, 5, 1);
    }
  }
}

// Runs again after each clean-up request, whether that succeeded or failed. The Sent bits stop a
// step from going out twice, so with both steps wanted the calls send kind 43, then kind 41, then
// finish. If bit 3 is still set after the lobby step, the operation ends with kOpStepFailed and no
// end of game is sent.
uint32_t SessionRecordWindUp(SessionRecordOperation* op) {
  UserManager* users = GetUserManager();
  if ((op->stepFlags & kStepWantLobbyReturn) != 0 && (op->stepFlags & kStepLobbyReturnSent) == 0) {
    op->recordBuffer.wordE = 0;
    RecordWordG(&op->recordBuffer) = 0;
    if (RecordAskOrFinish(op, kRecordKindLobby, kOpNoStorage) != 0) return 1;
    op->stepFlags |= kStepLobbyReturnSent;
    return 0;
  }
  if (TestUserFlagBit(users, 3)) return RecordFinishWith(op, kOpStepFailed);
  if ((op->stepFlags & kStepWantGameEnd) != 0 && (op->stepFlags & kStepGameEndSent) == 0) {
    op->recordBuffer.wordE = 0;
    RecordWordG(&op->recordBuffer) = 0;
    if (RecordAskOrFinish(op, kRecordKindEnd, kOpNoStorage) != 0) return 1;
    op->stepFlags |= kStepGameEndSent;
    return 0;
  }
  if (TestUserFlagBit(users, 2) || TestUserFlagBit(users, 1)) return RecordFinishWith(op, kOpStepFailed);
  // The code kept when the failure was noted stands.
  return 1;
}

uint32_t SessionRecordAfterMemberUpdate(SessionRecordOperation* op) {
  UserManager* users = GetUserManager();
  if (!ApplyMemberUpdate(&op->memberUpdate)) return RecordFinishWith(op, kOpNoStorage);
  SessionInfoReplace(users, &op->memberUpdate.session);
  PassSessionTimeLimits(users->floatB);
  return RecordAskOrFinish(op, kRecordKindStart, kOpNoStorage);
}

uint32_t SessionRecordAfterMemberSync(SessionRecordOperation* op) {
  UserManager* users = GetUserManager();
  if (OnlineEventDispatcher* dispatcher = GetOnlineEventDispatcher())
    dispatcher->RaiseNoticeEvent(users->intervalWord, users->blockB, users->blockBLength, users->resultWord,
                                 op->recordBuffer.wordE);
  SetUserSessionState(users, 2);
  PassSessionTimeLimits(users->floatC);
  // This copy is what a failed kind 42 is later retried from.
  SessionInfoBufferAssign(&users->sessionInfoBuffer, &op->recordBuffer);
  // The word stays 0 if the chain ends here or the request cannot be created; it comes back just
  // for the time kind 42 is out.
  const uint32_t held = users->rawBlockWord;
  users->rawBlockWord = 0;
  // Word G alone is not enough: with G at 1 and both wordB and wordC at 0, the chain ends in state
  // 2.
  if (RecordWordG(&op->recordBuffer) != 0 && (op->recordBuffer.wordB != 0 || op->recordBuffer.wordC != 0)) {
    if (RecordAskOrFinish(op, kRecordKindPlay, kOpNoStorage) != 0) return 1;
    users->rawBlockWord = held;
    return 0;
  }
  return 1;
}

uint32_t SessionRecordAfterGameEnd(SessionRecordOperation* op) {
  UserManager* users = GetUserManager();
  if (OnlineEventDispatcher* dispatcher = GetOnlineEventDispatcher())
    dispatcher->RaiseValueNoticeEvent(op->recordBuffer.wordN, users->resultWord);
  SetUserFlagBit(users, 5, 0);
  SetUserSessionState(users, 1);
  PassSessionTimeLimits(users->floatB);
  if (op->recordBuffer.wordE != 0 || RecordWordG(&op->recordBuffer) != 0)
    return RecordAskOrFinish(op, kRecordKindStart, kOpNoStorage);
  return 1;
}

uint32_t SessionRecordAfterLobbyReturn(SessionRecordOperation* op) {
  SetUserSessionState(GetUserManager(), 2);
  // Kind 48 runs on through kind 41 to SessionRecordAfterGameEnd, while other kinds stop in state
  // 2.
  if (op->operationKind == kRecordLobbyThenEnd) return RecordAskOrFinish(op, kRecordKindEnd, kOpNoStorage);
  return 1;
}
