// The session service's requests as the session tasks send them: a message
// to the session service with the session handle (big-endian) as its block
// and the task's overlapped record, and the results every session task
// tolerates.
#pragma once

#include <cstdint>

#include "runtime/xapi/xapi_types.h"

// 0, 997 (pending) or the platform's error.
uint32_t SendSessionRequest(uint32_t message, int32_t sessionHandle, OVERLAPPED* request);
// A Win32-facility result, 0x80155100 or 0x80155206: the session is gone
// or the request did not matter; the task goes on as after success.
uint32_t SessionResultTolerated(uint32_t hr);
// The finished request's extended error; a bare Win32 number (a cancelled
// request's) reads as its HRESULT.
uint32_t SessionRequestResult(const OVERLAPPED* request);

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
