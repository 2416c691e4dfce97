#include "online/requests/session_reset_request.h"

#include "online/requests/session_address_request.h"
#include "online/requests/session_task_records.h"
#include "online/service/operation_registry.h"
#include "online/session/session_peer_manager.h"
#include "online/session_payloads.h"
#include "online/session_services.h"

// The shared start sets the first step.
static_assert(kSessionResetRecordPending == kTaskRequestFirstStep);

SessionResetRequest::~SessionResetRequest() { PtrVectorFree(&pendingKinds); }

uint32_t SessionResetRequest::RequestStart() { return SessionAddressStart(this, &step); }

uint32_t SessionResetRequest::RequestUpdate() {
  switch (step) {
    case kSessionResetRecordPending:
      SessionResetRecordPendingKinds(this);
      break;
    case kSessionResetDropFinished:
      SessionResetDropFinishedKinds(this);
      break;
    case kSessionResetPeers:
      if (SessionPeerManager* peers = GetSessionPeerManager()) SessionPeersReset(peers);
      step = kSessionResetWaitIdle;
      break;
    case kSessionResetWaitIdle:
      SessionResetWaitServiceIdle(this);
      break;
    case kSessionResetIdle:
      step = kSessionResetLeave;
      break;
    case kSessionResetLeave:
      SessionResetStartLeave(this);
      break;
    case kSessionResetLeaveWait:
      SessionResetWaitReply(this);
      break;
    case kSessionResetLeft:
      step = kSessionResetFinished;
      break;
    case kSessionResetFinished:
      return 1;
    default:
      break;
  }
  return 0;
}

void SessionResetRecordPendingKinds(SessionResetRequest* request) {
  OperationRegistry* registry = GetOperationRegistry();
  for (uint32_t kind : kSessionResetWaitedKinds) {
    // A kind that cannot be recorded is not waited for.
    if (registry != nullptr && OperationRegistryHasEntry(registry, kind))
      PtrVectorPushBack(&request->pendingKinds, &kind);
  }
  request->step = kSessionResetDropFinished;
}

void SessionResetDropFinishedKinds(SessionResetRequest* request) {
  WordArray& kinds = request->pendingKinds;
  if (kinds.count == 0) {
    request->step = kSessionResetPeers;
    return;
  }
  OperationRegistry* registry = GetOperationRegistry();
  for (uint32_t i = 0; i < kinds.count; ++i) {
    if (registry == nullptr || !OperationRegistryHasEntry(registry, kinds.data[i])) {
      PtrVectorRemoveAt(&kinds, i);
      return;
    }
  }
}

void SessionResetWaitServiceIdle(SessionResetRequest* request) {
  const SessionPeerManager* peers = GetSessionPeerManager();
  if (peers != nullptr && peers->state != kSessionIdle) return;
  if (peers != nullptr && peers->resultCode != 0) {
    CompleteRequest(request, peers->resultCode, 0);
    request->step = kSessionResetLeave;
    return;
  }
  request->step = kSessionResetIdle;
}

void SessionResetStartLeave(SessionResetRequest* request) {
  auto* record = static_cast<IdSessionRecord*>(request->operation);
  SessionDescriptor* session = &record->session;
  SessionLeaveMessage message;
  message.userByte = record->userIndex;
  message.value = record->word;
  PeerAddressCopy(&message.address.address, &SessionDescriptorAddress(session)->address);
  message.sessionId = *SessionDescriptorId(session);
  message.key = *SessionDescriptorKey(session);
  request->task =
      request->taskService->StartTask(kSessionLeaveTaskKind, &message, GetRequestTimeLimit(request));
  request->step = kSessionResetLeaveWait;
}

void SessionResetWaitReply(SessionResetRequest* request) {
  SessionServices* service = request->taskService;
  if (service->IsTaskRunning(&request->task)) return;
  EmptyTaskReply reply(kSessionLeaveTaskKind);
  if (service->FetchTaskReply(&request->task, &reply)) {
    request->step = kSessionResetLeft;
    return;
  }
  CompleteWithTaskResult(request, &request->task);
  request->step = kSessionResetFinished;
}

uint32_t SessionResetRequest::FilterFinalStatus(uint32_t status) { return FilterSessionResetStatus(status); }

uint32_t FilterSessionResetStatus(uint32_t status) {
  switch (status) {
    case 0x10000003:
      return 0x40000008;
    case 0x1000000B:
      return kRequestGenericFailure;
    case 0x20000002:
    case 0x20000005:
    case 0x20000006:
    case 0x20000008:
    case 0x20000009:
    case 0x2000000A:
    case 0x2000000B:
    case 0x2000000C:
      return 0x20000001;
    case 0x40000004:
    case 0x40000005:
    case 0x40000006:
      return 0x40000008;
    default:
      return status;
  }
}
