/*
 * Starts online operations. Each public function hands RunBodyOf an operation kind, the kinds it
 * conflicts with, a check and a fill step. The check refuses with a code before the operation
 * object exists; the fill step moves arguments and user-manager state into the object and names
 * its first request. On success the registry receives the object, otherwise the outcome is in the
 * returned record. Operation kinds and request kinds are separate numberings: operation 18, for
 * instance, starts with request 3.
 */
#include "online/request_bodies.h"

#include <initializer_list>

#include "online/managers/user_manager.h"
#include "online/request_factory.h"
#include "online/root/online_object.h"
#include "online/session/session_peer_manager.h"
#include "online/session_services.h"
#include "online/values/id_values.h"

namespace {

// Shared by the four session-record bodies. Their own kinds, 42 to 47, are in it, so one of them
// is refused while another is registered.
const std::initializer_list<uint32_t> kRecordConflicts = {13, 14, 15, 18, 19, 1,  2, 6,
                                                          42, 43, 44, 48, 45, 46, 47};

// The common shape of a body: the conflict test before the entry exists,
// the registration, the body's own checks in their order (a non-zero code
// refuses through the entry), the object, its payload, the first request.
// `checks` answers 0 or a refusal code; `fill` answers the request kind, or
// 0 when a payload member could not be filled; `noObject` (when given) runs
// when the object cannot be allocated.
template <typename Op, typename Checks, typename Fill>
OperationRecord RunBodyOf(OperationRecord* out, uint32_t kind, std::initializer_list<uint32_t> conflicts,
                          Checks checks, Fill fill, void (*noObject)() = nullptr) {
  OperationRegistry* registry = GetOperationRegistry();
  UserManager* users = GetUserManager();
  if (registry == nullptr) {
    *out = OperationRecord{};
    // With no registry there is nowhere to enter or finish an operation, so the finished record is
    // built by hand.
    out->state = kOperationFinished;
    out->resultCode = kOpNotNow;
    return *out;
  }
  // This must come before the registration below. A kind can be in its own conflict list, as 1 is
  // in {1, 2}, and would then find its own fresh entry and be refused.
  bool isFree = true;
  for (uint32_t k : conflicts) {
    if (OperationRegistryHasEntry(registry, k)) {
      isFree = false;
      break;
    }
  }
  *out = OperationRegistryRegister(registry, kind);
  // The registry may refuse by itself; its code is passed on and no operation is made.
  if (out->resultCode != 0) return *out;
  if (users == nullptr) {
    OperationRegistryFinish(registry, out, kOpNotNow, 0);
    return *out;
  }
  // The conflict result is passed on and not acted on here, so each body decides where it ranks
  // among its other tests and hence which code wins.
  const uint32_t refusal = checks(isFree, users);
  if (refusal != 0) {
    OperationRegistryFinish(registry, out, refusal, 0);
    return *out;
  }
  auto* operation = OnlineNew<Op>(1);
  if (operation == nullptr) {
    if (noObject != nullptr) noObject();
    OperationRegistryFinish(registry, out, kOpNoStorage, 0);
    return *out;
  }
  // The fill steps point this at a member of the operation, so the payload lasts as long as the
  // operation does.
  void* payload = nullptr;
  const uint32_t requestKind = fill(operation, users, &payload);
  // A kind of 0 stops the test before a request is created from a payload that is not complete.
  if (requestKind == 0 || CreateOnlineRequest(operation, requestKind, payload) == nullptr) {
    // The registry has not been given the object yet, so it must be deleted here or it would leak.
    OnlineDelete(operation, 1);
    OperationRegistryFinish(registry, out, kOpNoStorage, 0);
    return *out;
  }
  OperationRegistryAttach(registry, out, operation);
  return *out;
}

// Signed on and no conflicting operation.
uint32_t SignedOnAndFree(bool isFree, const UserManager* users) {
  return users->gateWord == 0 || !isFree ? kOpNotNow : 0;
}

}  // namespace

OperationRecord BeginOnlineStart(OperationRecord* out, const OnlineConfig* config) {
  return RunBodyOf<SignOnOperation>(
      out, 1, {1, 2},
      [&](bool isFree, const UserManager* users) -> uint32_t {
        // The reverse of the later bodies: signing on needs gateWord to be 0, while they need it
        // non-zero.
        if (users->gateWord != 0 || !isFree) return kOpNotNow;
        // The start-up code fills the third setting last: 0 means the
        // configuration was never completed.
        if (config == nullptr || config->recordHostValue == 0) return kOpBadArguments;
        return 0;
      },
      [&](SignOnOperation* op, UserManager* users, void** payload) -> uint32_t {
        op->signOnPayload.userIndex = users->activeUserIndex;
        if (!SignOnPayloadSetConfig(&op->signOnPayload, config)) return 0;
        // Kept even when the request cannot be created.
        users->titleId.value = config->titleId.value;
        users->configSetting = config->userLimit;
        *payload = &op->signOnPayload;
        return kSignOnRequestKind;
      });
}

OperationRecord BeginSessionReset(OperationRecord* out) {
  return RunBodyOf<SignOnOperation>(
      out, 2, {1, 2}, SignedOnAndFree,
      [](SignOnOperation* op, UserManager* users, void** payload) -> uint32_t {
        // A default configuration under the signed-on title.
        OnlineConfig config;
        // The title must be set by hand because the rest of the configuration keeps its defaults.
        config.titleId.value = users->titleId.value;
        op->signOnPayload.userIndex = users->activeUserIndex;
        if (!SignOnPayloadSetConfig(&op->signOnPayload, &config)) return 0;
        // The session state picks the request kind, and the kind picks the payload that goes with
        // it. The two must stay matched when a kind is added.
        const uint32_t kind = SignOffRequestKind(users->sessionState);
        if (kind == kSignOffInSessionRequestKind) {
          if (!SessionInfoBufferSetSession(&op->endOfGameBuffer, &users->sessionInfo)) return 0;
          *payload = &op->endOfGameBuffer;
        } else if (kind == kSignOffHostingRequestKind) {
          op->sessionRecord.userIndex = users->activeUserIndex;
          PayloadSetId32(&op->sessionRecord, &users->titleId);
          if (!SessionDescriptorAssign(&op->sessionRecord, &users->sessionInfo)) return 0;
          *payload = &op->sessionRecord;
        } else {
          *payload = &op->signOnPayload;
        }
        return kind;
      });
}

// States 2 and 3 share one kind and state 1 has its own. Any other value, 0 or 4 for example, gets
// the plain sign-off.
uint32_t SignOffRequestKind(uint32_t sessionState) {
  if (sessionState == 2 || sessionState == 3) return kSignOffInSessionRequestKind;
  if (sessionState == 1) return kSignOffHostingRequestKind;
  return kSignOffRequestKind;
}

OperationRecord BeginNewSessionB(OperationRecord* out, const SessionDescriptor* session, const void* data,
                                 uint32_t length) {
  return RunBodyOf<SessionOperation>(
      out, 18, {35},
      [&](bool isFree, const UserManager* users) -> uint32_t {
        // Unlike the other session bodies this one does not test gateWord: it asks for session
        // state 0 and no registered operation of kind 35, which is a stats write.
        if (users->sessionState != 0 || !isFree) return kOpNotNow;
        if (session == nullptr) return kOpBadArguments;
        // Block and port must both match for the host to count as this machine; the same block
        // with another port passes. The null test above has to come first, as the session is read
        // here.
        if (PeerAddressEquals(&session->address.address, &users->address.address)) return kOpHostIsLocal;
        return 0;
      },
      [&](SessionOperation* op, UserManager* users, void** payload) -> uint32_t {
        IdSessionRecord& record = op->sessionRecord;
        record.userIndex = users->activeUserIndex;
        PayloadSetId32(&record, &users->titleId);
        const Id64 user = GetActiveUserId();
        IdSessionRecordSetId64(&record, &user);
        record.word = 0;
        if (!SessionDescriptorAssign(&record, session)) return 0;
        if (!ByteCopyAssign(&record, data, length)) return 0;
        // The session is not created until the request has run (the
        // replacement marks it as present); kept when the replacement fails.
        users->sessionValid = 0;
        const uint32_t replaced = SessionInfoReplace(users, &record.session);
        // Cleared again before the result is looked at, so the flag is 0 after a failed
        // replacement as well.
        users->sessionValid = 0;
        if (!replaced) return 0;
        *payload = &record;
        return 3;
      },
      // Without the operation no session can follow: its peer manager goes.
      DestroySessionPeerManager);
}

OperationRecord BeginFriendList(OperationRecord* out, uint32_t a, uint32_t b, uint32_t c,
                                OnlineArray* results) {
  return RunBodyOf<FriendListOperation>(
      out, 29, {}, [](bool, const UserManager*) -> uint32_t { return 0; },
      [&](FriendListOperation* op, UserManager* users, void** payload) -> uint32_t {
        op->payload.userIndex = users->activeUserIndex;
        op->payload.id.value = users->titleId.value;
        // The words are stored in rotated order: a call with a, b, c of 7, 8, 9 stores 8, 9, 7.
        op->payload.words[0] = b;
        op->payload.words[1] = c;
        op->payload.words[2] = a;
        // The caller's array is passed on by pointer, so it must outlive the operation.
        op->payload.results = results;
        *payload = &op->payload;
        return 29;
      });
}

OperationRecord BeginStatsWriteOne(OperationRecord* out, uint32_t owner, const PayloadElement* element) {
  return RunBodyOf<Kind30Operation>(
      out, 35, {1, 2, 13, 14, 18, 19},
      [&](bool isFree, const UserManager* users) -> uint32_t {
        // Kind 35 is not in the conflict list above, so this test does not stop several single
        // writes from being under way together.
        if (users->gateWord == 0 || !isFree) return kOpNotNow;
        // No element to copy: a bad argument (nothing is read through null).
        if (element == nullptr) return kOpBadArguments;
        return 0;
      },
      [&](Kind30Operation* op, UserManager* users, void** payload) -> uint32_t {
        ElementListPayload& p = op->payload;
        p.userIndex = users->activeUserIndex;
        p.ownerWord = owner;
        if (!ElementListPayloadAddElement(&p, element)) return 0;
        // The element just added is the last one. The add has succeeded by now, so the count is at
        // least 1 and the subtraction does not wrap.
        ElementListPayloadSetElementWord(&p, p.elements.count - 1, owner);
        *payload = &p;
        return 30;
      });
}

OperationRecord BeginStatsWriteList(OperationRecord* out, uint32_t owner, PayloadElement* const* elements,
                                    uint32_t count, uint32_t flag) {
  return RunBodyOf<Kind30Operation>(
      out, flag != 0 ? 36 : 35, {1, 2},
      [&](bool isFree, const UserManager* users) -> uint32_t {
        // The argument checks come before the state tests.
        if (elements == nullptr || count == 0) return kOpBadArguments;
        // All pointers are tested before the fill step runs, since that step may write into the
        // caller's elements.
        for (uint32_t i = 0; i < count; ++i) {
          if (elements[i] == nullptr) return kOpBadArguments;
        }
        if (users->gateWord == 0 || !isFree) return kOpNotNow;
        // With the flag a session must exist in state 1, 2 or 3; without it being signed on is
        // enough.
        if (flag != 0 && (users->sessionState < 1 || users->sessionState > 3)) return kOpNotNow;
        return 0;
      },
      [&](Kind30Operation* op, UserManager* users, void** payload) -> uint32_t {
        ElementListPayload& p = op->payload;
        p.userIndex = users->activeUserIndex;
        p.ownerWord = owner;
        for (uint32_t i = 0; i < count; ++i) {
          // Kept by the caller's elements even when the body is refused later.
          if (flag != 0) SetPropertyRecordLocalWord(elements[i], owner);
          // The owner word is set before the element is added, so that the element goes in with
          // it. If the third element fails, the caller's first three already carry the word.
          if (!ElementListPayloadAddElement(&p, elements[i])) return 0;
        }
        *payload = &p;
        // The flag moves both numberings: operation 36 with request 31, otherwise operation 35
        // with request 30.
        return flag != 0 ? 31 : 30;
      });
}

OperationRecord BeginStatsRead(OperationRecord* out, uint32_t owner, const IdList* value,
                               TypedValueTarget* target) {
  return RunBodyOf<Kind30Operation>(
      out, 38, {1, 2},
      [&](bool isFree, const UserManager* users) -> uint32_t {
        // Only the target is checked before the state tests.
        if (target == nullptr) return kOpBadArguments;
        // Comes between the argument tests: a null value with nobody signed on gives kOpNotNow,
        // not kOpBadArguments.
        if (users->gateWord == 0 || !isFree) return kOpNotNow;
        if (value == nullptr || value->kind < 1 || value->kind > 4) return kOpBadArguments;
        const uint32_t number = TypedValueNumber(value);
        // The target has the last word on the number derived from the value, and 0 is refused
        // without asking it.
        if (number == 0 || target->Accepts(number) == 0) return kOpBadArguments;
        return 0;
      },
      [&](Kind30Operation* op, UserManager* users, void** payload) -> uint32_t {
        ElementListPayload& p = op->payload;
        ElementListPayloadFreeShortList(&p);
        p.userIndex = users->activeUserIndex;
        p.ownerWord = owner;
        // Held by pointer, unlike the ids, so the target must stay alive until the operation is
        // over.
        p.target = target;
        // The request keeps its own copy of the ids; a copy that lost them
        // would read none.
        IdListAssign(&p.value, value);
        if (p.value.ids.count != value->ids.count) return 0;
        *payload = &p;
        return 33;
      });
}

namespace {

// The session-record bodies: the record buffer's user index and session
// first (failure: no storage).
uint32_t FillRecordSession(SessionRecordOperation* op, const UserManager* users) {
  op->recordBuffer.userIndex = users->activeUserIndex;
  return SessionInfoBufferSetSession(&op->recordBuffer, &users->sessionInfo);
}

// The count and the flag are set together, so a caller cannot arm retries without a limit.
void ArmRetries(SessionRecordOperation* op) {
  OptionalWordSet(&op->retries, kSessionRecordRetries);
  op->stepFlags |= kStepRetryArmed;
}

}  // namespace

OperationRecord BeginMemberChangeB(OperationRecord* out, uint32_t mode, uint32_t peerCount, uint32_t retry,
                                   uint32_t k, uint32_t l, uint32_t m, const void* data, uint32_t length) {
  // Fetched here as well as in RunBodyOf because the kind depends on it. A null manager is
  // tolerated at this point and refused there.
  UserManager* first = GetUserManager();
  // Cleared before any test: a refused call leaves them 0 too.
  if (first != nullptr) {
    first->statusWordB = 0;
    first->rawBlockWord = 0;
  }
  // A resultWord of 0 gives kind 42, any other value 43. It is read before the checks, so a
  // refused call is registered under that kind too.
  const uint32_t kind = first != nullptr && first->resultWord != 0 ? 43 : 42;
  return RunBodyOf<SessionRecordOperation>(
      out, kind, kRecordConflicts,
      [](bool isFree, const UserManager* users) -> uint32_t {
        // The peer manager is tested here because the fill step below uses it without a test of
        // its own.
        if (GetSessionPeerManager() == nullptr || users->gateWord == 0 || users->sessionState != 1 || !isFree)
          return kOpNotNow;
        return 0;
      },
      [&](SessionRecordOperation* op, UserManager* users, void** payload) -> uint32_t {
        const SessionPeerManager* peers = GetSessionPeerManager();
        SessionInfoBuffer& b = op->recordBuffer;
        b.userIndex = users->activeUserIndex;
        b.wordA = peers->localIsHost;
        // Mode 1 sets B alone and mode 2 sets C alone; any other mode leaves both 0.
        b.wordB = mode == 1 ? 1 : 0;
        b.wordC = mode == 2 ? 1 : 0;
        b.wordsGJ[2] = peerCount;  // I
        b.wordsGJ[3] = retry;      // J
        b.wordK = k;
        b.wordL = l;
        b.wordM = m;
        if (retry != 0) ArmRetries(op);
        if (!SessionInfoBufferSetSession(&b, &users->sessionInfo)) return 0;
        if (!SessionInfoBufferSetData(&b, data, length)) return 0;
        // The first request carries this update. The record buffer filled above stays in the
        // operation and is not the payload of that request.
        IdSessionRecordB& update = op->memberUpdate;
        update.userIndex = users->activeUserIndex;
        update.word = peers->localIsHost;
        const Id32 title = users->titleId;
        PayloadSetId32(&update, &title);
        const Id64 user = GetActiveUserId();
        IdSessionRecordBSetId64(&update, &user);
        if (!SessionDescriptorAssign(&update, &users->sessionInfo)) return 0;
        *payload = &update;
        return 10;
      });
}

OperationRecord BeginRequestVarKindA(OperationRecord* out, uint32_t code) {
  return RunBodyOf<SessionRecordOperation>(
      out, 44, kRecordConflicts,
      [](bool isFree, const UserManager* users) -> uint32_t {
        // Accepts session states 2 and 3, where BeginGameStart takes 2 and BeginRequestVarKindB
        // takes 3.
        if (users->gateWord == 0 || (users->sessionState != 2 && users->sessionState != 3) || !isFree)
          return kOpNotNow;
        return 0;
      },
      [&](SessionRecordOperation* op, UserManager* users, void** payload) -> uint32_t {
        if (!FillRecordSession(op, users)) return 0;
        op->recordBuffer.wordD = users->resultWord;
        op->recordBuffer.wordN = code;
        *payload = &op->recordBuffer;
        return 41;
      });
}

OperationRecord BeginGameStart(OperationRecord* out, uint32_t retry, uint32_t variant) {
  // The variant changes just the registered kind, 46 or 45; the payload and the first request are
  // the same for both.
  return RunBodyOf<SessionRecordOperation>(
      out, variant != 0 ? 46 : 45, kRecordConflicts,
      [](bool isFree, const UserManager* users) -> uint32_t {
        if (users->gateWord == 0 || users->sessionState != 2 || !isFree) return kOpNotNow;
        return 0;
      },
      [&](SessionRecordOperation* op, UserManager* users, void** payload) -> uint32_t {
        if (!FillRecordSession(op, users)) return 0;
        op->recordBuffer.wordsGJ[1] = 1;  // H
        // Without retry the operation keeps its default retry settings.
        if (retry != 0) ArmRetries(op);
        *payload = &op->recordBuffer;
        return 42;
      });
}

OperationRecord BeginRequestVarKindB(OperationRecord* out) {
  return RunBodyOf<SessionRecordOperation>(
      out, 47, kRecordConflicts,
      [](bool isFree, const UserManager* users) -> uint32_t {
        if (users->gateWord == 0 || users->sessionState != 3 || !isFree) return kOpNotNow;
        return 0;
      },
      [&](SessionRecordOperation* op, UserManager* users, void** payload) -> uint32_t {
        if (!FillRecordSession(op, users)) return 0;
        // Carries the user manager's resultWord as it is at the time of this call; a later change
        // does not reach the payload.
        op->recordBuffer.wordD = users->resultWord;
        *payload = &op->recordBuffer;
        return 43;
      });
}

// Forwards to the free function, so a call through the class and a direct call take the same path.
uint32_t QosServiceLookupOperation::CheckRequest(OnlineRequest* r) {
  return QosServiceLookupOperationPollRequest(this, r);
}

uint32_t QosServiceLookupOperationPollRequest(QosServiceLookupOperation* operation, OnlineRequest* request) {
  return OnlineOperationCheckRequest(operation, request);
}

OperationRecord BeginHostSelection(OperationRecord* out, uint32_t* retryWord) {
  return RunBodyOf<QosServiceLookupOperation>(
      out, 60, {},
      [&](bool, const UserManager* users) -> uint32_t {
        // Tested before the pointer, so with nobody signed on a null retryWord gives kOpNotNow.
        if (users->gateWord == 0) return kOpNotNow;
        if (retryWord == nullptr) return kOpBadArguments;
        return 0;
      },
      [&](QosServiceLookupOperation* op, UserManager* users, void** payload) -> uint32_t {
        op->wordListPayload.userIndex = users->activeUserIndex;
        // The caller's word is kept by address, so it must stay valid until the operation has
        // finished.
        op->wordListPayload.resultWord = retryWord;
        *payload = &op->wordListPayload;
        return 50;
      });
}
