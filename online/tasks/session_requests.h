// The session service's requests as the session tasks send them: a message
// to the session service with the session handle (big-endian) as its block
// and the task's overlapped record, and the results every session task
// tolerates.
#pragma once

#include <cstdint>

#include "runtime/xapi/xapi_types.h"

class OnlineTaskCore;

// While the hub's checks are suppressed or have failed, a session task's
// time-out is cut to the base time-out at the most.
void CapTimeoutWhileHubChecks(OnlineTaskCore* task);
// 0, 997 (pending) or the platform's error.
uint32_t SendSessionRequest(uint32_t message, int32_t sessionHandle, OVERLAPPED* request);
// A Win32-facility result, 0x80155100 or 0x80155206: the session is gone
// or the request did not matter; the task goes on as after success.
uint32_t SessionResultTolerated(uint32_t hr);
// The finished request's extended error; a bare Win32 number (a cancelled
// request's) reads as its HRESULT.
uint32_t SessionRequestResult(const OVERLAPPED* request);
// The record still pends. The service may finish it on its own thread: the
// status is read with acquire, so the results written before it are seen.
inline bool RequestPending(const OVERLAPPED& request) {
  return __atomic_load_n(&request.Internal, __ATOMIC_ACQUIRE) == ERROR_IO_PENDING;
}

// The session leave (message 0xB0013) for remote members by their user ids
// or local members by their controller indices. The block: the handle
// (big-endian), the form (0 ids, 1 controller indices), the count
// (big-endian) and the list (big-endian 64- or 32-bit items). 0, 997 or the
// platform's error.
inline constexpr uint32_t kXmsgSessionLeave = 0xB0013;
inline constexpr uint8_t kSessionLeaveByIds = 0;
inline constexpr uint8_t kSessionLeaveByIndices = 1;
uint32_t SessionLeaveRemoteRequest(int32_t sessionHandle, uint32_t count, const uint64_t* userIds,
                                   OVERLAPPED* request);
uint32_t SessionLeaveLocalRequest(int32_t sessionHandle, uint32_t count, const uint32_t* userIndices,
                                  OVERLAPPED* request);

// The session start (message kXmsgSessionStart; block: the handle and the flags,
// big-endian).
uint32_t SessionStartRequest(int32_t sessionHandle, uint32_t flags, OVERLAPPED* request);
// The pre-start request (message kXmsgSessionPreStart, the platform's; block: the handle, the flags, the
// value, the size word and the result buffer's message-block handle, all
// big-endian). Without a request record it is the size query: 122 with the
// size the service needs in `*size`. With one, the buffer of `*size` bytes
// (registered as `bufferHandle`) receives the service's output.
uint32_t SessionPreStartRequest(int32_t sessionHandle, uint32_t flags, uint64_t value, uint32_t* size,
                                uint32_t bufferHandle, OVERLAPPED* request);

// The session join (message 0xB0012) of local users by their controller
// indices or remote users by their ids, with one private-slot flag each.
// The block: the handle, the form (as the leave's), the count, the list and
// the flags (all big-endian).
inline constexpr uint32_t kXmsgSessionJoin = 0xB0012;
uint32_t SessionJoinLocalRequest(int32_t sessionHandle, uint32_t count, const uint32_t* userIndices,
                                 const uint32_t* privateFlags, OVERLAPPED* request);
uint32_t SessionJoinRemoteRequest(int32_t sessionHandle, uint32_t count, const uint64_t* userIds,
                                  const uint32_t* privateFlags, OVERLAPPED* request);
// The session modify (message 0xB0018; block: handle, flags, public and
// private slots, big-endian). Flags with both 0x200 and 0x800 are refused
// with 87 before anything is sent.
inline constexpr uint32_t kXmsgSessionModify = 0xB0018;
inline constexpr uint32_t kSessionFlagOption = 0x200;
inline constexpr uint32_t kSessionFlagExclusive = 0x800;
uint32_t SessionModifyRequest(int32_t sessionHandle, uint32_t flags, uint32_t publicSlots,
                              uint32_t privateSlots, OVERLAPPED* request);

// A session's identity as the session service reads and writes it: the
// session id, the host's address block and the key (60 bytes).
struct SessionIdentity {
  uint8_t sessionId[8] = {};
  uint8_t hostAddress[36] = {};
  uint8_t key[16] = {};
};
static_assert(sizeof(SessionIdentity) == 60);

// The session create: a new service handle into *sessionHandle, then
// message 0xB0010 with the identity (a client's is sent; a host's is written
// back into `identity` with the nonce) through the two message-block handles
// the caller registered for them. The handle stays open whatever the answer:
// the caller closes it (XSessionCloseHandle) when it gives the session up.
uint32_t SessionCreateRequest(uint32_t flags, uint32_t userIndex, uint32_t publicSlots, uint32_t privateSlots,
                              uint32_t nonceBlock, const SessionIdentity* identity, uint32_t identityBlock,
                              OVERLAPPED* request, int32_t* sessionHandle);
// The host change (message 0xB001E): user 0..3 has the service write the new
// identity into the registered block; 254 sends the identity it holds.
uint32_t SessionHostChangeRequest(int32_t sessionHandle, uint32_t userIndex, const SessionIdentity* identity,
                                  uint32_t identityBlock, OVERLAPPED* request);
// One context value of a user (message 0xB0006; its result is not read).
uint32_t XMsgRequestHelper(uint32_t userIndex, uint32_t contextId, uint32_t value);
// One property of a user (message 0xB0007; its bytes as given).
uint32_t SetUserPropertyRequest(uint32_t userIndex, uint32_t propertyId, uint32_t byteCount,
                                const void* data);

struct KeyedValue;
// Publishes one entry of a property set the way the session tasks do:
// contexts (top four id bits 0) and properties with bit 15 set are not
// published here; types 1, 6, 10 send the 4-byte value, 8 and 11 the 8-byte
// value (big-endian), 12 and 13 their block; other types nothing. 1 when a
// property was sent.
uint32_t PublishUserProperty(uint32_t userIndex, const KeyedValue& entry);
inline bool PropertyIsContext(uint32_t id) { return (id & 0xF0000000u) == 0; }
