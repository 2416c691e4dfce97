/*
 * Brings a session's members into step through a polled state machine: RequestUpdate runs the
 * handler of syncStep once per call, and a handler that must wait returns without changing the
 * step. A normal run exchanges sequence numbers and key masks, waits for the leader's go, runs the
 * start task, confirms the members, optionally starts a network operation and ends with a ready
 * exchange. OnServiceMessage stores what peers send in the request, and the handlers look at it on
 * later updates. Flag bits in the user manager record that the start task and the network
 * operation went through, so a failed run knows what to undo before its closing steps.
 */
#include "online/requests/member_sync_request.h"

#include "base/blob.h"
#include "online/managers/network_core.h"
#include "online/managers/user_manager.h"
#include "online/requests/keyed_values.h"
#include "online/requests/session_end_request.h"
#include "online/root/online_alloc.h"
#include "online/root/online_object.h"
#include "online/service/operation_registry.h"
#include "online/session/session_peer_manager.h"
#include "online/session_info.h"
#include "online/session_operation.h"
#include "online/session_services.h"
#include "online/tagged_buffer.h"
#include "online/transport_bridge.h"

namespace {

// The operation kinds whose pending entries hold the announcement back.
constexpr uint32_t kSyncWaitKinds[2] = {20, 25};

// Sets the status first and then picks the step at which the clean-up goes on, which runs on the
// next update. Callers choose it by how far the run has come: kClosing up to the start task,
// kStartUndoTask once that task may have run, kChooseNetworkUndo around the network operation.
void SyncFail(MemberSyncRequest* request, uint32_t status, MemberSyncStep next) {
  CompleteRequest(request, status, 0);
  request->syncStep = next;
}

// The limit applies to the time since stepTimer was last started, not to the whole request,
// because the steps restart the timer as they hand over. A time equal to the limit is still in
// time.
bool SyncTimedOut(const MemberSyncRequest* request) {
  return TimerElapsed(&request->stepTimer) > GetRequestTimeLimit(request);
}

// The count goes to zero together with the storage, since loops such as the leader search are
// bounded by count and would otherwise read released words.
void FreeWords(WordArray* words) {
  PtrVectorFree(words);
  words->count = 0;
}

// A tagged body sent to the whole session; true when it was handed on.
template <typename Write>
bool SendTagged(SessionPeerManager* peers, uint32_t kind, Write write) {
  // Mode 1 is used here for a body that is written; the message handlers open theirs with mode 2
  // to read.
  TaggedBuffer body(1);
  // A failed write sends nothing and reports false like a refused send, so the calling step stays
  // put and tries again on the next update.
  if (!write(&body)) return false;
  return SessionPeersSendA(peers, kind, body.data, body.size, 1, 1, 0) != 0;
}

}  // namespace

// The handlers test the result for null before they read a word from it, and a new caller has to
// do the same.
SessionInfoBuffer* MemberSyncArgument(RequestBase* request) {
  return RequestArgumentOf<SessionInfoBuffer>(request, kSessionInfoBufferType);
}

// The words as the member update's body writes them: B and C the two modes
// (1 for mode 1, 1 for mode 2), I the peer count, K the first value, M the
// interval word that travels with the data block.
uint32_t MemberSyncModeA(const SessionInfoBuffer* b) { return b->wordB; }
uint32_t MemberSyncModeB(const SessionInfoBuffer* b) { return b->wordC; }
// This flag and the next are mostly tested as a pair: either one makes the run work on the members
// already joined in the user manager instead of blanking its entries. This one alone also bypasses
// the start task.
uint32_t MemberSyncExchangeFlagA(const SessionInfoBuffer* b) { return b->wordD; }
uint32_t MemberSyncExchangeFlagB(const SessionInfoBuffer* b) { return b->wordE; }
// The member count to reach when neither exchange flag is set; with one set, MemberSyncAnnounce
// replaces it by the number of joined entries.
uint32_t MemberSyncRequiredCount(const SessionInfoBuffer* b) { return b->wordsGJ[2]; }
// Non-zero adds one more message to the session after the closing code, see
// MemberSyncChooseClosingExchange.
uint32_t MemberSyncClosingExchange(const SessionInfoBuffer* b) { return b->wordF; }
uint32_t MemberSyncNetworkParam(const SessionInfoBuffer* b) { return b->wordK; }
uint32_t MemberSyncBlobId(const SessionInfoBuffer* b) { return b->wordM; }

// Scales the time limit by the sum of two session fields; without a user manager the limit stays
// as the base class set it. The reset at the end also empties the user manager's peer lists, so
// constructing a request already discards what an earlier one gathered there.
MemberSyncRequest::MemberSyncRequest(void* argument) : RequestBase(argument, 40) {
  ClearTriple(&stepTimer);
  UserManager* users = GetUserManager();
  if (users != nullptr) {
    const SessionInfo* session = OnlineFieldAddrA(users);
    ScaleRequestTimeLimit(this, OnlineGetFieldB(session) + OnlineGetFieldC(session));
    users->exchangeWord = 0;
  }
  MemberSyncReset(this);
}

// The three lists belong to the request. MemberSyncReset frees two of them but leaves
// pendingMaskKeys, so that one has to be freed here.
MemberSyncRequest::~MemberSyncRequest() {
  FreeWords(&reportedMasks);
  FreeWords(&pendingMaskKeys);
  FreeWords(&ackedKeys);
}

// Runs from the constructor and again at each announcement, so acknowledgements, masks and replies
// of an earlier attempt do not count for the new one. A goReceived left set would let
// MemberSyncGoAndMode pass without waiting. The flag maskMismatch is not touched;
// MemberSyncAnnounce clears it itself.
void MemberSyncReset(MemberSyncRequest* request) {
  for (MemberReply& reply : request->memberReplies) reply = MemberReply{};
  FreeWords(&request->ackedKeys);
  FreeWords(&request->reportedMasks);
  request->goReceived = 0;
  if (UserManager* users = GetUserManager()) {
    PtrVectorFree(&users->peerValues);
    PtrVectorFree(&users->activePeers);
  }
}

// Outside an exchange the acknowledged keys count as they are; in an exchange a key counts when
// its user entry is joined. With keys 0, 2 and 5 acknowledged and 5 not joined, the result is 3
// without an exchange and 2 with one. An exchange without a user manager gives 0.
uint32_t CountActiveSyncKeys(MemberSyncRequest* request) {
  const SessionInfoBuffer* buffer = MemberSyncArgument(request);
  if (buffer == nullptr || (MemberSyncExchangeFlagA(buffer) == 0 && MemberSyncExchangeFlagB(buffer) == 0))
    return request->ackedKeys.count;
  const UserManager* users = GetUserManager();
  uint32_t n = 0;
  for (uint32_t i = 0; users != nullptr && i < request->ackedKeys.count; ++i)
    n += IsUserEntryJoined(users, request->ackedKeys.data[i]);
  return n;
}

// Works off two debts to the peers: first the acknowledgements owed for their sequence messages,
// then this machine's key mask for the keys in pendingMaskKeys. Three steps call it on their
// updates, because peers may still be waiting for these messages after this machine has moved on.
void SendSyncAnnouncements(MemberSyncRequest* request) {
  SessionPeerManager* peers = GetSessionPeerManager();
  if (peers == nullptr) {
    CompleteRequest(request, kMemberSyncNoSession, 0);
    return;
  }
  UserManager* users = GetUserManager();
  const TransportBridge* bridge = GetTransportBridge();
  for (uint32_t key = 0; users != nullptr && key < kMemberSyncKeys; ++key) {
    // The byte flag marks a key that is still owed an acknowledgement; a key without a peer record
    // keeps its flag and is looked at again on the next call.
    if (!FindPeerKeysRecordThunk(bridge, key) || !TestUserByteFlag(users, key)) continue;
    TaggedBuffer body(1);
    // The body returns the sequence held for that peer, which the peer's MemberSyncOnAck compares
    // with its own localSequence.
    if (!TaggedBufferWriteByte(&body, uint8_t(GetUserByteValue(users, key)))) continue;
    // The flag is cleared after the send was accepted, so a refused send is repeated on the next
    // call.
    if (SessionPeersSendTo(peers, key, kSyncAckMessage, body.data, body.size, 1, 1, 0))
      SetUserByteFlag(users, key, 0);
  }
  // One bit per acknowledged key: keys 0, 2 and 5 give 1 + 4 + 32 = 37. Members that heard the
  // same set of keys thus produce the same word, which is what the receiver compares.
  uint32_t mask = 0;
  for (uint32_t i = 0; i < request->ackedKeys.count; ++i) {
    const uint32_t key = request->ackedKeys.data[i];
    // Shifting a 32-bit word by 32 or more is undefined in C++, so a larger key is left out of the
    // mask.
    if (key < 32) mask |= 1u << key;
  }
  WordArray& pending = request->pendingMaskKeys;
  // The queue is filled at the end of MemberSyncElectLeader, so masks go out once enough
  // acknowledgements are in. A key leaves the front after its send was accepted; a failure returns
  // and keeps it there for the next call.
  while (pending.count != 0 && pending.data != nullptr) {
    const uint32_t key = pending.data[0];
    // A peer whose record is gone is dropped from the queue, and the remaining keys wait for the
    // next call.
    if (!FindPeerKeysRecordThunk(bridge, key)) {
      PtrVectorRemoveAt(&pending, 0);
      return;
    }
    TaggedBuffer body(1);
    // The receiver reads the sequence byte first and the mask second and ignores a mask whose
    // sequence is not its own current one, so this order must match MemberSyncOnKeyMask.
    const uint8_t sequence = users != nullptr ? uint8_t(GetUserByteValue(users, key)) : 0;
    if (!TaggedBufferWriteByte(&body, sequence) || !TaggedBufferWriteUInt(&body, mask)) return;
    if (!SessionPeersSendTo(peers, key, kSyncMaskMessage, body.data, body.size, 1, 1, 0)) return;
    PtrVectorRemoveAt(&pending, 0);
  }
}

// Refuses to start without an argument, a task service, a session peer manager or members, each
// with its own status where the cause differs. The timer started here already covers the wait for
// pending operations in the first step.
uint32_t MemberSyncRequest::RequestStart() {
  if (MemberSyncArgument(this) == nullptr || taskService == nullptr)
    return RefuseStart(this, kRequestStatusUnusable);
  if (GetSessionPeerManager() == nullptr) return RefuseStart(this, kMemberSyncNoSession);
  const uint32_t n = MembershipForward();
  if (n == 0) return RefuseStart(this, kMemberSyncNoMembers);
  // A snapshot: the steps after the start task compare it with the current membership and fail
  // with 0x20000001 when someone came or went.
  expectedMemberCount = n;
  TimerStart(&stepTimer);
  syncStep = MemberSyncStep::kAnnounce;
  return 1;
}

// Runs one handler per call and returns 0 to be called again; kFinish is the case that can return
// something else. A step set by a handler takes effect on the next call, so a new step needs both
// a case here and a handler that leads to it.
uint32_t MemberSyncRequest::RequestUpdate() {
  switch (syncStep) {
    case MemberSyncStep::kAnnounce:
      MemberSyncAnnounce(this);
      break;
    case MemberSyncStep::kElectLeader:
      MemberSyncElectLeader(this);
      break;
    case MemberSyncStep::kCollectMasks:
      MemberSyncCollectMasks(this);
      break;
    case MemberSyncStep::kGoAndMode:
      MemberSyncGoAndMode(this);
      break;
    case MemberSyncStep::kStartSessionTask:
      MemberSyncStartSessionTask(this);
      break;
    case MemberSyncStep::kWaitSessionTask:
      MemberSyncWaitSessionTask(this);
      break;
    case MemberSyncStep::kSendConfirmCode:
      MemberSyncSendConfirmCode(this);
      break;
    case MemberSyncStep::kStartConfirmTimer:
      MemberSyncStartConfirmTimer(this);
      break;
    case MemberSyncStep::kSendMemberCounts:
      MemberSyncSendMemberCounts(this);
      break;
    case MemberSyncStep::kConfirmMembers:
      MemberSyncConfirmMembers(this);
      break;
    case MemberSyncStep::kStartNetworkOp:
      MemberSyncStartNetworkOp(this);
      break;
    case MemberSyncStep::kWaitNetworkOp:
      MemberSyncWaitNetworkOp(this);
      break;
    case MemberSyncStep::kStartReadyTimer:
      MemberSyncStartReadyTimer(this);
      break;
    case MemberSyncStep::kSendReady:
      MemberSyncSendReady(this);
      break;
    case MemberSyncStep::kWaitReadyReplies:
      MemberSyncWaitReadyReplies(this);
      break;
    case MemberSyncStep::kRecordMembers:
      MemberSyncRecordMembers(this);
      break;
    case MemberSyncStep::kChooseNetworkUndo:
      MemberSyncChooseNetworkUndo(this);
      break;
    case MemberSyncStep::kUndoNetworkOp:
      MemberSyncUndoNetworkOp(this);
      break;
    case MemberSyncStep::kWaitNetworkUndone:
      MemberSyncWaitNetworkUndone(this);
      break;
    case MemberSyncStep::kStartUndoTask:
      MemberSyncStartUndoTask(this);
      break;
    case MemberSyncStep::kWaitUndoTask:
      MemberSyncWaitUndoTask(this);
      break;
    case MemberSyncStep::kSendClosingCode:
      MemberSyncSendClosingCode(this);
      break;
    case MemberSyncStep::kChooseClosingExchange:
      MemberSyncChooseClosingExchange(this);
      break;
    case MemberSyncStep::kSendClosingMessage:
      MemberSyncSendClosingMessage(this);
      break;
    case MemberSyncStep::kFinish:
      return MemberSyncFinish(this);
    case MemberSyncStep::kUndone:
      syncStep = MemberSyncStep::kClosing;
      break;
    case MemberSyncStep::kClosing:
      // Gives the closing its own time: after a failure by timeout the old reading would make
      // MemberSyncSendClosingCode give up before its first send.
      TimerStart(&stepTimer);
      syncStep = MemberSyncStep::kSendClosingCode;
      break;
    case MemberSyncStep::kClosingPeerFlags:
      // A missing session peer manager does not hold up the closing; the step changes either way.
      if (SessionPeerManager* peers = GetSessionPeerManager()) SessionPeersSetPeerFlags(peers, 1);
      syncStep = MemberSyncStep::kChooseClosingExchange;
      break;
    default:
      break;
  }
  return 0;
}

// taskHandle holds whichever task was started last, the start task or the undo task.
uint32_t MemberSyncRequest::RequestCancelHook(uint32_t) { return CancelNetworkThenTask(this, &taskHandle); }

uint32_t MemberSyncRequest::FilterFinalStatus(uint32_t status) { return MemberSyncMapStatus(this, status); }

// MemberSyncMapStatus reads the aborted flag later, when it decides how a cancelled request is
// reported.
uint32_t MemberSyncRequest::RequestFire(uint32_t reason) { return AbortViaVirtual(this, &aborted, reason); }

uint32_t MemberSyncRequest::OnPeerError(uint32_t key, uint32_t code) {
  return CancelOnMemberFailure(this, key, code);
}

// Narrows the internal statuses to those the request reports. What KeepsSessionStatus accepts and
// the four codes listed first pass unchanged; a code not named here ends as
// kRequestGenericFailure, so a new status that callers must be able to tell apart needs a case of
// its own.
uint32_t MemberSyncMapStatus(const MemberSyncRequest* request, uint32_t code) {
  if (KeepsSessionStatus(code)) return code;
  switch (code) {
    case 0x20000001:
    case 0x20000002:
    case 0x2000000C:
    case 0x40000008:
      return code;
    case 0x100003:
      return kRequestStatusTimedOut;
    case 0x10000006:
    case 0x10000009:
      // With aborted set, the timeout status goes into the mapping in place of the code; otherwise
      // 0x10000006 or 0x10000009 goes in as it is.
      return StatusForCancelReason(request, request->aborted != 0 ? kRequestStatusTimedOut : code);
    default:
      return kRequestGenericFailure;
  }
}

// Clears the previous attempt, works out how many members are needed, raises this machine's
// sequence number and sends it to the session. If the send is refused the step stays, and the next
// update repeats all of this with a new number.
void MemberSyncAnnounce(MemberSyncRequest* request) {
  const SessionInfoBuffer* buffer = MemberSyncArgument(request);
  if (buffer == nullptr) return CompleteRequest(request, kRequestStatusUnusable, 0);
  if (request->cancelRequested) return SyncFail(request, kRequestStatusCancelled, MemberSyncStep::kClosing);
  if (SyncTimedOut(request)) return SyncFail(request, kRequestStatusTimedOut, MemberSyncStep::kClosing);
  SessionPeerManager* peers = GetSessionPeerManager();
  if (peers == nullptr) return CompleteRequest(request, kMemberSyncNoSession, 0);
  if (OperationRegistry* registry = GetOperationRegistry()) {
    for (uint32_t kind : kSyncWaitKinds) {
      // Pending entries of either kind put the announcement off without an error. The timer from
      // RequestStart keeps running, so the wait ends at the time limit.
      if (OperationRegistryHasEntry(registry, kind)) return;
    }
  }
  UserManager* users = GetUserManager();
  if (users == nullptr) return SyncFail(request, kRequestManagerGone, MemberSyncStep::kClosing);
  request->maskMismatch = 0;
  MemberSyncReset(request);
  request->requiredMemberCount = MemberSyncRequiredCount(buffer);
  // In an exchange the user entries are kept and just flags 2 and 3 are cleared. The required
  // count then comes from the joined entries: with three joined it is 3, whatever the argument
  // says.
  if (MemberSyncExchangeFlagA(buffer) != 0 || MemberSyncExchangeFlagB(buffer) != 0) {
    for (uint32_t key = 0; key < kMemberSyncKeys; ++key) {
      SetUserEntryFlag(users, key, 2, 0);
      SetUserEntryFlag(users, key, 3, 0);
    }
    request->requiredMemberCount = CountJoinedUserEntries(users);
    if (request->requiredMemberCount < 2) {
      // An exchange needs at least two joined members; the retry budget is set to 0 because the
      // run is given up for good.
      OptionalWordSet(&request->retriesLeft, 0);
      return SyncFail(request, kRequestManagerGone, MemberSyncStep::kClosing);
    }
  } else {
    // Without an exchange the entries start blank, so nothing from an earlier set of members is
    // carried over.
    for (UserEntry& entry : users->entries) entry = UserEntry{};
  }
  const uint32_t own = GetPeerKeysLocalKey();
  // The own key indexes the per-key values below, so one outside the range ends the run before it
  // is used.
  if (own >= kMemberSyncKeys) return SyncFail(request, kRequestStatusCancelled, MemberSyncStep::kClosing);
  SetUserByteValue(users, own, GetUserByteValue(users, own) + 1);  // 7 bits, wrapping
  // The number is read back instead of computed, so that a wrapped value matches what peers
  // return: 127 + 1 is stored as 0, and localSequence must be 0 and not 128.
  request->localSequence = GetUserByteValue(users, own);
  const uint8_t sequence = uint8_t(request->localSequence);
  if (SendTagged(peers, kSyncSequenceMessage,
                 [&](TaggedBuffer* body) { return TaggedBufferWriteByte(body, sequence) != 0; })) {
    TimerStart(&request->stepTimer);
    request->syncStep = MemberSyncStep::kElectLeader;
  }
}

// Waits for enough acknowledgements and then takes the lowest acknowledged key as leader. No vote
// is needed, since members holding the same set of keys reach the same answer; the masks sent next
// check that the sets are indeed the same.
void MemberSyncElectLeader(MemberSyncRequest* request) {
  if (request->cancelRequested) return SyncFail(request, kRequestStatusCancelled, MemberSyncStep::kClosing);
  if (SyncTimedOut(request)) return SyncFail(request, kRequestStatusTimedOut, MemberSyncStep::kClosing);
  if (GetSessionPeerManager() == nullptr) return CompleteRequest(request, kMemberSyncNoSession, 0);
  // Sent before the count is checked, because the peers wait for this machine's acknowledgements
  // just as it waits for theirs.
  SendSyncAnnouncements(request);
  if (CountActiveSyncKeys(request) < request->requiredMemberCount) return;
  if (UserManager* users = GetUserManager()) {
    // Emptied again so that the pairs counted by MemberSyncStartSessionTask are those gathered
    // from this point on.
    PtrVectorFree(&users->peerValues);
    PtrVectorFree(&users->activePeers);
  }
  for (MemberReply& reply : request->memberReplies) reply = MemberReply{};
  const TransportBridge* bridge = GetTransportBridge();
  for (uint32_t key = 0; key < kMemberSyncKeys; ++key) {
    // Queues a mask for each key that has a peer record; SendSyncAnnouncements delivers them
    // during the next steps.
    if (FindPeerKeysRecordThunk(bridge, key)) PtrVectorPushBack(&request->pendingMaskKeys, &key);
  }
  // With keys 3, 1 and 6 acknowledged the leader is 1. An empty list leaves kSyncNoLeader.
  uint32_t leader = kSyncNoLeader;
  for (uint32_t i = 0; i < request->ackedKeys.count; ++i) {
    if (request->ackedKeys.data[i] < leader) leader = request->ackedKeys.data[i];
  }
  TimerStart(&request->stepTimer);
  // The leader first collects the masks; the other members go straight to waiting for its go.
  if (leader == GetPeerKeysLocalKey()) {
    request->isLeader = 1;
    request->syncStep = MemberSyncStep::kCollectMasks;
    return;
  }
  request->syncStep = MemberSyncStep::kGoAndMode;
}

// Runs on the leader alone. OnServiceMessage gathers the masks, and when as many equal ones are in
// as members are required, the go is sent to the session.
void MemberSyncCollectMasks(MemberSyncRequest* request) {
  if (request->cancelRequested) return SyncFail(request, kRequestStatusCancelled, MemberSyncStep::kClosing);
  // Differing masks mean the members do not agree on who is present; this is reported with the
  // same status as a timeout.
  if (SyncTimedOut(request) || request->maskMismatch)
    return SyncFail(request, kRequestStatusTimedOut, MemberSyncStep::kClosing);
  SessionPeerManager* peers = GetSessionPeerManager();
  if (peers == nullptr) return CompleteRequest(request, kMemberSyncNoSession, 0);
  SendSyncAnnouncements(request);
  if (request->reportedMasks.count < request->requiredMemberCount) return;
  // The content of the byte does not matter, as the receiver reacts to the message kind.
  const uint8_t go = 0;
  if (SessionPeersSendA(peers, kSyncGoMessage, &go, 1, 1, 1, 0)) {
    TimerStart(&request->stepTimer);
    // The leader also passes through kGoAndMode and waits there for goReceived like the other
    // members.
    request->syncStep = MemberSyncStep::kGoAndMode;
  }
}

// Leader and other members meet here. Until the go arrives the step keeps sending acknowledgements
// and masks, because the leader cannot give the go before it has enough masks.
void MemberSyncGoAndMode(MemberSyncRequest* request) {
  if (request->cancelRequested) return SyncFail(request, kRequestStatusCancelled, MemberSyncStep::kClosing);
  SessionPeerManager* peers = GetSessionPeerManager();
  if (peers == nullptr) return CompleteRequest(request, kMemberSyncNoSession, 0);
  if (SyncTimedOut(request) || request->maskMismatch)
    return SyncFail(request, kRequestStatusTimedOut, MemberSyncStep::kClosing);
  SendSyncAnnouncements(request);
  if (request->goReceived == 0) return;
  const SessionInfoBuffer* buffer = MemberSyncArgument(request);
  // The first mode word is looked at first: 1 when it is set, 2 when just the second is, 0 with
  // neither or without an argument.
  const uint32_t mode = buffer == nullptr              ? 0
                        : MemberSyncModeA(buffer) != 0 ? 1
                        : MemberSyncModeB(buffer) != 0 ? 2
                                                       : 0;
  if (SendTagged(peers, kSyncModeMessage,
                 [&](TaggedBuffer* body) { return TaggedBufferWriteUInt(body, mode) != 0; })) {
    TimerStart(&request->stepTimer);
    request->syncStep = MemberSyncStep::kStartSessionTask;
  }
}

// Passes a row of gates before the session may go on. Hard conditions such as a cancel, a timeout
// or a changed membership fail the run and lead to the undo; conditions that peers can still
// fulfil simply return and are tested again on the next update.
void MemberSyncConfirmMembers(MemberSyncRequest* request) {
  if (request->cancelRequested)
    return SyncFail(request, kRequestStatusCancelled, MemberSyncStep::kStartUndoTask);
  SessionPeerManager* peers = GetSessionPeerManager();
  if (peers == nullptr) return SyncFail(request, kRequestManagerGone, MemberSyncStep::kStartUndoTask);
  if (SyncTimedOut(request)) return SyncFail(request, kRequestStatusTimedOut, MemberSyncStep::kStartUndoTask);
  if (request->expectedMemberCount != MembershipForward() || SessionPeersFaultWord(peers) != 0)
    return SyncFail(request, 0x20000001, MemberSyncStep::kStartUndoTask);
  const TransportBridge* bridge = GetTransportBridge();
  // A peer counts as confirmed when it has a record and its flag is 2. With four recorded peers
  // and flags 2, 2, 1, 2 the count is 3, which is enough for a required count of 3.
  uint32_t confirmed = 0;
  for (uint32_t key = 0; key < peers->peerCount; ++key) {
    if (FindPeerKeysRecordThunk(bridge, key) && SessionPeersGetPeerFlag(peers, key) == 2) ++confirmed;
  }
  if (confirmed < request->requiredMemberCount) return;
  if (SessionPeersReadiness(peers) == 0) return;
  const UserManager* users = GetUserManager();
  if (users == nullptr) return SyncFail(request, kRequestManagerGone, MemberSyncStep::kStartUndoTask);
  const WordArray& keys = users->activePeers;
  if (keys.count < request->requiredMemberCount) return;
  // Reached with an empty list when the required count is 0, since otherwise the line above has
  // already returned.
  if (keys.count == 0) return SyncFail(request, kRequestManagerGone, MemberSyncStep::kStartUndoTask);
  uint32_t inPlay = 0;
  for (uint32_t i = 0; i < keys.count; ++i) {
    // The bound is tested first, as the key comes from a list and indexes the entries array.
    if (keys.data[i] < kUserPeerCount && users->entries[keys.data[i]].state == kUserEntryInPlay) ++inPlay;
  }
  // Being listed is not enough: at least two of the active peers must be in play.
  if (inPlay < 2) return SyncFail(request, kRequestManagerGone, MemberSyncStep::kStartUndoTask);
  const SessionInfoBuffer* buffer = MemberSyncArgument(request);
  // A set mode word leads to the network operation, which needs two members; with fewer the run
  // goes directly to its end.
  if (buffer != nullptr && (MemberSyncModeA(buffer) != 0 || MemberSyncModeB(buffer) != 0)) {
    if (!SessionPeersPrepareMemberTable(peers))
      return SyncFail(request, 0x20000001, MemberSyncStep::kStartUndoTask);
    request->syncStep = MembershipForward() >= 2 && request->requiredMemberCount >= 2
                            ? MemberSyncStep::kStartNetworkOp
                            : MemberSyncStep::kFinish;
    return;
  }
  // Without a mode there is no network operation, so the ready exchange starts at once with a
  // fresh timer, as MemberSyncStartReadyTimer would set it up.
  ClearTriple(&request->stepTimer);
  TimerStart(&request->stepTimer);
  request->syncStep = MemberSyncStep::kSendReady;
}

// Last step of a successful run: stores the number of active peers in play in the user manager.
// With active keys 0, 1 and 4, where 4 is not in play, memberCountWord becomes 2. Flag bit 6 is
// set when there is an argument without an exchange flag; a missing user manager skips the
// recording but not the finish.
void MemberSyncRecordMembers(MemberSyncRequest* request) {
  UserManager* users = GetUserManager();
  const SessionInfoBuffer* buffer = MemberSyncArgument(request);
  if (users != nullptr) {
    if (buffer != nullptr && MemberSyncExchangeFlagA(buffer) == 0 && MemberSyncExchangeFlagB(buffer) == 0)
      SetUserFlagBit(users, 6, 1);
    uint32_t inPlay = 0;
    for (uint32_t i = 0; i < users->activePeers.count; ++i) {
      const uint32_t key = users->activePeers.data[i];
      if (key < kUserPeerCount && users->entries[key].state == kUserEntryInPlay) ++inPlay;
    }
    users->memberCountWord = inPlay;
  }
  request->syncStep = MemberSyncStep::kFinish;
}

// Stores messages whatever the current step is, so one that arrives early is found when its step
// is reached. The result is 0 for kinds it does not know and for bodies it cannot use.
uint32_t MemberSyncRequest::OnServiceMessage(uint32_t sender, uint32_t type, const uint8_t* data,
                                             uint32_t length) {
  switch (type) {
    case kSyncReadyMessage:
      // A reply names a member key; a body shorter than its word or a key
      // beyond the members' cannot be stored and is left alone.
      if (sender >= kMemberSyncKeys || data == nullptr || length < 4) return 0;
      // A later reply of the same member overwrites the earlier one. The body is one big-endian
      // word, so the bytes 00 00 00 01 are stored as 1.
      memberReplies[sender] = MemberReply{1, LoadBE32(data)};
      return 1;
    case kSyncAckMessage:
      return MemberSyncOnAck(this, sender, data, length);
    case kSyncMaskMessage:
      return MemberSyncOnKeyMask(this, sender, data, length);
    case kSyncGoMessage:
      // Stays set until the next MemberSyncReset, so a go that comes while this machine is still
      // electing is not lost.
      goReceived = 1;
      return 1;
    default:
      return 0;
  }
}

// Takes an acknowledgement of the current announcement. After the sequence has moved from 5 to 6,
// a late answer carrying 5 is read and dropped but still returns 1; 0 is for a body that cannot be
// read.
uint32_t MemberSyncOnAck(MemberSyncRequest* request, uint32_t key, const uint8_t* data, uint32_t length) {
  TaggedBuffer body(2);
  if (data == nullptr || !TaggedBufferAssign(&body, data, length)) return 0;
  uint8_t sequence = 0;
  if (!TaggedBufferReadByte(&body, &sequence)) return 0;
  if (sequence == request->localSequence && key < kMemberSyncKeys)
    PtrVectorPushBack(&request->ackedKeys, &key);
  return 1;
}

// Compares the key masks the members report. The first one becomes the reference and equal ones
// are added, so the list length is the number of agreeing members; with 0x07, 0x07 and then 0x03
// the list stays at two and maskMismatch is set, which fails the waiting step.
uint32_t MemberSyncOnKeyMask(MemberSyncRequest* request, uint32_t, const uint8_t* data, uint32_t length) {
  TaggedBuffer body(2);
  if (data == nullptr || !TaggedBufferAssign(&body, data, length)) return 0;
  uint8_t sequence = 0;
  uint32_t mask = 0;
  if (!TaggedBufferReadByte(&body, &sequence) || !TaggedBufferReadUInt(&body, &mask)) return 0;
  // A mask meant for an earlier announcement is ignored, so it can neither count nor cause a
  // mismatch.
  if (sequence != request->localSequence) return 0;
  WordArray& masks = request->reportedMasks;
  if (masks.count == 0 || masks.data[0] == mask) {
    PtrVectorPushBack(&masks, &mask);
  } else {
    request->maskMismatch = 1;
  }
  return 0;
}

// The base class resets its own fields first; this part then covers what the derived record adds.
void SessionStartParams::Reset() {
  SessionStartMessage::Reset();
  userIndex = 255;
  sessionId.Clear();
  sessionKey.Clear();
  serviceWord = spareWord = ownKey = 0;
}

// Copies field by field, so a field added to the record must be added here too, or Clone would
// leave it at its constructed value.
void SessionStartParamsAssign(SessionStartParams* record, const SessionStartParams* other) {
  record->userIndex = other->userIndex;
  record->sessionId = other->sessionId;
  record->sessionKey = other->sessionKey;
  record->preStartValue = other->preStartValue;
  record->serviceWord = other->serviceWord;
  record->spareWord = other->spareWord;
  record->ownKey = other->ownKey;
  record->expectedMembers = other->expectedMembers;
  record->memberFlags = other->memberFlags;
  record->waitForMembers = other->waitForMembers;
  record->typeCode = other->typeCode;
}

// Builds the copy in place in storage from OnlineAlloc and returns null when there is none. The
// allocation tag is put back to 0 right after the call, so later allocations do not run under this
// record's tag.
TaskMessage* SessionStartParams::Clone() const {
  SetOnlineAllocTag(kTaskRecordAllocTag);
  void* place = OnlineAlloc(sizeof(SessionStartParams));
  SetOnlineAllocTag(0);
  if (place == nullptr) return nullptr;
  auto* copy = new (place) SessionStartParams;
  SessionStartParamsAssign(copy, this);
  return copy;
}

namespace {

// For failures that another attempt would not mend: the retry budget goes to 0 before the status
// is set. It leads to kClosing, since its callers fail before the start task was launched and have
// nothing to undo.
void SyncHardFail(MemberSyncRequest* request, uint32_t status) {
  OptionalWordSet(&request->retriesLeft, 0);
  SyncFail(request, status, MemberSyncStep::kClosing);
}

// Clears the timer before starting it, so the time measured for the previous step is not carried
// into the next.
void SyncRestartTimer(MemberSyncRequest* request) {
  ClearTriple(&request->stepTimer);
  TimerStart(&request->stepTimer);
}

// The second mode word is looked at first, so 2 is the answer when both are set; a missing
// argument counts as no mode.
uint32_t SyncMode(const SessionInfoBuffer* buffer) {
  if (buffer == nullptr) return 0;
  if (MemberSyncModeB(buffer) != 0) return 2;
  return MemberSyncModeA(buffer) != 0 ? 1 : 0;
}

bool SyncExchange(const SessionInfoBuffer* buffer) {
  return buffer != nullptr && (MemberSyncExchangeFlagA(buffer) != 0 || MemberSyncExchangeFlagB(buffer) != 0);
}

// The confirmed member count and the session's fault word as they stood at
// the start; false after failing with 0x20000001.
bool SyncMembersUnchanged(MemberSyncRequest* request, const SessionPeerManager* peers) {
  if (request->expectedMemberCount == MembershipForward() && SessionPeersFaultWord(peers) == 0) return true;
  // The step has already moved when this returns false, so a caller must return at once without
  // setting another one.
  SyncFail(request, 0x20000001, MemberSyncStep::kStartUndoTask);
  return false;
}

// Waits for a task and takes its plain reply: 1 when it came, 0 while the
// task runs, -1 after completing with the task's mapped status.
int32_t SyncTaskOutcome(MemberSyncRequest* request, uint32_t kind) {
  // On -1 the status is set but syncStep is untouched; the caller has to choose the next step or
  // it would stay waiting for a finished task.
  SessionServices* service = request->taskService;
  if (service->IsTaskRunning(&request->taskHandle)) return 0;
  PlainTaskMessage reply(kind);
  if (service->FetchTaskReply(&request->taskHandle, &reply)) return 1;
  CompleteWithTaskResult(request, &request->taskHandle);
  return -1;
}

// The user manager's {member key, kind} pairs of a kind.
uint32_t CountPairsOfKind(const UserManager* users, uint32_t kind) {
  // For the pairs {0, 1}, {1, 1} and {4, 2}, kind 1 gives 2 and kind 2 gives 1.
  uint32_t n = 0;
  for (uint32_t i = 0; i < users->peerValues.count; ++i) n += users->peerValues.data[i].value == kind ? 1 : 0;
  return n;
}

}  // namespace

// Waits until the peers' pairs are in, checks their numbers and launches the start task with a
// record built from the argument. In two cases the task is passed over and the run continues at
// kSendConfirmCode.
void MemberSyncStartSessionTask(MemberSyncRequest* request) {
  if (request->cancelRequested) return SyncFail(request, kRequestStatusCancelled, MemberSyncStep::kClosing);
  UserManager* users = GetUserManager();
  if (users == nullptr) return SyncFail(request, kRequestManagerGone, MemberSyncStep::kClosing);
  const uint32_t pairs = GetUserPairCount(users);
  if (SyncTimedOut(request)) return SyncFail(request, kRequestStatusTimedOut, MemberSyncStep::kClosing);
  SessionPeerManager* peers = GetSessionPeerManager();
  if (peers == nullptr) return SyncFail(request, kRequestManagerGone, MemberSyncStep::kClosing);
  const SessionInfoBuffer* buffer = MemberSyncArgument(request);
  if (buffer == nullptr) return SyncFail(request, kRequestStatusUnusable, MemberSyncStep::kClosing);
  // Outside an exchange there must be a pair for each current session member; in an exchange the
  // required count taken from the joined entries is the bar. Fewer than two members ends the run
  // without a retry, while missing pairs just mean waiting.
  if (!SyncExchange(buffer)) {
    if (MembershipForward() < 2) return SyncHardFail(request, kRequestStatusTimedOut);
    if (pairs < MembershipForward()) return;
  } else {
    if (request->requiredMemberCount < 2) return SyncHardFail(request, kRequestManagerGone);
    if (pairs < request->requiredMemberCount) return;
  }
  const uint32_t players = CountPairsOfKind(users, 1);
  const uint32_t others = CountPairsOfKind(users, 2);
  // The step timer is stopped because the task receives the time limit itself and the waiting step
  // does not test the timer.
  TimerStop(&request->stepTimer);
  ClearTriple(&request->stepTimer);
  if (players > kSyncMostPlayers || players + others > kSyncMostMembers)
    return SyncHardFail(request, kRequestManagerGone);
  SessionStartParams record;
  record.userIndex = buffer->userIndex;
  record.sessionId = buffer->session.sessionId;
  record.sessionKey = buffer->session.sessionKey;
  record.preStartValue = OnlineGetQwordA(&buffer->session);
  record.serviceWord = peers->latencyAggregate;
  record.ownKey = GetPeerKeysLocalKey();
  record.expectedMembers = request->requiredMemberCount;
  if (MemberSyncExchangeFlagA(buffer) != 0) {
    // The service's own check decides whether the exchange goes on without
    // the start task.
    if (request->taskService->readyWord == 0)
      return SyncFail(request, kRequestManagerGone, MemberSyncStep::kClosing);
    TimerStart(&request->stepTimer);
    request->syncStep = MemberSyncStep::kSendConfirmCode;
    return;
  }
  // The bit says that an earlier run's start task succeeded and was not undone since, so it is not
  // started a second time.
  if (TestUserFlagBit(users, kSyncFlagStartTask)) {
    TimerStart(&request->stepTimer);
    request->syncStep = MemberSyncStep::kSendConfirmCode;
    return;
  }
  request->taskHandle =
      request->taskService->StartTask(kMemberSyncStartTask, &record, GetRequestTimeLimit(request));
  if (!TaskHandleIsSet(request->taskHandle))
    return SyncFail(request, kRequestStatusNoStorage, MemberSyncStep::kClosing);  // nothing would end it
  request->syncStep = MemberSyncStep::kWaitSessionTask;
}

// Waits without a cancel or time test of its own. A failed start goes to kClosing and not to the
// undo, as the bit that calls for an undo was not set.
void MemberSyncWaitSessionTask(MemberSyncRequest* request) {
  const int32_t outcome = SyncTaskOutcome(request, kMemberSyncStartTask);
  if (outcome == 0) return;
  if (outcome < 0) {
    request->syncStep = MemberSyncStep::kClosing;
    return;
  }
  // From here on the undo knows there is a started session to take back; MemberSyncWaitUndoTask
  // clears the bit again.
  if (UserManager* users = GetUserManager()) SetUserFlagBit(users, kSyncFlagStartTask, 1);
  TimerStart(&request->stepTimer);
  request->syncStep = MemberSyncStep::kSendConfirmCode;
}

// Sends the confirm code, trying again on each update until the send is accepted or the time is
// up. Failures from this step on go to kStartUndoTask because the start task may have taken
// effect.
void MemberSyncSendConfirmCode(MemberSyncRequest* request) {
  if (request->cancelRequested)
    return SyncFail(request, kRequestStatusCancelled, MemberSyncStep::kStartUndoTask);
  SessionPeerManager* peers = GetSessionPeerManager();
  if (peers == nullptr) return SyncFail(request, kRequestManagerGone, MemberSyncStep::kStartUndoTask);
  if (SyncTimedOut(request)) return SyncFail(request, kRequestStatusTimedOut, MemberSyncStep::kStartUndoTask);
  if (!SyncMembersUnchanged(request, peers)) return;
  if (SessionPeersSendLatencyReport(peers, kSyncConfirmCode))
    request->syncStep = MemberSyncStep::kStartConfirmTimer;
}

void MemberSyncStartConfirmTimer(MemberSyncRequest* request) {
  if (request->cancelRequested)
    return SyncFail(request, kRequestStatusCancelled, MemberSyncStep::kStartUndoTask);
  // Restarted so that time spent getting the confirm code out is not charged to the next step.
  TimerStart(&request->stepTimer);
  request->syncStep = MemberSyncStep::kSendMemberCounts;
}

// The leader first broadcasts the argument's data block, then leader and other members alike send
// the mode and the required count.
void MemberSyncSendMemberCounts(MemberSyncRequest* request) {
  if (request->cancelRequested)
    return SyncFail(request, kRequestStatusCancelled, MemberSyncStep::kStartUndoTask);
  SessionPeerManager* peers = GetSessionPeerManager();
  if (peers == nullptr) return SyncFail(request, kRequestManagerGone, MemberSyncStep::kStartUndoTask);
  if (SyncTimedOut(request)) return SyncFail(request, kRequestStatusTimedOut, MemberSyncStep::kStartUndoTask);
  if (!SyncMembersUnchanged(request, peers)) return;
  const SessionInfoBuffer* buffer = MemberSyncArgument(request);
  if (buffer == nullptr) return SyncFail(request, kRequestStatusUnusable, MemberSyncStep::kStartUndoTask);
  // A refused broadcast returns before the counts are sent, which keeps the order. If the
  // broadcast works but the counts are refused, the next update broadcasts the block again. An
  // empty block is passed as null with length 0.
  if (request->isLeader != 0 &&
      !BroadcastHostSettings(peers, MemberSyncBlobId(buffer),
                             buffer->dataLength != 0 ? buffer->data : nullptr, buffer->dataLength))
    return;
  const uint32_t mode = SyncMode(buffer);
  const uint32_t required = request->requiredMemberCount;
  if (SendTagged(peers, kSyncMemberMessage, [&](TaggedBuffer* body) {
        return TaggedBufferWriteUInt(body, mode) != 0 && TaggedBufferWriteUInt(body, required) != 0;
      })) {
    TimerStart(&request->stepTimer);
    request->syncStep = MemberSyncStep::kConfirmMembers;
  }
}

// Starts the network operation unless the flag bit shows that it was done before. That test comes
// ahead of the cancel test, so in this case a cancel is taken up by the next step.
void MemberSyncStartNetworkOp(MemberSyncRequest* request) {
  UserManager* users = GetUserManager();
  if (users != nullptr && TestUserFlagBit(users, kSyncFlagNetwork)) {
    request->syncStep = MemberSyncStep::kStartReadyTimer;
    return;
  }
  if (request->cancelRequested)
    return SyncFail(request, kRequestStatusCancelled, MemberSyncStep::kChooseNetworkUndo);
  if (GetSessionPeerManager() == nullptr)
    return SyncFail(request, kRequestManagerGone, MemberSyncStep::kChooseNetworkUndo);
  NetworkCoreManager* core = GetNetworkCoreManager();
  const SessionInfoBuffer* buffer = MemberSyncArgument(request);
  if (core == nullptr || buffer == nullptr)
    return SyncFail(request, kRequestManagerGone, MemberSyncStep::kChooseNetworkUndo);
  // An old failure reason has to go first, because MemberSyncWaitNetworkOp takes a reason it finds
  // as the result of this operation.
  ClearNetworkFailureReason(core);
  NetworkCoreSetNetSessionOperationParam(core, MemberSyncNetworkParam(buffer));
  // Non-zero means the operation did not start, so there is nothing to wait for.
  if (NetworkCoreForwardNetSessionD(core) != 0) {
    ClearNetworkFailureReason(core);
    return SyncFail(request, 0x20000001, MemberSyncStep::kChooseNetworkUndo);
  }
  request->syncStep = MemberSyncStep::kWaitNetworkOp;
}

void MemberSyncWaitNetworkOp(MemberSyncRequest* request) {
  NetworkCoreManager* core = GetNetworkCoreManager();
  UserManager* users = GetUserManager();
  if (core == nullptr || users == nullptr)
    return SyncFail(request, kRequestManagerGone, MemberSyncStep::kChooseNetworkUndo);
  // A cancel does not leave the step: the operation must come to rest first, and
  // MemberSyncStartReadyTimer then acts on the cancel. The value set to 1 here is the one that
  // receives the time limit in milliseconds after a success.
  if (request->cancelRequested) NetworkCoreSetNetSessionValueA(core, 1);
  if (IsNetworkBusy(core)) return;
  // Set before the outcome is looked at, so that MemberSyncChooseNetworkUndo also sends a failed
  // operation through the network undo.
  SetUserFlagBit(users, kSyncFlagNetwork, 1);
  if (HasNetworkFailureReason(core)) {
    // The value 1 is reported as missing storage and also ends retries; other failures get the
    // status used for a changed session.
    if (NetworkPlatformAccessor(core) == 1) {
      SyncFail(request, kRequestStatusNoStorage, MemberSyncStep::kChooseNetworkUndo);
      OptionalWordSet(&request->retriesLeft, 0);
    } else {
      SyncFail(request, 0x20000001, MemberSyncStep::kChooseNetworkUndo);
    }
    ClearNetworkFailureReason(core);
    return;
  }
  NetworkCoreSetNetSessionValueA(core, SessionTimeLimitMs(OnlineGetFloatA(users)));
  request->syncStep = MemberSyncStep::kStartReadyTimer;
}

void MemberSyncStartReadyTimer(MemberSyncRequest* request) {
  if (request->cancelRequested)
    return SyncFail(request, kRequestStatusCancelled, MemberSyncStep::kStartUndoTask);
  // The network operation may have taken long, so the ready exchange gets a full time limit of its
  // own.
  SyncRestartTimer(request);
  request->syncStep = MemberSyncStep::kSendReady;
}

// Queues this machine's ready word to the members; while the queue refuses it, the step repeats
// until the time is up.
void MemberSyncSendReady(MemberSyncRequest* request) {
  SessionPeerManager* peers = GetSessionPeerManager();
  if (peers == nullptr) return SyncFail(request, kRequestManagerGone, MemberSyncStep::kChooseNetworkUndo);
  if (request->cancelRequested)
    return SyncFail(request, kRequestStatusCancelled, MemberSyncStep::kStartUndoTask);
  if (SyncTimedOut(request)) return SyncFail(request, kRequestStatusTimedOut, MemberSyncStep::kStartUndoTask);
  request->readyPayload = 1;
  uint8_t body[4];
  // Big-endian, so 1 goes out as 00 00 00 01, matching the LoadBE32 in OnServiceMessage.
  StoreBE32(body, request->readyPayload);
  if (SessionPeersQueueServiceAll(peers, kSyncReadyMessage, body, 4, 1)) {
    SyncRestartTimer(request);
    request->syncStep = MemberSyncStep::kWaitReadyReplies;
  }
}

// Waits for the ready word of the members that matter: acknowledged, active, joined and with an
// entry state of 1. With keys 0, 1 and 3 acknowledged and 3 no longer active, replies from 0 and 1
// are enough. The first missing reply ends the check until the next update.
void MemberSyncWaitReadyReplies(MemberSyncRequest* request) {
  if (request->cancelRequested)
    return SyncFail(request, kRequestStatusCancelled, MemberSyncStep::kStartUndoTask);
  if (SyncTimedOut(request)) return SyncFail(request, kRequestStatusTimedOut, MemberSyncStep::kStartUndoTask);
  const UserManager* users = GetUserManager();
  if (users == nullptr) return SyncFail(request, kRequestManagerGone, MemberSyncStep::kStartUndoTask);
  for (uint32_t i = 0; i < request->ackedKeys.count; ++i) {
    const uint32_t key = request->ackedKeys.data[i];
    if (key >= kMemberSyncKeys || PtrVectorFind(&users->activePeers, key) < 0) continue;
    if (!IsUserEntryJoined(users, key) || users->entries[key].state != 1) continue;
    if (request->memberReplies[key].received == 0) return;
  }
  request->syncStep = MemberSyncStep::kRecordMembers;
}

// The network undo is worth doing when the run had a mode and the flag bit shows the operation was
// carried out; otherwise the undo goes directly to the start task.
void MemberSyncChooseNetworkUndo(MemberSyncRequest* request) {
  const SessionInfoBuffer* buffer = MemberSyncArgument(request);
  const UserManager* users = GetUserManager();
  if (SyncMode(buffer) == 0 || users == nullptr) {
    request->syncStep = MemberSyncStep::kStartUndoTask;
    return;
  }
  request->syncStep = TestUserFlagBit(users, kSyncFlagNetwork) ? MemberSyncStep::kUndoNetworkOp
                                                               : MemberSyncStep::kStartUndoTask;
}

void MemberSyncUndoNetworkOp(MemberSyncRequest* request) {
  NetworkCoreManager* core = GetNetworkCoreManager();
  // Without a core or with a sub-state of 0 there is nothing to take back, and the undo moves on.
  if (core == nullptr || NetworkPlatformSubState(core) == 0) {
    request->syncStep = MemberSyncStep::kStartUndoTask;
    return;
  }
  // A true result is handled as a failure here and leads directly to kFinish; otherwise the next
  // step waits for the network to come to rest.
  if (IsNetworkAndNetSessionReady(core)) {
    ClearNetworkFailureReason(core);
    return SyncFail(request, 0x20000001, MemberSyncStep::kFinish);
  }
  request->syncStep = MemberSyncStep::kWaitNetworkUndone;
}

// Holds the undo while the network is busy. A failure reason left by the undo is dropped, so it
// does not replace the run's status or show up in a later operation, and clearing the bit lets a
// later run start the operation again.
void MemberSyncWaitNetworkUndone(MemberSyncRequest* request) {
  NetworkCoreManager* core = GetNetworkCoreManager();
  if (core != nullptr) {
    if (IsNetworkBusy(core)) return;
    if (HasNetworkFailureReason(core)) ClearNetworkFailureReason(core);
  }
  if (UserManager* users = GetUserManager()) SetUserFlagBit(users, kSyncFlagNetwork, 0);
  request->syncStep = MemberSyncStep::kStartUndoTask;
}

// Takes back the start task if one succeeded. In an exchange the user entries and the start bit
// stay as they are, since the session existed before this run; otherwise the entries are blanked
// even when there is no task to undo.
void MemberSyncStartUndoTask(MemberSyncRequest* request) {
  if (SessionPeerManager* peers = GetSessionPeerManager()) SessionPeersRestartProbes(peers);
  const SessionInfoBuffer* buffer = MemberSyncArgument(request);
  UserManager* users = GetUserManager();
  if (buffer == nullptr || users == nullptr) {
    request->syncStep = MemberSyncStep::kUndone;
    return;
  }
  SessionEndParams record;
  SessionEndParamsFromBuffer(&record, buffer);
  record.localOnly = 1;
  if (!SyncExchange(buffer)) {
    for (UserEntry& entry : users->entries) entry = UserEntry{};
  } else {
    request->syncStep = MemberSyncStep::kUndone;
    return;
  }
  if (!TestUserFlagBit(users, kSyncFlagStartTask)) {
    request->syncStep = MemberSyncStep::kUndone;
    return;
  }
  request->taskHandle =
      request->taskService->StartTask(kMemberSyncUndoTask, &record, GetRequestTimeLimit(request));
  if (!TaskHandleIsSet(request->taskHandle)) {
    // Nothing would end a task that was not started: the closing goes on.
    CompleteRequest(request, kRequestStatusNoStorage, 0);
    request->syncStep = MemberSyncStep::kUndone;
    return;
  }
  request->syncStep = MemberSyncStep::kWaitUndoTask;
}

// The start bit is cleared on success alone; after a failed undo it stays set, and the run closes
// all the same.
void MemberSyncWaitUndoTask(MemberSyncRequest* request) {
  const int32_t outcome = SyncTaskOutcome(request, kMemberSyncUndoTask);
  if (outcome == 0) return;
  if (outcome < 0) {
    request->syncStep = MemberSyncStep::kClosing;
    return;
  }
  if (UserManager* users = GetUserManager()) SetUserFlagBit(users, kSyncFlagStartTask, 0);
  request->syncStep = MemberSyncStep::kUndone;
}

// A best effort, as the status is already set: a missing manager, a session that is not active or
// a timeout skips the code instead of failing again. A refused send is repeated until the time is
// up.
void MemberSyncSendClosingCode(MemberSyncRequest* request) {
  SessionPeerManager* peers = GetSessionPeerManager();
  if (peers == nullptr || SyncTimedOut(request) || peers->state != kSessionActive) {
    request->syncStep = MemberSyncStep::kClosingPeerFlags;
    return;
  }
  if (SessionPeersSendLatencyReport(peers, kSyncClosingCode))
    request->syncStep = MemberSyncStep::kClosingPeerFlags;
}

void MemberSyncChooseClosingExchange(MemberSyncRequest* request) {
  const SessionInfoBuffer* buffer = MemberSyncArgument(request);
  if (buffer != nullptr && MemberSyncClosingExchange(buffer) != 0) {
    // No further attempt follows once the closing message is due, and the timer starts afresh for
    // sending it.
    OptionalWordSet(&request->retriesLeft, 0);
    SyncRestartTimer(request);
    request->syncStep = MemberSyncStep::kSendClosingMessage;
    return;
  }
  request->syncStep = MemberSyncStep::kFinish;
}

// Tries to send until the message is accepted. An idle session, a timeout or a cancel ends the
// attempts, so a request whose cancel is still set finishes without this message.
void MemberSyncSendClosingMessage(MemberSyncRequest* request) {
  SessionPeerManager* peers = GetSessionPeerManager();
  if (peers == nullptr) return SyncFail(request, kRequestManagerGone, MemberSyncStep::kFinish);
  if (peers->state == kSessionIdle || request->cancelRequested || SyncTimedOut(request)) {
    request->syncStep = MemberSyncStep::kFinish;
    return;
  }
  const uint8_t body = 0;
  if (SessionPeersSendA(peers, kSyncClosingMessage, &body, 1, 1, 1, 0))
    request->syncStep = MemberSyncStep::kFinish;
}

uint32_t MemberSyncFinish(MemberSyncRequest*) {
  // No retry budget is ever given (every path sets it to 0 or leaves it
  // unset), so the request ends here with its status.
  return 1;
}
