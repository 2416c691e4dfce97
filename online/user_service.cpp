/*
 * Each operation finds the client callbacks through the user manager, fills a payload on the stack
 * and passes it to HandOver, which makes the one delivery call. A missing manager, callback object
 * or payload part ends the operation with 0. The payload and result live only until that call
 * returns.
 */
#include "online/user_service.h"

#include "online/client_payload.h"
#include "online/managers/user_manager.h"
#include "online/online_data.h"
#include "online/requests/online_result.h"
#include "online/session/session_peer_manager.h"
#include "online/session_services.h"
#include "online/values/session_descriptor.h"

namespace {

// One hand-over: the payload and a bare result of its type, two output
// words that start at 0 and the delivery constant.
uint32_t HandOver(SessionServices* callbacks, uint32_t type, ClientPayload* payload) {
  OnlineResult result(type);
  // The callee gets the addresses of these words, but what it leaves there is not looked at; only
  // the return value counts.
  uint32_t unreadOutA = 0;
  uint32_t unreadOutB = 0;
  return callbacks->DeliverClientPayload(type, payload, &result, &unreadOutA, &unreadOutB,
                                         kClientDeliveryConstant);
}

SessionServices* ClientCallbacksOf(const UserManager* users) {
  return users != nullptr ? users->sessionServices : nullptr;
}

}  // namespace

uint32_t UserServiceSendData(const void* data, uint32_t length) {
  const UserManager* users = GetUserManager();
  SessionPeerManager* sessionPeers = GetSessionPeerManager();
  if (sessionPeers == nullptr) return 0;
  // Sending comes before the callback lookup, so peers can receive the block even when no client
  // callbacks exist.
  if (!SessionPeersSendA(sessionPeers, kUserDataMessageType, data, length, 1, 1, 0)) return 0;
  SessionServices* callbacks = ClientCallbacksOf(users);
  if (callbacks == nullptr) return 0;
  DataBlockPayload payload;
  if (!DataBlockPayloadSetData(&payload, data, length)) return 0;
  return HandOver(callbacks, kDataBlockPayloadType, &payload) != 0 ? 1 : 0;
}

uint32_t UserServiceReportSessions(const SessionCollection* collection) {
  SessionServices* callbacks = ClientCallbacksOf(GetUserManager());
  if (callbacks == nullptr || collection == nullptr) return 0;
  const Id64 unknownUser(0);
  SessionRefListPayload payload;
  const uint32_t count = collection->SessionCount();
  // The list is completed before anything is delivered: if entry 2 of 3 is null, the entries
  // already added are dropped with the payload.
  for (uint32_t i = 0; i < count; ++i) {
    const SessionDescriptor* entry = collection->SessionAt(i);
    if (entry == nullptr) return 0;
    if (!SessionRefListAdd(&payload, &unknownUser, &entry->address, &entry->sessionId, &entry->sessionKey))
      return 0;
  }
  if (count == 0) return 0;
  return HandOver(callbacks, kSessionRefListPayloadType, &payload) != 0 ? 1 : 0;
}

uint32_t UserServiceSignal() {
  SessionServices* callbacks = ClientCallbacksOf(GetUserManager());
  if (callbacks == nullptr) return 0;
  EmptyClientPayload payload;
  // Not reduced to 0 or 1 as in the other two operations: an answer of 5 stays 5.
  return HandOver(callbacks, kEmptyClientPayloadType, &payload);
}
