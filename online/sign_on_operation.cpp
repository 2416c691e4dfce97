/*
 * Carries out sign-on and sign-off as a chain of requests, where a successful request decides the
 * next step. The class's overrides forward to free functions that poll the request, react to its
 * success or react to its failure. A sign-off from inside a session runs through game end, leave,
 * delete and sign-off, each step started by the success of the one before. The success handlers
 * answer 0 while a new request carries the operation on and 1 when it is finished. Results land in
 * the shared user manager, whose gateWord is the signed-on flag.
 */
#include "online/sign_on_operation.h"

#include "online/managers/event_dispatcher.h"
#include "online/managers/network_core.h"
#include "online/managers/user_manager.h"
#include "online/request_bodies.h"
#include "online/request_factory.h"
#include "online/root/online_root.h"
#include "online/service/operation_registry.h"
#include "online/session/session_peer_manager.h"
#include "online/session_operation.h"
#include "online/values/id_values.h"

namespace {

// Asks for the next request: 0 when it was created (the operation goes on),
// else the operation finishes with `code`.
uint32_t SignOnAskOrFinish(SignOnOperation* op, uint32_t kind, void* payload, uint32_t code) {
  if (CreateOnlineRequest(op, kind, payload) != nullptr) return 0;
  op->status = code;
  op->value = 0;
  return 1;
}

}  // namespace

uint32_t SignOnOperation::CheckRequest(OnlineRequest* r) { return SignOnOperationPollRequest(this, r); }

uint32_t SignOnOperation::Success(uint32_t kind) { return SignOnOperationSucceeded(this, kind); }

uint32_t SignOnOperation::Failure(uint32_t kind, uint32_t* status) {
  return SignOnOperationFailed(this, kind, status);
}

uint32_t SignOnOperationPollRequest(SignOnOperation* op, OnlineRequest* request) {
  // A sign-off waits until every other pending operation has ended: its
  // request is not driven meanwhile.
  if (op->operationKind == kSignOffOperationKind) {
    OperationRegistry* registry = GetOperationRegistry();
    // The question is about kinds other than the sign-off's own, since otherwise this operation
    // would hold itself back. Answering 0 leaves the request for a later poll.
    if (registry != nullptr && OperationRegistryHasOtherKind(registry, op->operationKind)) return 0;
  }
  return OnlineOperationCheckRequest(op, request);
}

uint32_t SignOnOperationSucceeded(SignOnOperation* op, uint32_t kind) {
  UserManager* users = GetUserManager();
  // This test also covers SignOnAfterDelete and SignOnAfterGameEnd, which use the user manager
  // without a test of their own.
  if (users == nullptr) return 1;
  switch (kind) {
    case kSignOnRequestKind:
      SetUserId64(users, Id64(op->signOnPayload.userId));
      OnlineStringCopy(&users->userName, &op->signOnPayload.name);
      PeerAddressCopy(&users->address.address, &op->signOnPayload.address.address);
      users->gateWord = 1;
      return 1;
    case kSignOffRequestKind:
      users->address.Clear();
      users->gateWord = 0;
      return 1;
    case kSignOffHostingRequestKind:
      return SignOnAfterLeave(op);
    case kSignOffDeleteRequestKind:
      return SignOnAfterDelete(op);
    case kSignOffInSessionRequestKind:
      return SignOnAfterGameEnd(op);
    default:
      return 1;
  }
}

// No further request is asked for, so a failure breaks the chain: if the leave request fails,
// neither delete nor sign-off follows.
uint32_t SignOnOperationFailed(SignOnOperation*, uint32_t, uint32_t*) {
  // The failed request's status stays the outcome.
  if (UserManager* users = GetUserManager()) users->gateWord = 0;
  return 1;
}

uint32_t SignOnAfterLeave(SignOnOperation* op) {
  DestroySessionPeerManager();
  if (UserManager* users = GetUserManager()) users->sessionWordA = 0;
  // The leave request and this delete request share op->sessionRecord, so its contents must last
  // from one step to the next.
  return SignOnAskOrFinish(op, kSignOffDeleteRequestKind, &op->sessionRecord, kOpNoStorage);
}

uint32_t SignOnAfterDelete(SignOnOperation* op) {
  UserManager* users = GetUserManager();
  SetUserSessionState(users, 0);
  EndUserSession();
  // The sign-off request carries a default configuration under the title.
  OnlineConfig config;
  config.titleId.value = users->titleId.value;
  if (!SignOnPayloadSetConfig(&op->signOnPayload, &config)) {
    op->status = kOpNoStorage;
    op->value = 0;
    return 1;
  }
  return SignOnAskOrFinish(op, kSignOffRequestKind, &op->signOnPayload, kOpNoStorage);
}

uint32_t SignOnAfterGameEnd(SignOnOperation* op) {
  UserManager* users = GetUserManager();
  // The game hears that its game has ended (code 0: it ended well).
  if (OnlineEventDispatcher* dispatcher = GetOnlineEventDispatcher())
    dispatcher->RaiseValueNoticeEvent(0, users->resultWord);
  SetUserSessionState(users, 1);
  PassSessionTimeLimits(users->floatB);
  // If this request cannot be created the operation ends with kOpStepFailed, where the later steps
  // report kOpNoStorage.
  return SignOnAskOrFinish(op, kSignOffHostingRequestKind, &op->sessionRecord, kOpStepFailed);
}
