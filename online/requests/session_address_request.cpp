#include "online/requests/session_address_request.h"

#include "online/managers/user_manager.h"
#include "online/requests/session_query_request.h"
#include "online/requests/session_task_records.h"
#include "online/session/session_peer_manager.h"
#include "online/session_payloads.h"
#include "online/session_services.h"

namespace {

IdSessionRecord* SessionAddressArgument(RequestBase* request) {
  return RequestArgumentOf<IdSessionRecord>(request, kIdSessionRecordType);
}

IdSessionRecord* SessionAddressRecordOf(SessionAddressRequest* request) {
  return static_cast<IdSessionRecord*>(request->operation);
}

// A task that ended without a reply: its mapped result, then `next`.
void SessionAddressTaskFailed(SessionAddressRequest* request, SessionAddressRequest::Step next) {
  CompleteWithTaskResult(request, &request->task);
  request->step = next;
}

}  // namespace

SessionAddressRequest::SessionAddressRequest(void* argument) : TaskRequest(argument, 6) {
  if (IdSessionRecord* record = SessionAddressArgument(this))
    ScaleRequestTimeLimit(this, OnlineGetFieldB(&record->session) + OnlineGetFieldC(&record->session));
}

uint32_t SessionAddressRequest::RequestStart() { return SessionAddressStart(this, &step); }

uint32_t SessionAddressStart(TaskRequest* request, int32_t* step) {
  if (SessionAddressArgument(request) == nullptr || request->taskService == nullptr) {
    CompleteRequest(request, kRequestStatusUnusable, 0);
    return 0;
  }
  if (GetSessionPeerManager() == nullptr) {
    CompleteRequest(request, kSessionAddressNoSessionManager, 0);
    return 0;
  }
  *step = kTaskRequestFirstStep;
  return 1;
}

uint32_t SessionAddressRequest::RequestUpdate() {
  switch (step) {
    case kStartAddressTask:
      SessionAddressStartTask(this);
      break;
    case kTakeAddresses:
      SessionAddressTakeAddresses(this);
      break;
    case kAddressesTaken:
      step = kBeginSetup;
      break;
    case kBeginSetup:
      SessionAddressBeginSetup(this);
      break;
    case kAwaitSetup:
      SessionAddressAwaitSetup(this);
      break;
    case kQueryRecords:
      if (SessionPeerManager* peers = GetSessionPeerManager(); peers != nullptr) {
        if (const UserManager* users = GetUserManager())
          SessionPeersSetTimeLimit(peers, OnlineGetFloatA(users));
      }
      step = kDone;
      break;
    case kResetPeers:
      if (SessionPeerManager* peers = GetSessionPeerManager()) SessionPeersReset(peers);
      step = kAwaitReset;
      break;
    case kAwaitReset:
      SessionAddressAwaitReset(this);
      break;
    case kPeersReset:
      step = kStartLeaveTask;
      break;
    case kStartLeaveTask:
      SessionAddressStartLeave(this);
      break;
    case kAwaitLeave:
      SessionAddressAwaitLeave(this);
      break;
    case kLeft:
      step = kDone;
      break;
    case kDone:
      return 1;
    default:
      break;
  }
  return 0;
}

void SessionAddressStartTask(SessionAddressRequest* request) {
  IdSessionRecord* record = SessionAddressRecordOf(request);
  const SessionInfo& session = record->session;
  TitleAddressMessage message;
  message.value = record->word;  // the control word
  PeerAddressCopy(&message.address.address, &session.address.address);
  message.sessionId = session.sessionId;
  message.key = session.sessionKey;
  message.countA = OnlineGetFieldB(&session);
  message.countB = OnlineGetFieldC(&session);
  message.countC = OnlineGetFieldH(&session);
  request->task =
      request->taskService->StartTask(kTitleAddressTaskKind, &message, GetRequestTimeLimit(request));
  if (!TaskHandleIsSet(request->task)) {
    // Nothing would ever end a task that was not started.
    CompleteRequest(request, kRequestStatusNoStorage, 0);
    request->step = SessionAddressRequest::kDone;
    return;
  }
  request->step = SessionAddressRequest::kTakeAddresses;
}

void SessionAddressTakeAddresses(SessionAddressRequest* request) {
  SessionServices* service = request->taskService;
  if (service->IsTaskRunning(&request->task)) return;
  TitleAddressReply reply;
  if (!service->FetchTaskReply(&request->task, &reply)) {
    SessionAddressTaskFailed(request, SessionAddressRequest::kDone);
    return;
  }
  IdSessionRecord* record = SessionAddressRecordOf(request);
  PeerAddressCopy(&record->session.address.address, &reply.addressB.address);
  PeerAddressCopy(&request->address.address, &reply.addressA.address);
  record->words[0] = reply.value;  // the record's result word
  request->step = SessionAddressRequest::kAddressesTaken;
}

void SessionAddressBeginSetup(SessionAddressRequest* request) {
  if (request->cancelRequested) {
    CompleteRequest(request, kRequestStatusCancelled, 0);
    request->step = SessionAddressRequest::kStartLeaveTask;
    return;
  }
  SessionPeerManager* peers = GetSessionPeerManager();
  const UserManager* users = GetUserManager();
  if (peers == nullptr || users == nullptr) {
    CompleteRequest(request, kRequestManagerGone, 0);
    request->step = SessionAddressRequest::kStartLeaveTask;
    return;
  }
  const uint32_t slots = OnlineGetFieldB(&users->sessionInfo) + OnlineGetFieldC(&users->sessionInfo);
  if (users->floatAChanged != 0) {
    SetRequestTimeLimit(request, users->floatA);
  } else {
    SessionPeersSetTimeLimit(peers, GetRequestTimeLimit(request));
    if (slots >= 3) {
      const float extra = float(slots - 2) * kRequestTimeLimitStep;
      SessionPeersSetTimeLimit(peers, GetRequestTimeLimit(request) + extra);
    }
  }
  IdSessionRecord* record = SessionAddressRecordOf(request);
  SessionSetupRecord setup;
  PeerAddressCopy(&setup.address.address, &request->address.address);
  if (!SessionDescriptorAssign(&setup.session, &record->session)) {
    CompleteRequest(request, kRequestStatusNoStorage, 0);
    request->step = SessionAddressRequest::kStartLeaveTask;
    return;
  }
  setup.word = record->word;
  SessionJoinParams params;
  params.targetAddress = &setup.address;
  params.session = &setup.session;
  params.joinWord = setup.word;
  const uint8_t* data = IdSessionRecordGetData(record);
  if (SessionPeersBeginJoin(peers, &params, data,
                            data != nullptr ? IdSessionRecordGetDataLength(record) : 0)) {
    request->step = SessionAddressRequest::kAwaitSetup;
    return;
  }
  CompleteRequest(request, peers->resultCode, 0);
  request->step = SessionAddressRequest::kStartLeaveTask;
}

void SessionAddressAwaitSetup(SessionAddressRequest* request) {
  if (request->cancelRequested) {
    CompleteRequest(request, kRequestStatusCancelled, 0);
    request->step = SessionAddressRequest::kResetPeers;
    return;
  }
  const SessionPeerManager* peers = GetSessionPeerManager();
  if (peers == nullptr) {
    CompleteRequest(request, kRequestManagerGone, 0);
    request->step = SessionAddressRequest::kStartLeaveTask;
    return;
  }
  if (peers->state != kSessionIdle && peers->state != kSessionActive) return;
  if (peers->resultCode != 0) {
    CompleteRequest(request, peers->resultCode, 0);
    request->step = SessionAddressRequest::kResetPeers;
    return;
  }
  request->step = SessionAddressRequest::kQueryRecords;
}

void SessionAddressAwaitReset(SessionAddressRequest* request) {
  const SessionPeerManager* peers = GetSessionPeerManager();
  if (peers != nullptr && peers->state != kSessionIdle) return;
  if (peers != nullptr && peers->resultCode != 0) CompleteRequest(request, peers->resultCode, 0);
  request->step = SessionAddressRequest::kPeersReset;
}

void SessionAddressStartLeave(SessionAddressRequest* request) {
  const IdSessionRecord* record = SessionAddressRecordOf(request);
  const SessionInfo& session = record->session;
  SessionLeaveMessage message;
  message.value = record->word;
  PeerAddressCopy(&message.address.address, &session.address.address);
  message.sessionId = session.sessionId;
  message.key = session.sessionKey;
  request->task =
      request->taskService->StartTask(kSessionLeaveTaskKind, &message, GetRequestTimeLimit(request));
  request->step = SessionAddressRequest::kAwaitLeave;
}

void SessionAddressAwaitLeave(SessionAddressRequest* request) {
  SessionServices* service = request->taskService;
  if (service->IsTaskRunning(&request->task)) return;
  EmptyTaskReply reply(kSessionLeaveTaskKind);
  if (service->FetchTaskReply(&request->task, &reply)) {
    request->step = SessionAddressRequest::kLeft;
    return;
  }
  SessionAddressTaskFailed(request, SessionAddressRequest::kDone);
}

uint32_t SessionAddressRequest::RequestCancelHook(uint32_t) {
  if (step < SessionAddressRequest::kStartAddressTask || step > SessionAddressRequest::kAddressesTaken)
    return 1;
  return SignalTaskStop(this, &task, 0);
}

uint32_t SessionAddressRequest::FilterFinalStatus(uint32_t status) { return MapStatus(status); }

uint32_t SessionAddressRequest::MapStatus(uint32_t status) {
  return FilterSessionLookupStatus(status, 0x40000007);
}
