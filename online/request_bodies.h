// The operation bodies of the sign-on, session, session-record and small
// operations. Each registers its operation kind, refuses while a conflicting
// kind is pending or the user's state does not allow it, builds its
// operation object with the request payload and creates the first request.
#pragma once

#include <cstdint>

#include "online/online_operation.h"
#include "online/request_payload.h"
#include "online/request_payloads.h"
#include "online/service/operation_registry.h"
#include "online/session_info.h"
#include "online/session_operation.h"
#include "online/session_payloads.h"
#include "online/session_record_operation.h"
#include "online/sign_on_operation.h"
#include "online/values/typed_value_record.h"

class OnlineConfig;
class SessionDescriptor;

// The small operation classes: one request each, whose end ends the
// operation with the request's status and value.
class FriendListOperation : public OnlineOperation {
 public:
  IdWordsPayload payload;
};

class Kind30Operation : public OnlineOperation {
 public:
  ElementListPayload payload;
};

// The host selection: only the type-15 payload goes to its request.
class QosServiceLookupOperation : public OnlineOperation {
 public:
  QosServiceLookupOperation() = default;  // QosServiceLookupOperationCtor
  // QosServiceLookupOperationDtor: type 16 first, then 15, then 14.
  ~QosServiceLookupOperation() override = default;
  uint32_t CheckRequest(OnlineRequest* request) override;  // QosServiceLookupOperationPollRequest

  TextListPayload textListPayload;
  WordListPayload wordListPayload;
  HolderTextPayload holderTextPayload;
  uint32_t word = 0;
};

uint32_t QosServiceLookupOperationPollRequest(QosServiceLookupOperation* operation, OnlineRequest* request);

// The request kinds of sign-on and sign-off: sign-off leaves a session
// it is in (41), a session it hosts alone (7), or only signs off (2).
inline constexpr uint32_t kSignOnRequestKind = 1;
inline constexpr uint32_t kSignOffRequestKind = 2;
inline constexpr uint32_t kSignOffHostingRequestKind = 7;
inline constexpr uint32_t kSignOffInSessionRequestKind = 41;
// Sign-off from a session: the delete that follows the leave.
inline constexpr uint32_t kSignOffDeleteRequestKind = 8;
// The same numbers as the refusal codes of the bodies: the session's host
// address is the local one.
inline constexpr uint32_t kOpHostIsLocal = 0x40000008;

// Refused while signed on or while a sign-on/sign-off is pending; a
// configuration whose third setting is 0 is a bad argument. Keeps the
// title id and first setting in the user manager.
OperationRecord BeginOnlineStart(OperationRecord* out, const OnlineConfig* config);
// Refused while not signed on or while a sign-on/sign-off is pending.
OperationRecord BeginSessionReset(OperationRecord* out);
// The request kind sign-off asks for in a session state.
uint32_t SignOffRequestKind(uint32_t sessionState);
// A session started from a description and caller data: refused in a
// session, while an element list is sent (kind 35), without a description,
// or when the session's host is this console (kOpHostIsLocal).
OperationRecord BeginNewSessionB(OperationRecord* out, const SessionDescriptor* session, const void* data,
                                 uint32_t length);
OperationRecord BeginFriendList(OperationRecord* out, uint32_t a, uint32_t b, uint32_t c,
                                OnlineArray* results = nullptr);
// One element under an owner word (request kind 30); a null element is a bad
// argument.
OperationRecord BeginStatsWriteOne(OperationRecord* out, uint32_t owner, const PayloadElement* element);
// A list of elements (request kind 31 with the flag, which needs a session
// and gives the caller's elements the owner word; else 30). A null array, a
// count 0 or a null element is a bad argument.
OperationRecord BeginStatsWriteList(OperationRecord* out, uint32_t owner, PayloadElement* const* elements,
                                    uint32_t count, uint32_t flag);
// A typed value for a target that must accept its number (request kind 33).
OperationRecord BeginStatsRead(OperationRecord* out, uint32_t owner, const IdList* value,
                               TypedValueTarget* target);
// The session-record bodies: refused while any session or session-record
// operation is pending or in the wrong session state. Operation kind 45 (46
// with a variant): request kind 42 (start of a game, state 2).
OperationRecord BeginGameStart(OperationRecord* out, uint32_t retry, uint32_t variant);
// Operation kind 42 (43 while the event context is set): a member update,
// then a start (state 1). Mode 1 or 2 sets word B or C.
OperationRecord BeginMemberChangeB(OperationRecord* out, uint32_t mode, uint32_t peerCount, uint32_t retry,
                                   uint32_t k, uint32_t l, uint32_t m, const void* data, uint32_t length);
// Operation kind 44: request kind 41 with the code
// (end of a game, states 2 and 3).
OperationRecord BeginRequestVarKindA(OperationRecord* out, uint32_t code);
// Operation kind 47: request kind 43 (back to the
// lobby, state 3).
OperationRecord BeginRequestVarKindB(OperationRecord* out);
// Operation kind 60: the host selection; the request may set the retry word.
OperationRecord BeginHostSelection(OperationRecord* out, uint32_t* retryWord);
