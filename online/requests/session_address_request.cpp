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
void SessionAddressTaskFailed(SessionAddressRequest* request, int32_t next) {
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
  *step = 1;
  return 1;
}

uint32_t SessionAddressRequest::RequestUpdate() {
  switch (step) {
    case 1:
      SessionAddressStep1(this);
      break;
    case 2:
      SessionAddressTakeAddresses(this);
      break;
    case 3:
      step = 4;
      break;
    case 4:
      SessionAddressBeginSetup(this);
      break;
    case 5:
      SessionAddressStep5(this);
      break;
    case 6:
      if (SessionPeerManager* peers = GetSessionPeerManager(); peers != nullptr) {
        if (const UserManager* users = GetUserManager())
          SessionPeersRecordQuery(peers, OnlineGetFloatA(users));
      }
      step = 13;
      break;
    case 7:
      if (SessionPeerManager* peers = GetSessionPeerManager()) SessionPeersReset(peers);
      step = 8;
      break;
    case 8:
      SessionAddressStep8(this);
      break;
    case 9:
      step = 10;
      break;
    case 10:
      SessionAddressStep10(this);
      break;
    case 11:
      SessionAddressStep11(this);
      break;
    case 12:
      step = 13;
      break;
    case 13:
      return 1;
    default:
      break;
  }
  return 0;
}

void SessionAddressStep1(SessionAddressRequest* request) {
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
  request->task = request->taskService->StartTask(kTitleAddressTaskKind, &message, OnlineGetFloat28(request));
  if (!TaskHandleIsSet(request->task)) {
    // Nothing would ever end a task that was not started.
    CompleteRequest(request, kRequestStatusNoStorage, 0);
    request->step = 13;
    return;
  }
  request->step = 2;
}

void SessionAddressTakeAddresses(SessionAddressRequest* request) {
  SessionServices* service = request->taskService;
  if (service->IsTaskRunning(&request->task)) return;
  TitleAddressReply reply;
  if (!service->FetchTaskReply(&request->task, &reply)) {
    SessionAddressTaskFailed(request, 13);
    return;
  }
  IdSessionRecord* record = SessionAddressRecordOf(request);
  PeerAddressCopy(&record->session.address.address, &reply.addressB.address);
  PeerAddressCopy(&request->address.address, &reply.addressA.address);
  record->words[0] = reply.value;  // the record's result word
  request->step = 3;
}

void SessionAddressBeginSetup(SessionAddressRequest* request) {
  if (request->cancelRequested) {
    CompleteRequest(request, kRequestStatusCancelled, 0);
    request->step = 10;
    return;
  }
  SessionPeerManager* peers = GetSessionPeerManager();
  const UserManager* users = GetUserManager();
  if (peers == nullptr || users == nullptr) {
    CompleteRequest(request, kRequestManagerGone, 0);
    request->step = 10;
    return;
  }
  const uint32_t slots = OnlineGetFieldB(&users->sessionInfo) + OnlineGetFieldC(&users->sessionInfo);
  if (users->floatAChanged != 0) {
    OnlineSetFloat28(request, users->floatA);
  } else {
    SessionPeersSetTimeLimit(peers, OnlineGetFloat28(request));
    if (slots >= 3) {
      const float extra = float(slots - 2) * kRequestTimeLimitStep;
      SessionPeersSetTimeLimit(peers, OnlineGetFloat28(request) + extra);
    }
  }
  IdSessionRecord* record = SessionAddressRecordOf(request);
  SessionSetupRecord setup;
  PeerAddressCopy(&setup.address.address, &request->address.address);
  if (!SessionDescriptorAssign(&setup.session, &record->session)) {
    CompleteRequest(request, kRequestStatusNoStorage, 0);
    request->step = 10;
    return;
  }
  setup.word = record->word;
  SessionJoinParams params;
  params.targetAddress = &setup.address;
  params.session = &setup.session;
  params.joinWord = setup.word;
  const uint8_t* data = IdSessionRecordGetData(record);
  if (SessionPeersBeginSetup(peers, &params, data,
                             data != nullptr ? IdSessionRecordGetDataLength(record) : 0)) {
    request->step = 5;
    return;
  }
  CompleteRequest(request, peers->resultCode, 0);
  request->step = 10;
}

void SessionAddressStep5(SessionAddressRequest* request) {
  if (request->cancelRequested) {
    CompleteRequest(request, kRequestStatusCancelled, 0);
    request->step = 7;
    return;
  }
  const SessionPeerManager* peers = GetSessionPeerManager();
  if (peers == nullptr) {
    CompleteRequest(request, kRequestManagerGone, 0);
    request->step = 10;
    return;
  }
  if (peers->state != kSessionIdle && peers->state != kSessionActive) return;
  if (peers->resultCode != 0) {
    CompleteRequest(request, peers->resultCode, 0);
    request->step = 7;
    return;
  }
  request->step = 6;
}

void SessionAddressStep8(SessionAddressRequest* request) {
  const SessionPeerManager* peers = GetSessionPeerManager();
  if (peers != nullptr && peers->state != kSessionIdle) return;
  if (peers != nullptr && peers->resultCode != 0) CompleteRequest(request, peers->resultCode, 0);
  request->step = 9;
}

void SessionAddressStep10(SessionAddressRequest* request) {
  const IdSessionRecord* record = SessionAddressRecordOf(request);
  const SessionInfo& session = record->session;
  SessionLeaveMessage message;
  message.value = record->word;
  PeerAddressCopy(&message.address.address, &session.address.address);
  message.sessionId = session.sessionId;
  message.key = session.sessionKey;
  request->task = request->taskService->StartTask(kSessionLeaveTaskKind, &message, OnlineGetFloat28(request));
  request->step = 11;
}

void SessionAddressStep11(SessionAddressRequest* request) {
  SessionServices* service = request->taskService;
  if (service->IsTaskRunning(&request->task)) return;
  EmptyTaskReply reply(kSessionLeaveTaskKind);
  if (service->FetchTaskReply(&request->task, &reply)) {
    request->step = 12;
    return;
  }
  SessionAddressTaskFailed(request, 13);
}

uint32_t SessionAddressRequest::RequestCancelHook(uint32_t) {
  if (step < 1 || step > 3) return 1;
  return SignalTaskStop(this, &task, 0);
}

uint32_t SessionAddressRequest::FilterFinalStatus(uint32_t status) { return MapStatus(status); }

uint32_t SessionAddressRequest::MapStatus(uint32_t status) {
  return FilterSessionLookupStatus(status, 0x40000007);
}
