/*
 * Turns a request kind number into a heap-built request and links it to the operation that asked
 * for it. CreateOnlineRequest first turns away numbers outside the accepted set, then either has
 * NewRequestOfKind build the specific class or builds a plain OnlineRequest with a mode from
 * OnlineRequestKindMode. RequestKindHasClass decides between the two routes, so its list and the
 * switch in NewRequestOfKind have to agree. Both routes meet again at one null test, after which
 * the operation receives the request, payload and kind. A failure is reported through the
 * operation's status and value together with a null return.
 */
#include "online/request_factory.h"

#include "online/managers/user_manager.h"
#include "online/online_operation.h"
#include "online/requests/member_change_request.h"
#include "online/requests/member_sync_request.h"
#include "online/requests/network_voice_request.h"
#include "online/requests/online_request.h"
#include "online/requests/pending_drain_request.h"
#include "online/requests/row_write_request.h"
#include "online/requests/service_requests.h"
#include "online/requests/session_address_request.h"
#include "online/requests/session_create_request.h"
#include "online/requests/session_end_request.h"
#include "online/requests/session_handover_request.h"
#include "online/requests/session_key_requests.h"
#include "online/requests/session_network_request.h"
#include "online/requests/session_query_request.h"
#include "online/requests/session_reset_request.h"
#include "online/requests/single_task_requests.h"
#include "online/requests/statistics_read_request.h"
#include "online/requests/title_task_requests.h"
#include "online/root/online_alloc.h"
#include "online/root/online_object.h"

// CreateOnlineRequest uses the result only for a plain OnlineRequest; NewRequestOfKind passes no
// mode to its classes. Kind 44 gives 2, for example, and a number not listed gives 0 instead of an
// error.
uint32_t OnlineRequestKindMode(OnlineRequestKind kind) {
  switch (kind) {
    case 2:
    case 5:
    case 31:
    case 35:
    case 43:
      return 1;
    case 36:
    case 44:
      return 2;
    case 45:
      return 3;
    case 46:
      return 4;
    default:
      return 0;
  }
}

namespace {

// A kind added to the factory needs an entry here as well as a case in NewRequestOfKind. Without
// the entry, a kind that passes the range check is built as a plain OnlineRequest.
bool RequestKindHasClass(uint32_t kind) {
  switch (kind) {
    case 1:
    case 2:
    case 3:
    case 4:
    case 5:
    case 6:
    case 7:
    case 8:
    case 10:
    case 11:
    case 12:
    case 13:
    case 14:
    case 15:
    case 16:
    case 17:
    case 29:
    case 30:
    case 31:
    case 32:
    case 33:
    case 34:
    case 35:
    case 36:
    case 37:
    case 38:
    case 39:
    case 40:
    case 41:
    case 42:
    case 43:
    case 44:
    case 45:
    case 46:
    case 49:
    case 50:
    case 51:
    case 52:
    case 53:
      return true;
    default:
      return false;
  }
}

// The request class of a kind that has one (null without storage).
RequestBase* NewRequestOfKind(uint32_t kind, void* payload) {
  // Where several kinds share a class, the kind goes to the constructor as well, so the object can
  // tell them apart. The payload is untyped and not checked against the kind, so the caller must
  // pair them correctly.
  switch (kind) {
    case 1:
    case 2:
      return OnlineNew<OnlineStartRequest>(1, payload, kind);
    case 3:
      return OnlineNew<NewSessionRequest>(1, payload);
    case 4:
    case 5:
      return OnlineNew<SessionSearchRequest>(1, payload, kind);
    case 6:
      return OnlineNew<SessionAddressRequest>(1, payload);
    case 7:
      return OnlineNew<SessionResetRequest>(1, payload);
    case 8:
      return OnlineNew<SessionDeleteRequest>(1, payload);
    case 10:
    case 12:
      return OnlineNew<MemberChangeRequest>(1, payload, kind);
    case 11:
      return OnlineNew<PeerHandshakeRequest>(1, payload);
    case 13:
      return OnlineNew<SessionHandoverRequest>(1, payload);
    case 14:
      return OnlineNew<VoiceLocalFlagRequest>(1, payload);
    case 15:
      return OnlineNew<PeerSessionLookupRequest>(1, payload);
    case 16:
      return OnlineNew<GameInviteRequest>(1, payload);
    case 17:
      return OnlineNew<FlagByteRequest>(1, payload);
    case 29:
      return OnlineNew<FriendListRequest>(1, payload);
    case 32:
      return OnlineNew<SessionSequenceRequest>(1, payload);
    case 33:
      return OnlineNew<StatsReadRequest>(1, payload);
    case 34:
    case 35:
    case 36:
      return OnlineNew<UserQueryRequest>(1, payload, kind);
    case 37:
      return OnlineNew<ServerPathRequest>(1, payload);
    case 38:
      return OnlineNew<StorageDownloadRequest>(1, payload);
    case 39:
      return OnlineNew<StorageEnumerateRequest>(1, payload);
    case 40:
      return OnlineNew<MemberSyncRequest>(1, payload);
    case 41:
      return OnlineNew<SessionEndRequest>(1, payload);
    case 42:
    case 43:
    case 44:
    case 45:
    case 46:
      return OnlineNew<SessionNetworkRequest>(1, payload, kind);
    case 49:
      return OnlineNew<TextCheckRequest>(1, payload);
    case 50:
      return OnlineNew<QosServiceLookupRequest>(1, payload);
    case 51:
      return OnlineNew<TextEnumerateRequest>(1, payload);
    case 52:
      return OnlineNew<SignInCheckRequest>(1, payload);
    case 53:
      return OnlineNew<PendingDrainRequest>(1, payload);
    // Of the kinds RequestKindHasClass admits, just 30 and 31 arrive here. A kind listed there but
    // given no case above would also silently become a StatsWriteRequest.
    default:
      return OnlineNew<StatsWriteRequest>(1, payload, kind);
  }
}

}  // namespace

OnlineRequest* CreateOnlineRequest(OnlineOperation* operation, OnlineRequestKind kind, void* payload) {
  UserManager* users = GetUserManager();
  SetOnlineAllocTag(1);
  // Kind 20 or 54 stops here with the bad-kind status. Kind 9 passes, gets no object on either
  // route below, and so ends with the no-storage status instead.
  if (kind == 0 || kind > kOnlineRequestKindCount || (kind >= 18 && kind <= 28) || kind == 47 || kind == 48) {
    operation->status = kOnlineBadRequestKind;
    operation->value = 0;
    SetOnlineAllocTag(0);
    return nullptr;
  }
  // Without a user manager the service pointer stays null and the request is still built.
  SessionServices* taskService = users != nullptr ? users->sessionServices : nullptr;
  OnlineRequest* request = nullptr;
  // A kind whose outcome a test scripted keeps the scripted request: the
  // operation tests stand it in for the kind's class.
  if (RequestKindHasClass(kind) && !HasScriptedRequestOutcome(kind)) {
    // The pointer is kept as RequestBase long enough to set taskService, which the plain route
    // does not set. A null result falls through to the shared test below.
    RequestBase* built = NewRequestOfKind(kind, payload);
    if (built != nullptr) built->taskService = taskService;
    request = built;
  } else if (kind != 9) {
    // A kind without a request class of its own, or one a test scripts.
    request = OnlineNew<OnlineRequest>(1, kind, OnlineRequestKindMode(kind), payload);
  }
  SetOnlineAllocTag(0);
  if (request == nullptr) {
    operation->status = kOnlineNoStorage;
    operation->value = 0;
    return nullptr;
  }
  // The links are written only once a request exists, so after a failure the operation's request,
  // payload and requestKind keep their earlier values.
  request->clientObject = taskService;
  operation->request = request;
  operation->payload = payload;
  operation->requestKind = kind;
  return request;
}
