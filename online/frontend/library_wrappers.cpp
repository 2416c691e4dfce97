/*
 * Turns the front end's calls into single calls on the online library's root, fetched anew through
 * `RootServiceGet` in each wrapper because it can be null at one call and present at the next. The
 * request wrappers hand the operation record the library returns to user 0's slot, which
 * `online_layer.cpp` keeps. `DispatchUserRequest` and `AnyUserRequestPending` then work on the
 * slots, and `FinishUserRequest` there settles them. Apart from those slots no state is shared, so
 * the plain queries may be called in any order.
 */
#include "online/frontend/library_wrappers.h"

#include <cstring>

#include "engine/game_root.h"
#include "online/frontend/online_frontend_data.h"
#include "online/frontend/online_layer.h"
#include "online/frontend/profile_checks.h"
#include "online/root/online_root.h"
#include "online/values/id_values.h"
#include "runtime/xapi/xconfig.h"

namespace {

// Lobby service request arguments.
constexpr uint32_t kLobbyServiceWord = 60;
// The session request's value.
constexpr uint32_t kSessionRequestValue = 1;

// The busy test has to come before `begin`: `BeginUserSlot` overwrites whatever handle the slot
// holds, so starting a second request would lose track of the first. An answer of 1 means recorded
// as pending, not succeeded; the outcome comes later from `FinishUserRequest`.
template <typename Begin>
uint32_t BeginLibraryUserRequest(Begin begin) {
  if (IsUserSlotBusy(frontend_data::kLibraryUser) != 0) return 0;
  OnlineRoot* root = RootServiceGet();
  if (root == nullptr) return 0;
  return BeginUserSlot(frontend_data::kLibraryUser, begin(root));
}

}  // namespace

// The 1 says only that the root was there to take the value.
uint32_t ForwardFloatToUserManager(FrontEndState*, float value) {
  OnlineRoot* root = RootServiceGet();
  if (root == nullptr) return 0;
  root->ApiSetUserManagerFloat(value);
  return 1;
}

uint32_t GetLibraryIndexA(FrontEndState*) {
  OnlineRoot* root = RootServiceGet();
  return root != nullptr ? root->ApiGetAnnouncedPeerKey() : 0;
}

// Offline the index reads as 0, so index 0 matches and index 3 does not; test for a running
// library first where 0 would mislead.
uint32_t IsLibraryIndexA(FrontEndState* state, uint32_t index) {
  return GetLibraryIndexA(state) == index ? 1 : 0;
}

uint32_t GetLibraryIndexB(FrontEndState*) {
  OnlineRoot* root = RootServiceGet();
  return root != nullptr ? root->ApiGetLocalPeerKey() : 0;
}

uint32_t SetPeerRecordFlag(FrontEndState*, uint32_t flag, uint32_t key) {
  OnlineRoot* root = RootServiceGet();
  return root != nullptr ? root->ApiUserRecordQueryA(flag, key) : 0;
}

uint32_t GetPeerRecordFlag(FrontEndState*, uint32_t key) {
  OnlineRoot* root = RootServiceGet();
  return root != nullptr ? root->ApiUserRecordQueryB(key) : 0;
}

uint32_t IsUserKnownToLibrary(FrontEndState*, uint32_t key) {
  OnlineRoot* root = RootServiceGet();
  return root != nullptr ? root->ApiUserRecordQueryC(key) : 0;
}

// Only the low 16 bits of the value are passed on: 0x12345 arrives as 0x2345.
uint32_t ReportFrameTiming(FrontEndState*, uint32_t slowFrame, uint32_t value) {
  OnlineRoot* root = RootServiceGet();
  return root != nullptr ? root->ApiNetworkCoreH(slowFrame, value & 0xFFFFu) : 0;
}

uint32_t IsNetworkCoreF(FrontEndState*) {
  OnlineRoot* root = RootServiceGet();
  return root != nullptr ? root->ApiNetworkCoreF() : 0;
}

uint32_t IsParticipantReachable(FrontEndState*, uint32_t key) {
  OnlineRoot* root = RootServiceGet();
  return root != nullptr ? root->ApiSessionPeersQueryNetSession(key) : 0;
}

uint32_t GetOnlineUserStateA(FrontEndState*) {
  OnlineRoot* root = RootServiceGet();
  return root != nullptr ? root->ApiGetUserStateA() : 0;
}

uint32_t IsOnlineUserStateB(FrontEndState*) {
  OnlineRoot* root = RootServiceGet();
  return root != nullptr ? root->ApiGetUserStateB() : 0;
}

// State B gates the query: while it is 0 the session peers are not asked at all.
uint32_t IsOnlineServiceStateF(FrontEndState*) {
  OnlineRoot* root = RootServiceGet();
  if (root == nullptr || root->ApiGetUserStateB() == 0) return 0;
  return root->ApiSessionPeersF();
}

uint32_t GetNetworkClock(FrontEndState*) {
  OnlineRoot* root = RootServiceGet();
  return root != nullptr ? root->ApiNetworkCoreQuery() : 0;
}

uint32_t GetNetworkCoreB(FrontEndState*) {
  OnlineRoot* root = RootServiceGet();
  return root != nullptr ? root->ApiNetworkCoreB() : 0;
}

uint32_t RunUserServiceOpC(FrontEndState*) {
  OnlineRoot* root = RootServiceGet();
  return root != nullptr ? root->ApiUserServiceOpC() : 0;
}

uint32_t BeginLeaveRequestA(FrontEndState*) {
  return BeginLibraryUserRequest([](OnlineRoot* root) { return root->ApiBeginPendingDrain(); });
}

uint32_t BeginLeaveRequestB(FrontEndState*) {
  return BeginLibraryUserRequest([](OnlineRoot* root) { return root->ApiBeginPendingDrainB(); });
}

uint32_t BeginLobbyServiceRequest(FrontEndState*) {
  return BeginLibraryUserRequest(
      [](OnlineRoot* root) { return root->ApiBeginMemberChangeB(kLobbyServiceWord, kLobbyServiceWord); });
}

uint32_t BeginSessionRequest(FrontEndState*) {
  return BeginLibraryUserRequest(
      [](OnlineRoot* root) { return root->ApiBeginGameStart(kSessionRequestValue); });
}

uint32_t BeginEndRequest(FrontEndState*) {
  return BeginLibraryUserRequest([](OnlineRoot* root) { return root->ApiBeginRequestVarKindB(); });
}

uint32_t BeginVarRequestA(FrontEndState*) {
  return BeginLibraryUserRequest([](OnlineRoot* root) { return root->ApiBeginRequestVarKindA(); });
}

// The library works on a local copy of the handle, so the stored one stays as it was. The slot
// also stays pending: only the result word changes, and `FinishUserRequest` later replaces it with
// the operation's result code.
uint32_t DispatchUserRequest(FrontEndState*, uint32_t user) {
  OnlineRoot* root = RootServiceGet();
  if (IsUserSlotBusy(user) == 0 || root == nullptr) return 0;
  OperationRecord handle = GetUserRequestHandle(user);
  const uint32_t result = root->ApiOperationRegistryDispatch(&handle);
  SetUserSlotResultWord(user, result);
  return result;
}

uint32_t ReadUserSlotResult(FrontEndState*, uint32_t user) { return GetUserSlotResultWord(user); }

// `IsUserSlotBusy` answers 0 or 1, so the OR is itself 0 or 1.
uint32_t AnyUserRequestPending(FrontEndState*) {
  uint32_t any = 0;
  for (uint32_t u = 0; u < frontend_data::kRequestSlotUsers; ++u) any |= IsUserSlotBusy(u);
  return any;
}

uint32_t SendSessionMessage(FrontEndState*, uint32_t id, const uint8_t* data, uint32_t size, uint32_t flag) {
  OnlineRoot* root = RootServiceGet();
  return root != nullptr ? root->ApiSessionPeersA(id, data, size, flag) : 0;
}

uint32_t WriteSessionValue(FrontEndState*, uint32_t id, const uint8_t* data, uint32_t size) {
  OnlineRoot* root = RootServiceGet();
  return root != nullptr ? root->ApiSessionPeersD(id, data, size) : 0;
}

// The buffer is zeroed before any check, so an early 0 leaves zeros in it and not the caller's old
// bytes. With size 4, a library answer of 3 gives 0 and only 4 gives 1.
uint32_t ReadSessionValue(FrontEndState* state, uint32_t id, uint32_t key, uint8_t* data, uint32_t size) {
  if (data != nullptr) std::memset(data, 0, size);
  OnlineRoot* root = RootServiceGet();
  if (root == nullptr || data == nullptr || IsParticipantReachable(state, key) == 0) return 0;
  // A short read counts as not read.
  return root->ApiSessionPeersE(id, key, data, size) == size ? 1 : 0;
}

uint32_t IsFriendOfLocalUser(FrontEndState*, uint32_t key, uint32_t allUsers) {
  OnlineRoot* root = RootServiceGet();
  if (root == nullptr) return 0;
  // The member's own key is settled before the lookup, so it needs no user record.
  if (root->ApiGetLocalPeerKey() == key) return 1;
  NameAndId found;
  if (root->ApiUserRecordLookup(key, &found) == 0) return 0;
  const uint64_t id = found.id.value;
  if (allUsers != 0) {
    if (ProfileManagerPresent() == 0) return 0;
    // The answers are ANDed over the four local users, starting from 1: with users 0 and 2 online,
    // a yes for 0 and a no for 2 give 0, and the loop ends there. A user failing either profile
    // check is skipped.
    uint32_t result = 1;
    for (int32_t u = 0; u < 4 && result != 0; ++u) {
      if (ProfileUserCheckA(u) == 0 || ProfileUserCheckB(u) == 0) continue;
      BOOL answer = 0;
      // A failed call leaves the result as it was, so it does not count as a no here.
      if (XamUserAreUsersFriends(DWORD(u), &id, 1, &answer, nullptr) == 0) result &= answer != 0 ? 1 : 0;
    }
    return result;
  }
  const GameRoot* game = GetGameRoot();
  const DWORD user = game != nullptr ? game->head.words[RootHeadWord::kActiveUser] : 0xFFFFFFFFu;
  BOOL answer = 0;
  // Here a failed call does count as not a friend, since there is only the one user to ask.
  return XamUserAreUsersFriends(user, &id, 1, &answer, nullptr) == 0 && answer != 0 ? 1 : 0;
}

uint64_t GetUserIdForKey(uint32_t key) {
  OnlineRoot* root = RootServiceGet();
  if (root == nullptr) return 0;
  NameAndId found;
  root->ApiUserRecordLookup(key, &found);
  return found.id.value;
}
