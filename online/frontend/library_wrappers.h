// The front end's one-call wrappers over the online library: each takes the
// FrontEndState first (and reads nothing of it), fetches the library's root
// and, while the library runs, calls one entry; without the root each
// answers its offline default.
#pragma once

#include <cstdint>

struct FrontEndState;

uint32_t ForwardFloatToUserManager(FrontEndState* state, float value);  // 1 (0)
uint32_t GetLibraryIndexA(FrontEndState* state);                        // the host's index (0)
uint32_t IsLibraryIndexA(FrontEndState* state, uint32_t index);         // (index == 0)
uint32_t GetLibraryIndexB(FrontEndState* state);                        // the local index (0)
uint32_t SetPeerRecordFlag(FrontEndState* state, uint32_t flag, uint32_t key);
uint32_t GetPeerRecordFlag(FrontEndState* state, uint32_t key);
uint32_t IsUserKnownToLibrary(FrontEndState* state, uint32_t key);
uint32_t ReportFrameTiming(FrontEndState* state, uint32_t slowFrame, uint32_t value);
uint32_t IsNetworkCoreF(FrontEndState* state);
uint32_t IsParticipantReachable(FrontEndState* state, uint32_t key);
uint32_t GetOnlineUserStateA(FrontEndState* state);
uint32_t IsOnlineUserStateB(FrontEndState* state);
uint32_t IsOnlineServiceStateF(FrontEndState* state);
uint32_t GetNetworkClock(FrontEndState* state);
uint32_t GetNetworkCoreB(FrontEndState* state);
uint32_t RunUserServiceOpC(FrontEndState* state);

// User-0 requests: 0 while user 0's slot is pending or without the
// library; else the request is recorded in user 0's slot and 1.
uint32_t BeginLeaveRequestA(FrontEndState* state);
uint32_t BeginLeaveRequestB(FrontEndState* state);
uint32_t BeginLobbyServiceRequest(FrontEndState* state);
uint32_t BeginSessionRequest(FrontEndState* state);
uint32_t BeginEndRequest(FrontEndState* state);
uint32_t BeginVarRequestA(FrontEndState* state);

// 1 when the member of the key is a friend: of the game's active user
// (allUsers 0), or of every local user signed in online (allUsers set; 1
// when none is). A member is its own friend; 0 without the library or for
// a key the library does not know.
uint32_t IsFriendOfLocalUser(FrontEndState* state, uint32_t key, uint32_t allUsers);
// The 64-bit id of the member of the key (0 when unknown or offline).
uint64_t GetUserIdForKey(uint32_t key);

// 1 while any user 0..4 has a request pending.
uint32_t AnyUserRequestPending(FrontEndState* state);
// Hands user u's pending request to the library's dispatch and keeps the
// answer as the slot's result word: the answer, or 0 without the library or
// a pending request.
uint32_t DispatchUserRequest(FrontEndState* state, uint32_t user);
// User u's slot result word.
uint32_t ReadUserSlotResult(FrontEndState* state, uint32_t user);

// A session message to every peer; 1 when the library took it.
uint32_t SendSessionMessage(FrontEndState* state, uint32_t id, const uint8_t* data, uint32_t size,
                            uint32_t flag);
// Publishes the local member's session value under the id; non-zero when
// done.
uint32_t WriteSessionValue(FrontEndState* state, uint32_t id, const uint8_t* data, uint32_t size);
// Reads the participant's session value into data (zeroed first): 1 when
// exactly size bytes were read, 0 when the participant is unreachable or
// the read fell short.
uint32_t ReadSessionValue(FrontEndState* state, uint32_t id, uint32_t key, uint8_t* data, uint32_t size);
