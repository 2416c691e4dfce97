/*
 * Passes a session to a new host through a state machine that RequestUpdate drives one state per
 * call. On the new host the claim word is 1: it adopts its own session, registers it, sends the
 * description to the others and claims the host role. The other members wait until
 * OnServiceMessage has adopted that description, register it and skip the sending; both ways meet
 * again at kHandoverClaimStart. The states share the JoinParams argument, whose session is
 * rewritten by the adoption and by the register reply, one task handle, and one timer that is
 * restarted for each timed wait.
 */
#include "online/requests/session_handover_request.h"

#include "online/managers/event_dispatcher.h"
#include "online/managers/user_manager.h"
#include "online/online_data.h"
#include "online/requests/session_task_records.h"
#include "online/requests/title_task_records.h"
#include "online/root/online_log.h"
#include "online/service/operation_params.h"
#include "online/session/membership_manager.h"
#include "online/session/session_peer_manager.h"
#include "online/session_services.h"
#include "online/tagged_buffer.h"
#include "online/transport_bridge.h"
#include "online/variant.h"

namespace {

// Used for the ends that have no task result to report, so the value is 0. The state has to change
// as well, or RequestUpdate would run the old state again on a completed request.
void SessionHandoverEnd(SessionHandoverRequest* request, uint32_t status) {
  CompleteRequest(request, status, 0);
  request->state = kSessionHandoverFinished;
}

// The cancel check every own state runs first; true when it ended the
// request.
bool SessionHandoverCancelled(SessionHandoverRequest* request) {
  if (request->cancelRequested == 0) return false;
  SessionHandoverEnd(request, kRequestStatusCancelled);
  return true;
}

// Measures the current wait and not the whole request, because the state that leads to a timed
// wait restarts stateTimer. A time equal to the limit still passes.
bool SessionHandoverTimedOut(SessionHandoverRequest* request) {
  if (!(TimerElapsed(&request->stateTimer) > GetRequestTimeLimit(request))) return false;
  SessionHandoverEnd(request, kRequestStatusTimedOut);
  return true;
}

// The session peer manager while it runs and can send; else the request
// ends with the service-down code (also when the manager is gone).
SessionPeerManager* SessionHandoverRunningService(SessionHandoverRequest* request) {
  SessionPeerManager* peers = GetSessionPeerManager();
  if (peers != nullptr && peers->state == kSessionActive) return peers;
  SessionHandoverEnd(request, kRequestStatusServiceDown);
  return nullptr;
}

// Asks whether the transport bridge still has a record of the new host. Each caller ends the
// request as cancelled when it has none, since the hand-over has no target left.
uint32_t SessionHandoverPeerRecordExists(const JoinParams* record) {
  return FindPeerKeysRecordThunk(GetTransportBridge(), SessionHandoverPeerKey(record));
}

// Waits for the task: nothing while it runs; the state after the wait once
// its reply came; else the mapped result ends the request.
void SessionHandoverWaitForTask(SessionHandoverRequest* request, TaskMessage* reply,
                                SessionHandoverState next) {
  SessionServices* service = request->taskService;
  // cancelRequested is not looked at here: a cancelled request still waits for its task to end. If
  // a reply comes all the same, the next state that checks for a cancel ends the request.
  if (service->IsTaskRunning(&request->task)) return;
  if (service->FetchTaskReply(&request->task, reply)) {
    request->state = next;
    return;
  }
  const uint32_t code = service->GetTaskResultCode(&request->task);
  CompleteRequest(request, request->RequestMapReplyCode(code), service->GetTaskResultValue(&request->task));
  request->state = kSessionHandoverFinished;
}

// The new handle replaces the one of the task before, so this may run only after the earlier wait
// has seen its task end. The next state is set only for a task that started, which keeps a wait
// state from polling an unset handle.
void SessionHandoverStartTask(SessionHandoverRequest* request, uint32_t kind, const TaskMessage* message,
                              SessionHandoverState next) {
  request->task = request->taskService->StartTask(kind, message, GetRequestTimeLimit(request));
  if (!TaskHandleIsSet(request->task)) {
    // Nothing would ever end a task that was not started.
    SessionHandoverEnd(request, kRequestStatusNoStorage);
    return;
  }
  request->state = next;
}

// States 4 and 5's common checks; the manager when they pass.
SessionPeerManager* SessionHandoverSyncChecks(SessionHandoverRequest* request) {
  SessionPeerManager* peers = GetSessionPeerManager();
  // Cancel and time-out are written out here, without the helpers above, because the peer words
  // have to be cleared first. A word left nonzero would count as an acknowledgement in a later
  // sync.
  if (request->cancelRequested != 0) {
    if (peers != nullptr) SessionPeersClearPeerWords(peers);
    SessionHandoverEnd(request, kRequestStatusCancelled);
    return nullptr;
  }
  if (TimerElapsed(&request->stateTimer) > GetRequestTimeLimit(request)) {
    if (peers != nullptr) SessionPeersClearPeerWords(peers);
    SessionHandoverEnd(request, kRequestStatusTimedOut);
    return nullptr;
  }
  // A session peer manager that went away ends the wait as a session
  // that stopped running does, before its records are looked at.
  if (peers == nullptr) return SessionHandoverRunningService(request);
  if (!SessionHandoverPeerRecordExists(SessionHandoverArgument(request))) {
    SessionHandoverEnd(request, kRequestStatusCancelled);
    return nullptr;
  }
  // Has to come before the call below, which ends the request when the session is not active and
  // hands back no manager to clear.
  if (peers->state != kSessionActive) SessionPeersClearPeerWords(peers);
  return SessionHandoverRunningService(request);
}

}  // namespace

JoinParams* SessionHandoverArgument(RequestBase* request) {
  return RequestArgumentOf<JoinParams>(request, kJoinParamsType);
}

uint32_t SessionHandoverPeerKey(const JoinParams* record) { return record->peer; }
// Compares two fields of the record: peer 2 with localPeer 2 gives 1, peer 2 with localPeer 0
// gives 0. This word splits the new host's way from that of the other members in the claim check,
// register, after-register and claim states.
uint32_t SessionHandoverClaimWord(const JoinParams* record) {
  return record->peer == record->localPeer ? 1 : 0;
}
uint32_t SessionHandoverAnnounceWord(const JoinParams* record) { return record->word; }

// Works through a local copy because the source can be the record's own session, as in
// SessionHandoverCheckClaim, and because the record's fills must be read before the record is
// overwritten. With poolAFilled 3 in the record and 5 in the source, the result keeps 3.
void SessionHandoverAdoptSession(SessionHandoverRequest* request, const SessionInfo* source) {
  JoinParams* record = SessionHandoverArgument(request);
  SessionInfo adopted;
  SessionDescriptorAssign(&adopted, source);
  adopted.poolAFilled = record->session.poolAFilled;
  adopted.poolBFilled = record->session.poolBFilled;
  SessionDescriptorAssign(&record->session, &adopted);
  // Set last, as SessionHandoverWaitDescription takes it to mean that the record's session is
  // ready to use.
  request->sessionCopied = 1;
}

uint32_t SessionHandoverRequest::RequestStart() {
  if (cancelRequested) return RefuseStart(this, kRequestStatusCancelled);
  const JoinParams* record = SessionHandoverArgument(this);
  if (record == nullptr || GetSessionPeerManager() == nullptr || taskService == nullptr)
    return RefuseStart(this, kRequestStatusUnusable);
  const UserManager* users = GetUserManager();
  if (users == nullptr) return RefuseStart(this, kRequestManagerGone);
  // The base limit depends on sessionState, and the allowance is added on top in both cases. This
  // limit serves the timed waits and is also handed to each task.
  SetRequestTimeLimit(this, (users->sessionState == 1 ? OnlineGetFloatA(users) : users->floatB) +
                                kSessionHandoverTimeAllowance);
  // Without an announcement the request starts at state 4 and never passes kHandoverSyncStart, so
  // the timer for the sync has to be started here.
  state = SessionHandoverAnnounceWord(record) != 0 ? kHandoverAnnounce : kHandoverSyncSignal;
  TimerStart(&stateTimer);
  // While the hand-over runs, the new host's take-over counts on this
  // console although the old host has not gone.
  handoverKey = int32_t(SessionHandoverPeerKey(record));
  MembershipSetHandoverKey(GetMembershipManager(), handoverKey);
  return 1;
}

// Runs however the request ended, so the membership manager does not go on naming a host for a
// hand-over that is over. handoverKey is still -1 when RequestStart refused, and then nothing is
// touched. The comparison leaves alone a different key that was set in the meantime.
SessionHandoverRequest::~SessionHandoverRequest() {
  MembershipManager* membership = GetMembershipManager();
  if (handoverKey >= 0 && membership != nullptr && membership->handoverKey == handoverKey)
    MembershipSetHandoverKey(membership, -1);
}

uint32_t SessionHandoverRequest::RequestUpdate() {
  switch (state) {
    case kHandoverAnnounce:
      SessionHandoverAnnounce(this);
      break;
    case kHandoverAnnounceWait:
      SessionHandoverWaitAnnounce(this);
      break;
    case kHandoverSyncStart:
      // Only the announcement leads here. The restart keeps the time spent on that task from
      // counting against the sync.
      TimerStart(&stateTimer);
      state = kHandoverSyncSignal;
      break;
    case kHandoverSyncSignal:
      SessionHandoverSendSync(this);
      break;
    case kHandoverSyncAcks:
      SessionHandoverWaitSyncAcks(this);
      break;
    case kHandoverSyncDone:
      state = kHandoverLookup;
      break;
    case kHandoverLookup:
      SessionHandoverStartLookup(this);
      break;
    case kHandoverLookupWait:
      SessionHandoverWaitLookup(this);
      break;
    case kHandoverClaimCheck:
      SessionHandoverCheckClaim(this);
      break;
    case kHandoverDescriptionStart:
      SessionHandoverStartDescriptionWait(this);
      break;
    case kHandoverDescriptionWait:
      SessionHandoverWaitDescription(this);
      break;
    case kHandoverDescriptionTaken:
      state = kHandoverRegister;
      break;
    case kHandoverRegister:
      SessionHandoverRegister(this);
      break;
    case kHandoverRegisterWait:
      SessionHandoverWaitRegister(this);
      break;
    case kHandoverRegistered:
      SessionHandoverAfterRegister(this);
      break;
    case kHandoverSendStart:
      SessionHandoverStartSend(this);
      break;
    case kHandoverSend:
      SessionHandoverSendDescription(this);
      break;
    case kHandoverSent:
      // This state belongs to the new host's way; the other members get the same timer start in
      // SessionHandoverAfterRegister.
      TimerStart(&stateTimer);
      state = kHandoverClaimStart;
      break;
    case kHandoverClaimStart:
      SessionHandoverStartClaim(this);
      break;
    case kHandoverClaim:
      SessionHandoverClaim(this);
      break;
    case kHandoverNewHostWait:
      SessionHandoverWaitNewHost(this);
      break;
    case kSessionHandoverFinished:
      return 1;
    // A request that has not been started lands here and stays as it is.
    default:
      break;
  }
  return 0;
}

// Returns 1 when no task is running. Otherwise the task is only asked to stop: the handle is kept,
// so the wait state can still see the end of the task and take its result.
uint32_t SessionHandoverRequest::RequestCancelHook(uint32_t) {
  if (taskService == nullptr) return 0;
  if (!taskService->IsTaskRunning(&task)) return 1;
  // The states go on until the task has ended.
  const TaskSignalMessage stop(0);
  taskService->SendTaskMessage(&task, &stop);
  return 0;
}

uint32_t SessionHandoverRequest::FilterFinalStatus(uint32_t status) {
  return SessionHandoverMapStatus(status);
}

// Returns 1 only when the description was adopted. It may arrive before this member has reached
// kHandoverDescriptionWait; sessionCopied then keeps the news, and that wait passes on its first
// check.
uint32_t SessionHandoverRequest::OnServiceMessage(uint32_t sender, uint32_t type, const uint8_t* data,
                                                  uint32_t length) {
  if (type != kSessionHandoverDescriptionMessage) return 0;
  const JoinParams* record = SessionHandoverArgument(this);
  // Only the new member hands out the session's description; a forged one
  // from anyone else is left alone.
  if (record == nullptr || sender != SessionHandoverPeerKey(record) || state == kSessionHandoverFinished) {
    OnlineLog().debug("session hand-over: a description from member {} refused", sender);
    return 0;
  }
  TaggedBuffer buffer(1);
  SessionInfo received;
  // The order matters: the null test comes before the copy into the buffer, and the session is
  // read only from a buffer that was filled.
  if (data == nullptr || !TaggedBufferAssign(&buffer, data, length) ||
      !SessionDescriptorRead(&received, &buffer)) {
    // A description that cannot be read cannot be adopted, and the request
    // could not go on without it.
    SessionHandoverEnd(this, kSessionHandoverBadDescription);
    return 0;
  }
  SessionHandoverAdoptSession(this, &received);
  return 1;
}

void SessionHandoverAnnounce(SessionHandoverRequest* request) {
  if (SessionHandoverCancelled(request)) return;
  SessionPeerManager* peers = GetSessionPeerManager();
  if (peers == nullptr || SessionPeersReadiness(peers) == 0)
    return SessionHandoverEnd(request, kRequestManagerGone);
  const JoinParams* record = SessionHandoverArgument(request);
  NameAndId current, next;
  // The task names both members by id, so both records are needed. If either cannot be filled, the
  // request ends before a task is started.
  if (!SessionPeersFillRecord(peers, GetPeerKeysAnnouncedKey(), &current) ||
      !SessionPeersFillRecord(peers, SessionHandoverPeerKey(record), &next))
    return SessionHandoverEnd(request, kRequestStatusUnusable);
  PeerBroadcastMessage message;
  message.userByte = record->userIndex;
  message.localUser.value = current.id.value;
  message.peerUser.value = next.id.value;
  SessionHandoverStartTask(request, kSessionHandoverAnnounceTask, &message, kHandoverAnnounceWait);
}

void SessionHandoverWaitAnnounce(SessionHandoverRequest* request) {
  // The reply only shows that the task is done; nothing is read from it.
  EmptyTaskReply reply(kSessionHandoverAnnounceTask);
  SessionHandoverWaitForTask(request, &reply, kHandoverSyncStart);
}

void SessionHandoverSendSync(SessionHandoverRequest* request) {
  SessionPeerManager* peers = SessionHandoverSyncChecks(request);
  if (peers == nullptr) return;
  // A signal that could not be sent keeps the state, and the next update tries again until the
  // checks above time out. After a successful send, the timer restart gives the acknowledgements a
  // full limit of their own.
  if (SessionPeersSendSignal(peers)) {
    TimerStart(&request->stateTimer);
    request->state = kHandoverSyncAcks;
  }
}

void SessionHandoverWaitSyncAcks(SessionHandoverRequest* request) {
  SessionPeerManager* peers = SessionHandoverSyncChecks(request);
  if (peers == nullptr) return;
  // The own console's signal goes to the others only: its slot never
  // acknowledges and is not waited for.
  const uint32_t own = GetPeerKeysLocalKey();
  for (uint32_t i = 0; i < peers->peerCount; ++i) {
    if (i == own) continue;
    // A slot holds up the sync only while it has a peer record and its word is 0. With peerCount
    // 4, own slot 1 and no record for slot 3, only slots 0 and 2 are waited for. The records are
    // looked up anew on each update, so a member that leaves during the wait no longer blocks it.
    if (FindPeerKeysRecordThunk(GetTransportBridge(), i) && SessionPeersGetPeerWord(peers, i) == 0) return;
  }
  // Puts the words back to zero, so that the next sync does not start with this one's
  // acknowledgements.
  SessionPeersClearPeerWords(peers);
  request->state = kHandoverSyncDone;
}

void SessionHandoverStartLookup(SessionHandoverRequest* request) {
  if (SessionHandoverCancelled(request)) return;
  QosServiceLookupParams message;  // type code 47 for task kind 48
  message.userIndex = SessionHandoverArgument(request)->userIndex;
  SessionHandoverStartTask(request, kSessionHandoverLookupTask, &message, kHandoverLookupWait);
}

void SessionHandoverWaitLookup(SessionHandoverRequest* request) {
  // Built with the message's type code 47 and not with the task kind 48. The content is not used;
  // the reply only lets the request go on.
  PlainTaskMessage reply(kSessionHandoverLookupType);
  SessionHandoverWaitForTask(request, &reply, kHandoverClaimCheck);
}

void SessionHandoverCheckClaim(SessionHandoverRequest* request) {
  JoinParams* record = SessionHandoverArgument(request);
  if (SessionHandoverClaimWord(record) != 0) {
    // The new host already has the description. Source and target are the same session here, so
    // the call serves to set sessionCopied, and states 10 to 12 are skipped.
    SessionHandoverAdoptSession(request, &record->session);
    request->state = kHandoverRegister;
    return;
  }
  request->state = kHandoverDescriptionStart;
}

void SessionHandoverStartDescriptionWait(SessionHandoverRequest* request) {
  if (SessionHandoverCancelled(request)) return;
  TimerStart(&request->stateTimer);
  request->state = kHandoverDescriptionWait;
}

void SessionHandoverWaitDescription(SessionHandoverRequest* request) {
  if (SessionHandoverCancelled(request) || SessionHandoverTimedOut(request)) return;
  // Only the new host's description is accepted, so once its record is gone there is nothing left
  // to wait for, and the request ends without using up the time limit.
  if (!SessionHandoverPeerRecordExists(SessionHandoverArgument(request)))
    return SessionHandoverEnd(request, kRequestStatusCancelled);
  if (request->sessionCopied != 0) request->state = kHandoverDescriptionTaken;
}

void SessionHandoverRegister(SessionHandoverRequest* request) {
  if (SessionHandoverCancelled(request)) return;
  JoinParams* record = SessionHandoverArgument(request);
  SessionInfo& session = record->session;
  // Only the new host raises the event. It comes before the message is filled, so the registration
  // carries the session as it stands after the event, still with its address, id and key from
  // before the reply.
  if (SessionHandoverClaimWord(record) != 0) {
    if (OnlineEventDispatcher* dispatcher = GetOnlineEventDispatcher())
      dispatcher->RaiseSessionDescriptionEvent(&session);
  }
  const UserManager* users = GetUserManager();
  SessionHostChangeMessage message;
  message.byte = record->userIndex;
  message.word = SessionHandoverClaimWord(record);
  PeerAddressCopy(&message.address.address, &session.address.address);
  message.sessionId = session.sessionId;
  message.key = session.sessionKey;
  message.words[0] = OnlineGetFieldB(&session);
  message.words[1] = OnlineGetFieldC(&session);
  message.words[2] = users != nullptr && users->sessionState == 1 ? 1 : 0;
  // An empty block gives a null pointer and size 0, so element 0 is never asked of a block that
  // has none.
  message.extraBytes = record->data.size != 0 ? ByteBlockPtrAt(&record->data, 0) : nullptr;
  message.words[4] = record->data.size;
  const uint32_t fields = PropertyRecordFieldCount(&session);
  for (uint32_t i = 0; i < fields; ++i) {
    const Variant* value = PropertyRecordAt(&session, i);
    const VariantValue empty;
    // A field without a value is still set, with an empty value, and not left out. A field that
    // cannot be set ends the request before the task starts, so no partly filled description is
    // registered.
    if (!KeyedValueSetSet(&message, PropertyFieldWord(&session, i), PropertyFieldType(&session, i),
                          value != nullptr ? &value->value : &empty))
      return SessionHandoverEnd(request, kRequestStatusUnusable);
  }
  SessionHandoverStartTask(request, kSessionHandoverDescriptionTask, &message, kHandoverRegisterWait);
}

// Has its own wait in place of SessionHandoverWaitForTask because the reply must be read before
// the state moves on. The failure branch does the same as the shared one.
void SessionHandoverWaitRegister(SessionHandoverRequest* request) {
  SessionServices* service = request->taskService;
  if (service->IsTaskRunning(&request->task)) return;
  SessionHostChangeReply reply;
  if (!service->FetchTaskReply(&request->task, &reply)) {
    const uint32_t code = service->GetTaskResultCode(&request->task);
    CompleteRequest(request, request->RequestMapReplyCode(code), service->GetTaskResultValue(&request->task));
    request->state = kSessionHandoverFinished;
    return;
  }
  JoinParams* record = SessionHandoverArgument(request);
  SessionInfo& session = record->session;
  // The reply's address, id and key replace the old ones in the record. On the new host this must
  // come before the sending, which writes out this same session.
  PeerAddressCopy(&session.address.address, &reply.address.address);
  session.sessionId = reply.sessionId;
  session.sessionKey = reply.key;
  Variant text(1);
  // The argument's name is put back into the session as a property. Both the conversion to text
  // and the property set must succeed, or the request ends although the registration itself went
  // through.
  if (VariantSetText(&text, record->name.data) &&
      PropertyRecordSet(&session, kSessionHandoverTextProperty, &text.value)) {
    request->state = kHandoverRegistered;
    return;
  }
  SessionHandoverEnd(request, kSessionHandoverPropertyFailed);
}

void SessionHandoverAfterRegister(SessionHandoverRequest* request) {
  if (SessionHandoverClaimWord(SessionHandoverArgument(request)) != 0) {
    request->state = kHandoverSendStart;
    return;
  }
  // The other members have nothing to send and go from state 15 straight to 19.
  TimerStart(&request->stateTimer);
  request->state = kHandoverClaimStart;
}

void SessionHandoverStartSend(SessionHandoverRequest* request) {
  if (SessionHandoverCancelled(request)) return;
  TimerStart(&request->stateTimer);
  request->state = kHandoverSend;
}

void SessionHandoverSendDescription(SessionHandoverRequest* request) {
  if (SessionHandoverCancelled(request) || SessionHandoverTimedOut(request)) return;
  SessionPeerManager* peers = SessionHandoverRunningService(request);
  if (peers == nullptr) return;
  TaggedBuffer buffer(1);
  // Written from the record on each try, after the register reply has been stored, so the others
  // receive the new address, id and key.
  if (!SessionHandoverArgument(request)->session.Write(&buffer))
    return SessionHandoverEnd(request, kRequestGenericFailure);
  // When the message cannot be queued, the state stays and the next update tries again, until the
  // time limit ends the request.
  if (SessionPeersQueueServiceAll(peers, kSessionHandoverDescriptionMessage, buffer.data, buffer.size, 1))
    request->state = kHandoverSent;
}

void SessionHandoverStartClaim(SessionHandoverRequest* request) {
  if (SessionHandoverCancelled(request)) return;
  TimerStart(&request->stateTimer);
  request->state = kHandoverClaim;
}

void SessionHandoverClaim(SessionHandoverRequest* request) {
  if (SessionHandoverCancelled(request) || SessionHandoverTimedOut(request)) return;
  const JoinParams* record = SessionHandoverArgument(request);
  // Checked ahead of the peer record, so a missing manager ends the request with the service-down
  // code and not as cancelled.
  if (GetSessionPeerManager() == nullptr) {
    SessionHandoverRunningService(request);
    return;
  }
  if (!SessionHandoverPeerRecordExists(record)) return SessionHandoverEnd(request, kRequestStatusCancelled);
  SessionPeerManager* peers = SessionHandoverRunningService(request);
  if (peers == nullptr) return;
  // Only the new host calls SessionPeersBecomeHost; the other members pass through this state and
  // just wait for the result. A refused claim ends the request at once and is not tried again.
  if (SessionHandoverClaimWord(record) != 0 && !SessionPeersBecomeHost(peers))
    return SessionHandoverEnd(request, kSessionHandoverClaimRefused);
  TimerStart(&request->stateTimer);
  request->state = kHandoverNewHostWait;
}

// The new host and the other members wait alike. The hand-over is done when the announced key,
// which was the current member's at the announcement, has become the new member's.
void SessionHandoverWaitNewHost(SessionHandoverRequest* request) {
  if (SessionHandoverCancelled(request) || SessionHandoverTimedOut(request)) return;
  if (SessionHandoverRunningService(request) == nullptr) return;
  // The request ends with the status it holds.
  if (GetPeerKeysAnnouncedKey() == SessionHandoverPeerKey(SessionHandoverArgument(request)))
    request->state = kSessionHandoverFinished;
}

uint32_t SessionHandoverMapStatus(uint32_t status) {
  // The request's own end codes appear here too: 0x40000001, a refused claim, stands in the first
  // list, while 0x20000006, an unreadable description, is grouped with 0x40000008. A change to
  // those constants has to be matched in these lists.
  return MapListedStatus(status,
                         {0x20000007, 0x20000009, 0x40000001, 0x40000002, 0x40000003, 0x40000008, 0x40000009},
                         {{kRequestStatusTimedOut, {0x20000001, 0x40000006, 0x40000007}},
                          {0x40000008, {0x20000002, 0x20000003, 0x20000005, 0x20000006, 0x40000004}}});
}
