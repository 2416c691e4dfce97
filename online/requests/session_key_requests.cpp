/*
 * Two requests share one course here. The start checks the argument record and copies its session
 * id and key into a message for a task, PeerHandshakeUpdate polls that task for both, and a status
 * filter narrows the code the task ended with. The handshake can also be fired early by an error
 * of the local peer.
 */
#include "online/requests/session_key_requests.h"

#include "online/requests/session_task_records.h"
#include "online/session/session_peer_manager.h"
#include "online/session_payloads.h"
#include "online/session_services.h"
#include "online/transport_bridge.h"

namespace {

IdSessionRecord* SessionKeyArgument(RequestBase* request) {
  return TaskArgumentOf<IdSessionRecord>(request, kIdSessionRecordType);
}

}  // namespace

uint32_t PeerHandshakeRequest::RequestStart() {
  // The cancel test comes before the record is looked at, so a request cancelled beforehand
  // reports that even when its record is unusable too.
  if (cancelRequested) return RefuseStart(this, kRequestStatusCancelled);
  IdSessionRecord* record = SessionKeyArgument(this);
  if (record == nullptr) return RefuseStart(this, kRequestStatusUnusable);
  PeerHandshakeMessage message;
  message.userByte = record->userIndex;
  message.user.value = record->id64.value;
  message.sessionId = *SessionDescriptorId(&record->session);
  message.key = *SessionDescriptorKey(&record->session);
  return StartRequestTask(this, kPeerHandshakeTaskKind, &message);
}

uint32_t PeerHandshakeRequest::RequestUpdate() { return PeerHandshakeUpdate(this); }

uint32_t PeerHandshakeRequest::FilterFinalStatus(uint32_t status) { return PeerHandshakeMapStatus(status); }

uint32_t PeerHandshakeRequest::OnPeerError(uint32_t peer, uint32_t code) {
  // The manager is tested first, so the local key is compared only while a peer manager exists.
  // Errors of other peers leave the request running.
  if (GetSessionPeerManager() != nullptr && code != kPeerHandshakeIgnoredEvent &&
      peer == GetPeerKeysLocalKey())
    RequestFire(code);
  return 0;
}

uint32_t SessionDeleteRequest::RequestStart() {
  IdSessionRecord* record = SessionKeyArgument(this);
  if (record == nullptr) return RefuseStart(this, kRequestStatusUnusable);
  SessionDeleteMessage message;
  message.userByte = record->userIndex;
  message.value = record->word;
  message.sessionId = *SessionDescriptorId(&record->session);
  message.key = *SessionDescriptorKey(&record->session);
  return StartRequestTask(this, kSessionDeleteTaskKind, &message);
}

uint32_t SessionDeleteRequest::RequestUpdate() { return PeerHandshakeUpdate(this); }

uint32_t SessionDeleteRequest::FilterFinalStatus(uint32_t status) {
  return FilterSessionDeleteStatus(status);
}

uint32_t PeerHandshakeUpdate(TaskRequest* request) {
  // The reply holds nothing to keep between calls, so each poll can build its own.
  EmptyTaskReply reply(kSessionDeleteTaskKind);
  return TaskRequestPoll(request, &reply);
}

uint32_t PeerHandshakeMapStatus(uint32_t status) {
  return MapListedStatus(
      status, {0x20000001, 0x20000002, 0x2000000C, 0x40000001, 0x40000002, 0x40000007, 0x40000008});
}

// Codes fall into three groups: passed on, counted as success, or, when unlisted, made a generic
// failure. For example 0x10000005 stays as it is, 0x10000006 becomes 0 and 0x20000004 becomes
// kRequestGenericFailure.
uint32_t FilterSessionDeleteStatus(uint32_t status) {
  switch (status) {
    case 0x10000001:
    case 0x10000002:
    case 0x10000003:
    case 0x10000004:
    case 0x10000005:
    case 0x10000007:
    case 0x10000008:
      return status;
    case 0x10000006:
    case 0x10000009:
    case 0x1000000A:
    case 0x20000001:
    case 0x20000002:
    case 0x20000003:
    case 0x20000005:
    case 0x20000007:
    case 0x20000009:
    case 0x40000001:
    case 0x40000002:
    case 0x40000003:
    case 0x40000004:
    case 0x40000006:
    case 0x40000007:
    case 0x40000008:
      return 0;
    default:
      return kRequestGenericFailure;
  }
}
