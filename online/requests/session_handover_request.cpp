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

void Kind13End(RequestKind13* request, uint32_t status) {
  CompleteRequest(request, status, 0);
  request->state = kKind13Finished;
}

// The cancel check every own state runs first; true when it ended the
// request.
bool Kind13Cancelled(RequestKind13* request) {
  if (request->cancelRequested == 0) return false;
  Kind13End(request, kRequestStatusCancelled);
  return true;
}

bool Kind13TimedOut(RequestKind13* request) {
  if (!(TimerElapsed(&request->stateTimer) > OnlineGetFloat28(request))) return false;
  Kind13End(request, kRequestStatusTimedOut);
  return true;
}

// The session peer manager while it runs and can send; else the request
// ends with the service-down code (also when the manager is gone).
SessionPeerManager* Kind13RunningService(RequestKind13* request) {
  SessionPeerManager* peers = GetSessionPeerManager();
  if (peers != nullptr && peers->state == kSessionActive) return peers;
  Kind13End(request, kRequestStatusServiceDown);
  return nullptr;
}

uint32_t Kind13PeerRecordExists(const JoinParams* record) {
  return FindPeerKeysRecordThunk(GetTransportBridge(), Kind13PeerKey(record));
}

// Waits for the task: nothing while it runs; the state after the wait once
// its reply came; else the mapped result ends the request.
void Kind13WaitForTask(RequestKind13* request, TaskMessage* reply, int32_t next) {
  SessionServices* service = request->taskService;
  if (service->IsTaskRunning(&request->task)) return;
  if (service->FetchTaskReply(&request->task, reply)) {
    request->state = next;
    return;
  }
  const uint32_t code = service->GetTaskResultCode(&request->task);
  CompleteRequest(request, request->RequestMapReplyCode(code), service->GetTaskResultValue(&request->task));
  request->state = kKind13Finished;
}

void Kind13StartTask(RequestKind13* request, uint32_t kind, const TaskMessage* message, int32_t next) {
  request->task = request->taskService->StartTask(kind, message, OnlineGetFloat28(request));
  if (!TaskHandleIsSet(request->task)) {
    // Nothing would ever end a task that was not started.
    Kind13End(request, kRequestStatusNoStorage);
    return;
  }
  request->state = next;
}

// States 4 and 5's common checks; the manager when they pass.
SessionPeerManager* Kind13SyncChecks(RequestKind13* request) {
  SessionPeerManager* peers = GetSessionPeerManager();
  if (request->cancelRequested != 0) {
    if (peers != nullptr) SessionPeersClearPeerWords(peers);
    Kind13End(request, kRequestStatusCancelled);
    return nullptr;
  }
  if (TimerElapsed(&request->stateTimer) > OnlineGetFloat28(request)) {
    if (peers != nullptr) SessionPeersClearPeerWords(peers);
    Kind13End(request, kRequestStatusTimedOut);
    return nullptr;
  }
  // A session peer manager that went away ends the wait as a session
  // that stopped running does, before its records are looked at.
  if (peers == nullptr) return Kind13RunningService(request);
  if (!Kind13PeerRecordExists(Kind13Argument(request))) {
    Kind13End(request, kRequestStatusCancelled);
    return nullptr;
  }
  if (peers->state != kSessionActive) SessionPeersClearPeerWords(peers);
  return Kind13RunningService(request);
}

}  // namespace

JoinParams* Kind13Argument(RequestBase* request) {
  return RequestArgumentOf<JoinParams>(request, kJoinParamsType);
}

uint32_t Kind13PeerKey(const JoinParams* record) { return record->peer; }
uint32_t Kind13ClaimWord(const JoinParams* record) { return record->peer == record->localPeer ? 1 : 0; }
uint32_t Kind13AnnounceWord(const JoinParams* record) { return record->word; }

void Kind13AdoptSession(RequestKind13* request, const SessionInfo* source) {
  JoinParams* record = Kind13Argument(request);
  SessionInfo adopted;
  SessionInfoAssignBase(&adopted, source);
  adopted.poolAFilled = record->session.poolAFilled;
  adopted.poolBFilled = record->session.poolBFilled;
  SessionInfoAssignBase(&record->session, &adopted);
  request->sessionCopied = 1;
}

uint32_t RequestKind13::RequestStart() {
  if (cancelRequested) return RefuseStart(this, kRequestStatusCancelled);
  const JoinParams* record = Kind13Argument(this);
  if (record == nullptr || GetSessionPeerManager() == nullptr || taskService == nullptr)
    return RefuseStart(this, kRequestStatusUnusable);
  const UserManager* users = GetUserManager();
  if (users == nullptr) return RefuseStart(this, kRequestManagerGone);
  OnlineSetFloat28(
      this, (users->sessionState == 1 ? OnlineGetFloatA(users) : users->floatB) + kKind13TimeAllowance);
  state = Kind13AnnounceWord(record) != 0 ? 1 : 4;
  TimerStart(&stateTimer);
  // While the hand-over runs, the new host's take-over counts on this
  // console although the old host has not gone.
  handoverKey = int32_t(Kind13PeerKey(record));
  MembershipSetHandoverKey(GetMembershipManager(), handoverKey);
  return 1;
}

RequestKind13::~RequestKind13() {
  MembershipManager* membership = GetMembershipManager();
  if (handoverKey >= 0 && membership != nullptr && membership->handoverKey == handoverKey)
    MembershipSetHandoverKey(membership, -1);
}

uint32_t RequestKind13::RequestUpdate() {
  switch (state) {
    case 1:
      Kind13Step1(this);
      break;
    case 2:
      Kind13Step2(this);
      break;
    case 3:
      TimerStart(&stateTimer);
      state = 4;
      break;
    case 4:
      Kind13Step4(this);
      break;
    case 5:
      Kind13Step5(this);
      break;
    case 6:
      state = 7;
      break;
    case 7:
      Kind13Step7(this);
      break;
    case 8:
      Kind13Step8(this);
      break;
    case 9:
      Kind13Step9(this);
      break;
    case 10:
      Kind13Step10(this);
      break;
    case 11:
      RequestKind13Step11(this);
      break;
    case 12:
      state = 13;
      break;
    case 13:
      Kind13Step13(this);
      break;
    case 14:
      RequestKind13Step14(this);
      break;
    case 15:
      RequestKind13Step15(this);
      break;
    case 16:
      RequestKind13Step16(this);
      break;
    case 17:
      Kind13Step17(this);
      break;
    case 18:
      TimerStart(&stateTimer);
      state = 19;
      break;
    case 19:
      RequestKind13Step19(this);
      break;
    case 20:
      Kind13Step20(this);
      break;
    case 21:
      Kind13Step21(this);
      break;
    case kKind13Finished:
      return 1;
    default:
      break;
  }
  return 0;
}

uint32_t RequestKind13::RequestCancelHook(uint32_t) {
  if (taskService == nullptr) return 0;
  if (!taskService->IsTaskRunning(&task)) return 1;
  // The states go on until the task has ended.
  const TaskSignalMessage stop(0);
  taskService->SendTaskMessage(&task, &stop);
  return 0;
}

uint32_t RequestKind13::FilterFinalStatus(uint32_t status) { return RequestKind13MapStatus(status); }

uint32_t RequestKind13::OnServiceMessage(uint32_t sender, uint32_t type, const uint8_t* data,
                                         uint32_t length) {
  if (type != kKind13DescriptionMessage) return 0;
  const JoinParams* record = Kind13Argument(this);
  // Only the new member hands out the session's description; a forged one
  // from anyone else is left alone.
  if (record == nullptr || sender != Kind13PeerKey(record) || state == kKind13Finished) {
    OnlineLog().debug("session hand-over: a description from member {} refused", sender);
    return 0;
  }
  TaggedBuffer buffer(1);
  SessionInfo received;
  if (data == nullptr || !TaggedBufferAssign(&buffer, data, length) ||
      !SessionDescriptorRead(&received, &buffer)) {
    // A description that cannot be read cannot be adopted, and the request
    // could not go on without it.
    Kind13End(this, kKind13BadDescription);
    return 0;
  }
  Kind13AdoptSession(this, &received);
  return 1;
}

void Kind13Step1(RequestKind13* request) {
  if (Kind13Cancelled(request)) return;
  SessionPeerManager* peers = GetSessionPeerManager();
  if (peers == nullptr || SessionPeersReadiness(peers) == 0) return Kind13End(request, kRequestManagerGone);
  const JoinParams* record = Kind13Argument(request);
  NameAndId current, next;
  if (!SessionPeersFillRecord(peers, GetPeerKeysWord32(), &current) ||
      !SessionPeersFillRecord(peers, Kind13PeerKey(record), &next))
    return Kind13End(request, kRequestStatusUnusable);
  TaskMessage10 message;
  message.userByte = record->userIndex;
  message.localUser.value = current.id.value;
  message.peerUser.value = next.id.value;
  Kind13StartTask(request, kKind13AnnounceTask, &message, 2);
}

void Kind13Step2(RequestKind13* request) {
  EmptyTaskReply reply(kKind13AnnounceTask);
  Kind13WaitForTask(request, &reply, 3);
}

void Kind13Step4(RequestKind13* request) {
  SessionPeerManager* peers = Kind13SyncChecks(request);
  if (peers == nullptr) return;
  if (SessionPeersSendSignal(peers)) {
    TimerStart(&request->stateTimer);
    request->state = 5;
  }
}

void Kind13Step5(RequestKind13* request) {
  SessionPeerManager* peers = Kind13SyncChecks(request);
  if (peers == nullptr) return;
  // The own console's signal goes to the others only: its slot never
  // acknowledges and is not waited for.
  const uint32_t own = GetPeerKeysLocalKey();
  for (uint32_t i = 0; i < peers->peerCount; ++i) {
    if (i == own) continue;
    if (FindPeerKeysRecordThunk(GetTransportBridge(), i) && SessionPeersGetPeerWord(peers, i) == 0) return;
  }
  SessionPeersClearPeerWords(peers);
  request->state = 6;
}

void Kind13Step7(RequestKind13* request) {
  if (Kind13Cancelled(request)) return;
  TaskParams48 message;  // type code 47 for task kind 48
  message.userIndex = Kind13Argument(request)->userIndex;
  Kind13StartTask(request, kKind13LookupTask, &message, 8);
}

void Kind13Step8(RequestKind13* request) {
  PlainTaskMessage reply(kKind13LookupType);
  Kind13WaitForTask(request, &reply, 9);
}

void Kind13Step9(RequestKind13* request) {
  JoinParams* record = Kind13Argument(request);
  if (Kind13ClaimWord(record) != 0) {
    Kind13AdoptSession(request, &record->session);
    request->state = 13;
    return;
  }
  request->state = 10;
}

void Kind13Step10(RequestKind13* request) {
  if (Kind13Cancelled(request)) return;
  TimerStart(&request->stateTimer);
  request->state = 11;
}

void RequestKind13Step11(RequestKind13* request) {
  if (Kind13Cancelled(request) || Kind13TimedOut(request)) return;
  if (!Kind13PeerRecordExists(Kind13Argument(request))) return Kind13End(request, kRequestStatusCancelled);
  if (request->sessionCopied != 0) request->state = 12;
}

void Kind13Step13(RequestKind13* request) {
  if (Kind13Cancelled(request)) return;
  JoinParams* record = Kind13Argument(request);
  SessionInfo& session = record->session;
  if (Kind13ClaimWord(record) != 0) {
    if (OnlineEventDispatcher* dispatcher = GetOnlineEventDispatcher())
      dispatcher->RaiseSessionDescriptionEvent(&session);
  }
  const UserManager* users = GetUserManager();
  TaskMessage11 message;
  message.byte = record->userIndex;
  message.word = Kind13ClaimWord(record);
  PeerAddressCopy(&message.address.address, &session.address.address);
  message.sessionId = session.sessionId;
  message.key = session.sessionKey;
  message.words[0] = OnlineGetFieldB(&session);
  message.words[1] = OnlineGetFieldC(&session);
  message.words[2] = users != nullptr && users->sessionState == 1 ? 1 : 0;
  message.extraBytes = record->data.size != 0 ? ByteBlockPtrAt(&record->data, 0) : nullptr;
  message.words[4] = record->data.size;
  const uint32_t fields = PropertyRecordFieldCount(&session);
  for (uint32_t i = 0; i < fields; ++i) {
    const Variant* value = PropertyRecordAt(&session, i);
    const VariantValue empty;
    if (!KeyedValueSetSet(&message, PropertyFieldWord(&session, i), PropertyFieldType(&session, i),
                          value != nullptr ? &value->value : &empty))
      return Kind13End(request, kRequestStatusUnusable);
  }
  Kind13StartTask(request, kKind13DescriptionTask, &message, 14);
}

void RequestKind13Step14(RequestKind13* request) {
  SessionServices* service = request->taskService;
  if (service->IsTaskRunning(&request->task)) return;
  TaskReply11 reply;
  if (!service->FetchTaskReply(&request->task, &reply)) {
    const uint32_t code = service->GetTaskResultCode(&request->task);
    CompleteRequest(request, request->RequestMapReplyCode(code), service->GetTaskResultValue(&request->task));
    request->state = kKind13Finished;
    return;
  }
  JoinParams* record = Kind13Argument(request);
  SessionInfo& session = record->session;
  PeerAddressCopy(&session.address.address, &reply.address.address);
  session.sessionId = reply.sessionId;
  session.sessionKey = reply.key;
  Variant text(1);
  if (VariantSetText(&text, record->name.data) &&
      PropertyRecordSet(&session, kKind13TextProperty, &text.value)) {
    request->state = 15;
    return;
  }
  Kind13End(request, kKind13PropertyFailed);
}

void RequestKind13Step15(RequestKind13* request) {
  if (Kind13ClaimWord(Kind13Argument(request)) != 0) {
    request->state = 16;
    return;
  }
  TimerStart(&request->stateTimer);
  request->state = 19;
}

void RequestKind13Step16(RequestKind13* request) {
  if (Kind13Cancelled(request)) return;
  TimerStart(&request->stateTimer);
  request->state = 17;
}

void Kind13Step17(RequestKind13* request) {
  if (Kind13Cancelled(request) || Kind13TimedOut(request)) return;
  SessionPeerManager* peers = Kind13RunningService(request);
  if (peers == nullptr) return;
  TaggedBuffer buffer(1);
  if (!Kind13Argument(request)->session.Write(&buffer)) return Kind13End(request, kRequestGenericFailure);
  if (SessionPeersSendMessage(peers, kKind13DescriptionMessage, buffer.data, buffer.size, 1))
    request->state = 18;
}

void RequestKind13Step19(RequestKind13* request) {
  if (Kind13Cancelled(request)) return;
  TimerStart(&request->stateTimer);
  request->state = 20;
}

void Kind13Step20(RequestKind13* request) {
  if (Kind13Cancelled(request) || Kind13TimedOut(request)) return;
  const JoinParams* record = Kind13Argument(request);
  if (GetSessionPeerManager() == nullptr) {
    Kind13RunningService(request);
    return;
  }
  if (!Kind13PeerRecordExists(record)) return Kind13End(request, kRequestStatusCancelled);
  SessionPeerManager* peers = Kind13RunningService(request);
  if (peers == nullptr) return;
  if (Kind13ClaimWord(record) != 0 && !SessionPeersBecomeHost(peers))
    return Kind13End(request, kKind13ClaimRefused);
  TimerStart(&request->stateTimer);
  request->state = 21;
}

void Kind13Step21(RequestKind13* request) {
  if (Kind13Cancelled(request) || Kind13TimedOut(request)) return;
  if (Kind13RunningService(request) == nullptr) return;
  // The request ends with the status it holds.
  if (GetPeerKeysWord32() == Kind13PeerKey(Kind13Argument(request))) request->state = kKind13Finished;
}

uint32_t RequestKind13MapStatus(uint32_t status) {
  return MapListedStatus(status,
                         {0x20000007, 0x20000009, 0x40000001, 0x40000002, 0x40000003, 0x40000008, 0x40000009},
                         {{kRequestStatusTimedOut, {0x20000001, 0x40000006, 0x40000007}},
                          {0x40000008, {0x20000002, 0x20000003, 0x20000005, 0x20000006, 0x40000004}}});
}
