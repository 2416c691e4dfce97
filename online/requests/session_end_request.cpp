/*
 * Ends a console's part in a session as a step machine: RequestStart checks what the request needs
 * and sets the first step, then RequestUpdate runs one step per call. A step either leaves endStep
 * alone, to be called again, or moves it on. The user manager's flag bits decide which steps have
 * work, and a bit is cleared as its part is wound down. A step that fails completes the request
 * with a status and jumps to kFinished, so the next update returns 1.
 */
#include "online/requests/session_end_request.h"

#include "online/managers/network_core.h"
#include "online/managers/user_manager.h"
#include "online/requests/keyed_values.h"
#include "online/root/online_alloc.h"
#include "online/root/online_object.h"
#include "online/session/session_peer_manager.h"
#include "online/session_info.h"
#include "online/session_services.h"
#include "online/transport_bridge.h"

namespace {

// Both lines are needed: without the move to kFinished, RequestUpdate would run the same step
// again on a request that is already complete.
void SessionEndWith(SessionEndRequest* request, uint32_t status) {
  CompleteRequest(request, status, 0);
  request->endStep = SessionEndStep::kFinished;
}

}  // namespace

void SessionEndParams::Reset() {
  userIndex = 255;
  sessionWordA = sessionWordB = sessionWordC = sessionWordD = 0;
  localOnly = 0;
}

// Returns null when the allocation fails, so a caller has to check. The tag is set around the
// allocation only and then put to 0, which keeps later allocations from running under it.
TaskMessage* SessionEndParams::Clone() const {
  SetOnlineAllocTag(kTaskRecordAllocTag);
  void* place = OnlineAlloc(sizeof(SessionEndParams));
  SetOnlineAllocTag(0);
  if (place == nullptr) return nullptr;
  // The memory is raw, so the constructor has to run before the fields are assigned; it also sets
  // up the virtual calls of the copy.
  auto* copy = new (place) SessionEndParams;
  copy->userIndex = userIndex;
  copy->sessionWordA = sessionWordA;
  copy->sessionWordB = sessionWordB;
  copy->sessionWordC = sessionWordC;
  copy->sessionWordD = sessionWordD;
  copy->localOnly = localOnly;
  copy->typeCode = typeCode;
  return copy;
}

SessionInfoBuffer* SessionEndArgument(RequestBase* request) {
  return RequestArgumentOf<SessionInfoBuffer>(request, kSessionInfoBufferType);
}

void SessionEndParamsFromBuffer(SessionEndParams* record, const SessionInfoBuffer* buffer) {
  record->userIndex = buffer->userIndex;
  record->sessionWordA = OnlineGetFieldB(&buffer->session);
  record->sessionWordB = OnlineGetFieldC(&buffer->session);
  record->sessionWordC = OnlineGetFieldD(&buffer->session);
  record->sessionWordD = OnlineGetFieldE(&buffer->session);
}

uint32_t SessionEndExchangeFlagA(const SessionInfoBuffer* buffer) { return buffer->wordD; }

// The user manager's time limit is taken only when floatAChanged is set; otherwise the limit from
// the base class stands.
SessionEndRequest::SessionEndRequest(void* argument) : TaskRequest(argument, 41) {
  const UserManager* users = GetUserManager();
  if (users != nullptr && users->floatAChanged != 0) SetRequestTimeLimit(this, OnlineGetFloatA(users));
}

uint32_t SessionEndRequest::RequestStart() {
  if (SessionEndArgument(this) == nullptr || taskService == nullptr)
    return RefuseStart(this, kRequestStatusUnusable);
  if (GetSessionPeerManager() == nullptr) return RefuseStart(this, kRequestManagerGone);
  // No later step restarts this timer, so the limit checked in SessionEndSendClosing counts from
  // here.
  TimerStart(&stepTimer);
  endStep = SessionEndStep::kSendClosing;
  return 1;
}

uint32_t SessionEndRequest::RequestUpdate() {
  switch (endStep) {
    case SessionEndStep::kSendClosing:
      SessionEndSendClosing(this);
      break;
    case SessionEndStep::kCheckNetwork:
      SessionEndCheckNetwork(this);
      break;
    case SessionEndStep::kWaitNetworkLeft:
      SessionEndWaitNetworkLeft(this);
      break;
    case SessionEndStep::kNetworkLeft:
      endStep = SessionEndStep::kStartUndoTask;
      break;
    case SessionEndStep::kStartUndoTask:
      SessionEndStartUndoTask(this);
      break;
    case SessionEndStep::kWaitUndoTask:
      SessionEndWaitUndoTask(this);
      break;
    // kUndone and kSettle each use up one update, so after the undo the peers are reset on the
    // third call.
    case SessionEndStep::kUndone:
      endStep = SessionEndStep::kSettle;
      break;
    case SessionEndStep::kSettle:
      endStep = SessionEndStep::kResetPeers;
      break;
    case SessionEndStep::kResetPeers:
      SessionEndResetPeers(this);
      break;
    case SessionEndStep::kPeersReset:
      endStep = SessionEndStep::kFinished;
      break;
    case SessionEndStep::kFinished:
      return 1;
    default:
      break;
  }
  return 0;
}

uint32_t SessionEndRequest::RequestCancelHook(uint32_t) { return CancelNetworkThenTask(this, &task); }

uint32_t SessionEndRequest::FilterFinalStatus(uint32_t status) { return SessionEndMapStatus(this, status); }

uint32_t SessionEndRequest::RequestFire(uint32_t reason) { return AbortViaVirtual(this, &aborted, reason); }

uint32_t SessionEndRequest::OnPeerError(uint32_t peer, uint32_t code) {
  GetSessionPeerManager();
  GetTransportBridge();
  return CancelOnMemberFailure(this, peer, code);
}

// The message is a courtesy that never blocks the end: with the flag off, an idle session, a
// cancelled request or a passed time limit, the step moves on without it.
void SessionEndSendClosing(SessionEndRequest* request) {
  SessionPeerManager* peers = GetSessionPeerManager();
  if (peers == nullptr) return SessionEndWith(request, kRequestManagerGone);
  const UserManager* users = GetUserManager();
  if (users != nullptr && TestUserFlagBit(users, kUserFlagTellSession) && peers->state != kSessionIdle &&
      request->cancelRequested == 0 && !(TimerElapsed(&request->stepTimer) > GetRequestTimeLimit(request))) {
    const uint8_t body = 0;
    // A failed send keeps the step, so each update tries again until the time limit makes the
    // condition above false.
    if (!SessionPeersSendA(peers, kSessionEndMessage, &body, 1, 1, 1, 0)) return;
  }
  request->endStep = SessionEndStep::kCheckNetwork;
}

void SessionEndCheckNetwork(SessionEndRequest* request) {
  UserManager* users = GetUserManager();
  NetworkCoreManager* core = GetNetworkCoreManager();
  if (users == nullptr) return SessionEndWith(request, kRequestManagerGone);
  // With the network bit clear there are two ways on. If the start task bit is clear too and
  // sessionState is 1, the request finishes at once and skips the peer reset; otherwise it goes on
  // to the undo step, which tests the start task bit again.
  if (!TestUserFlagBit(users, kUserFlagNetworkRuns)) {
    // Nothing ran that needs ending.
    request->endStep = !TestUserFlagBit(users, kUserFlagStartTaskRan) && users->sessionState == 1
                           ? SessionEndStep::kFinished
                           : SessionEndStep::kNetworkLeft;
    return;
  }
  if (core == nullptr) return SessionEndWith(request, kRequestManagerGone);
  if (IsNetworkBusy(core)) return;
  const uint32_t phase = NetworkPlatformSubState(core);
  // This way skips SessionEndWaitNetworkLeft, so kUserFlagNetworkRuns is still set while the undo
  // task runs.
  if (phase == 0 || phase == 15) {
    request->endStep = SessionEndStep::kStartUndoTask;
    return;
  }
  ClearNetworkFailureReason(core);
  if (IsNetworkAndNetSessionReady(core)) {
    ClearNetworkFailureReason(core);
    return SessionEndWith(request, kRequestManagerGone);
  }
  request->endStep = SessionEndStep::kWaitNetworkLeft;
}

void SessionEndWaitNetworkLeft(SessionEndRequest* request) {
  NetworkCoreManager* core = GetNetworkCoreManager();
  UserManager* users = GetUserManager();
  if (core == nullptr || users == nullptr) return SessionEndWith(request, kRequestManagerGone);
  if (IsNetworkBusy(core)) return;
  if (HasNetworkFailureReason(core)) ClearNetworkFailureReason(core);
  // Cleared only after the core has stopped being busy; a request that ends before this leaves the
  // bit set.
  SetUserFlagBit(users, kUserFlagNetworkRuns, 0);
  request->endStep = SessionEndStep::kNetworkLeft;
}

void SessionEndStartUndoTask(SessionEndRequest* request) {
  SessionInfoBuffer* buffer = SessionEndArgument(request);
  const UserManager* users = GetUserManager();
  if (buffer == nullptr) return SessionEndWith(request, kRequestStatusUnusable);
  if (users == nullptr) return SessionEndWith(request, kRequestManagerGone);
  SessionEndParams message;
  SessionEndParamsFromBuffer(&message, buffer);
  message.localOnly = SessionEndExchangeFlagA(buffer) == 0 ? 1 : 0;
  // A task that does start always carries localOnly 1: flag A must be 0 to get past this test, and
  // 0 gives 1 above.
  if (SessionEndExchangeFlagA(buffer) != 0 || !TestUserFlagBit(users, kUserFlagStartTaskRan)) {
    request->endStep = SessionEndStep::kUndone;
    return;
  }
  request->task =
      request->taskService->StartTask(kSessionEndTaskKind, &message, GetRequestTimeLimit(request));
  if (!TaskHandleIsSet(request->task)) {
    // Nothing would ever end a task that was not started.
    return SessionEndWith(request, kRequestStatusNoStorage);
  }
  request->endStep = SessionEndStep::kWaitUndoTask;
}

void SessionEndWaitUndoTask(SessionEndRequest* request) {
  SessionServices* service = request->taskService;
  if (service->IsTaskRunning(&request->task)) return;
  PlainTaskMessage reply(kSessionEndTaskKind);
  // Only a fetched reply clears the start task bit. On failure the bit stays, and the request ends
  // with the task's result without reaching the peer reset.
  if (service->FetchTaskReply(&request->task, &reply)) {
    if (UserManager* users = GetUserManager()) SetUserFlagBit(users, kUserFlagStartTaskRan, 0);
    request->endStep = SessionEndStep::kUndone;
    return;
  }
  CompleteWithTaskResult(request, &request->task);
  request->endStep = SessionEndStep::kFinished;
}

void SessionEndResetPeers(SessionEndRequest* request) {
  SessionPeerManager* peers = GetSessionPeerManager();
  if (peers == nullptr) return SessionEndWith(request, kRequestManagerGone);
  SessionPeersRestartProbes(peers);
  // A missing user manager only skips the flags, while a missing peer manager ends the request
  // above.
  if (UserManager* users = GetUserManager()) ClearUserFlagBits(users);
  request->endStep = SessionEndStep::kPeersReset;
}

// KeepsSessionStatus has the first say. Of the rest, the listed codes become 0, so 0x20000007
// counts as a good end, and 0x10000009 uses aborted to choose between the time-out and the cancel
// status.
uint32_t SessionEndMapStatus(const SessionEndRequest* request, uint32_t status) {
  if (KeepsSessionStatus(status)) return status;
  switch (status) {
    case 0x10000009:
      return StatusForCancelReason(request,
                                   request->aborted != 0 ? kRequestStatusTimedOut : kRequestStatusCancelled);
    case 0x20000002:
    case 0x20000007:
    case 0x20000008:
    case 0x20000009:
    case 0x2000000B:
    case 0x2000000C:
    case 0x40000008:
      return 0;
    default:
      return kRequestGenericFailure;
  }
}
