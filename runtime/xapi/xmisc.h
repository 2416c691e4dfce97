// Small console calls: system messages, the debugger break and the file
// system cache size. Besides the user service's messages below, none has
// an effect here beyond being recorded.
#pragma once

#include <cstdint>
#include <vector>

#include "runtime/xapi/xapi_types.h"

// Sends a message to a system component. Recorded (with a copy of the
// buffer); answers ERROR_SUCCESS, except for the user service (component
// kXmsgUserApp, blocks big-endian):
//  - kXmsgUserContext (24 bytes: user, -, 8 zero bytes, context id, value) is
//    synchronous: ERROR_SUCCESS, or ERROR_FUNCTION_FAILED when armed with
//    InjectError("XMsgStartIORequest", ...);
//  - kXmsgAchievementWrite (8 bytes: pair count, handle of the pair array
//    from RegisterMessageBlock) answers ERROR_IO_PENDING with Internal
//    ERROR_IO_PENDING in the overlapped record, which completes after the
//    scripted polls (PollMessageRequests; every XNotifyGetNext is one) with
//    the scripted result (Internal and dwExtendedError). Refused
//    (ERROR_FUNCTION_FAILED) when armed, without an overlapped record, or
//    when the handle does not cover count * 8 bytes. The referenced pairs are
//    recorded with the message and, once it completes with success, awarded
//    (each pair a user index and an achievement id, xachievement.h).
DWORD XMsgStartIORequest(DWORD component, DWORD message, void* overlapped, void* buffer, DWORD size);
// Cancels a pending request of that overlapped record: ERROR_SUCCESS, and
// nothing is written into the record afterwards (its Internal becomes
// ERROR_CANCELLED at once). ERROR_NOT_FOUND for no pending request.
DWORD XMsgCancelIORequest(void* overlapped, BOOL wait);

inline constexpr DWORD kXmsgUserApp = 251;
inline constexpr DWORD kXmsgUserContext = 0xB0006;
inline constexpr DWORD kXmsgAchievementWrite = 0xB0008;
// The session service's messages (create 0xB0010 .. search by ids 0xB0060)
// go to the session broker. Without one they are refused at once with
// kXmsgNoSessionService; a test may script them instead
// (SetSessionServiceScripted): they then pend and complete like the
// achievement write.
inline constexpr DWORD kXmsgSessionFirst = 0xB0010;
inline constexpr DWORD kXmsgSessionLast = 0xB0060;
inline constexpr DWORD kXmsgSessionDelete = 0xB0011;
inline constexpr DWORD kXmsgSessionStart = 0xB0014;
inline constexpr DWORD kXmsgSessionEnd = 0xB0015;
// The pre-start request (block: handle, flags, 64-bit value, size word,
// result buffer handle; 24 bytes, big-endian). Without an overlapped record
// it asks for the size: the needed size goes into the block's size word and
// the answer is ERROR_INSUFFICIENT_BUFFER while the given size is smaller.
inline constexpr DWORD kXmsgSessionPreStart = 0xB001A;
inline constexpr DWORD kXmsgSessionPreStartBlockBytes = 24;
// The result size the scripted service asks for by default: room for a
// small per-session record, as a real service's answer would be.
inline constexpr DWORD kScriptedPreStartBytes = 64;
inline constexpr DWORD kXmsgNoSessionService = 0x80151000;
// The invitation send to the system service 0xFC (block: user index, count,
// the text's message-block handle, its length in UTF-16 units, then the ids;
// big-endian). It needs an overlapped record, pends and completes like the
// achievement write. The message number is the service's next after the
// text verification (0xB0011), so the two never meet.
inline constexpr DWORD kXmsgInviteSend = 0xB0012;
// The session create (block: handle, flags, user, public and private
// slots, the identity block's and the nonce's message-block handles, then
// the 60 identity bytes: session id, host address, key; big-endian words)
// and the host change (block: handle, user, the identity block's handle,
// then the 60 identity bytes). A host's create, and a host change for a
// local user (0..3), have the service write the session's identity (and
// the create's 8-byte nonce) into the blocks when they complete.
inline constexpr DWORD kXmsgSessionCreate = 0xB0010;
inline constexpr DWORD kXmsgSessionHostChange = 0xB001E;
inline constexpr DWORD kSessionIdentityBytes = 60;
// One user property (block: user, property id, byte count, the bytes);
// synchronous like the user context.
inline constexpr DWORD kXmsgUserProperty = 0xB0007;
// The session service's handles: numbers of the service (never kernel
// handles). Open gives a new one; close gives it back (0, or
// ERROR_INVALID_HANDLE for one that is not open).
int32_t XSessionOpenHandle();
DWORD XSessionCloseHandle(int32_t handle);
// Logged and counted; never stops the program.
void DbgBreakPoint();
// Sets the number of 4 KB elements of the file-system cache of a partition;
// recorded. Answers ERROR_SUCCESS.
DWORD FscSetCacheElementCount(DWORD partition, DWORD count);

namespace zorn::xapi {

struct RecordedMessage {
  DWORD component;
  DWORD message;
  std::vector<uint8_t> buffer;
  // The bytes a block referenced through a handle (the achievement pairs).
  std::vector<uint8_t> referenced;
  // What the call answered.
  DWORD status = ERROR_SUCCESS;
};

// Blocks that message blocks refer to: the game registers the memory and
// writes the handle into the block, never a host address. Handles are
// non-zero; a released or unknown handle refers to nothing.
uint32_t RegisterMessageBlock(const void* data, size_t size);
void ReleaseMessageBlock(uint32_t handle);
// The memory of a registered block when it covers `size` bytes, else null
// (the platform writes a transfer into it).
uint8_t* MessageBlockData(uint32_t handle, size_t size);

// How the next asynchronous user-service requests complete: after `polls`
// polls (at least 1) with `result` (0 = success). Queued scripts are used in
// order; without one a request completes after one poll with success.
struct MessageCompletion {
  int polls = 1;
  DWORD result = ERROR_SUCCESS;
};
void QueueMessageCompletion(const MessageCompletion& completion);
// While on, session messages with an overlapped record pend and complete by
// the queued completions (a broker's stand-in for tests); off (the default):
// refused with kXmsgNoSessionService.
void SetSessionServiceScripted(bool on);
// The result size the scripted pre-start size query answers (its default
// kScriptedPreStartBytes; reset with SetSessionServiceScripted).
void SetScriptedPreStartSize(DWORD bytes);
// Copies bytes into the start of a registered block (the session
// service's writes); false when the handle is unknown or the block smaller.
bool WriteMessageBlock(uint32_t handle, const void* bytes, size_t n);
// Session handles open now.
size_t OpenSessionHandleCount();
// The identity the scripted service gives the session of a handle (the
// host's address is the title's).
void ScriptedSessionIdentity(int32_t handle, uint8_t out[kSessionIdentityBytes]);
// The nonce the scripted service gives a created session.
uint64_t ScriptedSessionNonce(int32_t handle);
// One poll of the pending asynchronous requests.
void PollMessageRequests();
size_t PendingMessageRequestCount();
std::vector<RecordedMessage> RecordedMessages();
int DbgBreakPointCount();
DWORD FscCacheElementCount();
void ResetMiscForTests();

}  // namespace zorn::xapi
