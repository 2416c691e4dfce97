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
