/*
 * Follows who is signed in at the console's four user places and how many party members share
 * their session, and passes requests for system screens on to the console. PollSystemNotifications
 * drives it: one call takes at most one notification, turns it into an event code, and on a
 * sign-in change rebuilds the masks before comparing them for the active user. IsUserSignedIn and
 * IsUserSignedInToLive read those masks, so their answers are as old as the last refresh. The base
 * class owns the privilege cache, presence setter and achievement writer used along the way.
 */
#include "screens/profile/profile_handler.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "base/blob.h"
#include "engine/core/heap_object.h"
#include "engine/game_root.h"
#include "engine/records/root_parts.h"
#include "online/front_end_state.h"
#include "runtime/xapi/kernel_object.h"
#include "runtime/xapi/xconfig.h"
#include "runtime/xapi/xnotify.h"
#include "runtime/xapi/xtime.h"
#include "runtime/xapi/xui.h"
#include "screens/profile/privilege_cache.h"
#include "screens/profile/profile_services.h"

namespace pd = profile_data;

namespace {

bool ValidListener(HANDLE h) { return h != nullptr && h != INVALID_HANDLE_VALUE; }

uint32_t UserBit(int32_t user) { return uint32_t{1} << user; }

int32_t RootActiveUser() { return GetActiveUser(GetGameRoot()); }

}  // namespace

ProfileHandlerBase::ProfileHandlerBase(int32_t achievementCount, int32_t presenceCount) {
  // The privilege cache is null when its allocation failed, so code using these pointers tests
  // them first.
  privileges = CreatePrivilegeCache();
  presence = CreatePresenceSetter(presenceCount);
  achievements = CreateAchievementWriter(achievementCount);
}

ProfileHandlerBase::~ProfileHandlerBase() {
  if (presence != nullptr) DeleteHeapObject(presence, 1);
  presence = nullptr;
  if (privileges != nullptr) DeleteHeapObject(privileges, 1);
  privileges = nullptr;
  if (achievements != nullptr) DeleteHeapObject(achievements, 1);
  achievements = nullptr;
}

ProfileHandler::ProfileHandler(int32_t achievementCount, int32_t presenceCount)
    : ProfileHandlerBase(achievementCount, presenceCount) {
  HANDLE h = XamNotifyCreateListener(pd::kListenerAreas);
  listener = ValidListener(h) ? h : nullptr;
}

ProfileHandler::~ProfileHandler() {
  if (ValidListener(listener)) {
    CloseHandle(listener);
    listener = nullptr;
  }
}

ProfileHandler* CreateProfileHandler(int32_t achievementCount, int32_t presenceCount) {
  return NewHeapObject<ProfileHandler>(achievementCount, presenceCount);
}

void ProfileHandler::PollSystemNotifications() {
  refreshedThisPoll = 0;
  DWORD id = 0;
  uintptr_t param = 0;
  if (XNotifyGetNext(listener, 0, &id, &param) != 0) {
    const int32_t code = MapSystemNotification(id, param);
    if (code == pd::kEventSignIn) {
      // A newer sign-in notice replaces a waiting refresh: either the wait starts again or the
      // states are read at once.
      deferredRefreshPending = 0;
      int32_t signedIn = 0;
      for (int32_t u = 0; u < pd::kUserCount; ++u) {
        if (XamUserGetSigninState(DWORD(u)) != pd::kSignedOut) ++signedIn;
      }
      // With everybody signed out the console may still be swapping
      // profiles: look again a second later.
      if (signedIn == 0) {
        deferredRefreshTick = GetTickCount();
        deferredRefreshPending = 1;
      } else {
        RefreshSignInStates();
        CheckActiveUserSignInChange();
      }
    }
    // The codes are tested as bits against 0x16 (binary 10110): 2 and 22 share bits with it, while
    // 1 and 8 give 0.
    if ((code & pd::kPartyEventBits) != 0) ReadPartyList();
  }
  // Unsigned subtraction keeps the wait right when the tick counter wraps: from 0xFFFFFF00 to
  // 0x000002E8 is 0x3E8, that is 1000 ticks, so the refresh runs.
  if (deferredRefreshPending != 0 &&
      uint32_t(GetTickCount() - deferredRefreshTick) >= pd::kDeferredRefreshTicks) {
    deferredRefreshPending = 0;
    RefreshSignInStates();
    CheckActiveUserSignInChange();
  }
  if (achievements != nullptr) achievements->UpdateAchievementWriter();
}

void ProfileHandler::ReadPartyList() {
  const DWORD status = XamPartyGetUserList(pd::kPartyListQueryFlag, partyList);
  if (status == pd::kPartyListNoParty) std::memset(partyList, 0, sizeof(partyList));
  CountPartySessionMembers();
}

int32_t ProfileHandler::MapSystemNotification(uint32_t id, uintptr_t param) {
  if (id >= 12) return id == pd::kNotifyPartyMembers ? pd::kEventParty : pd::kEventNone;
  if (id == pd::kNotifyStorageDevices) return pd::kEventStorage;
  if (id == pd::kNotifySignInChanged) {
    // The old answers were given for the earlier users, so they are dropped at once; until a
    // refresh finds a user signed in to Live, every privilege reads as denied.
    if (privileges != nullptr) privileges->ResetPrivileges();
    return pd::kEventSignIn;
  }
  if (id == pd::kNotifySystemUi) {
    systemUIShowing = int32_t(param);
    return pd::kEventSystemUi;
  }
  return pd::kEventNone;
}

// Rebuilds the masks from nothing and keeps the old signed-in mask for comparison. A second call
// overwrites that old mask, so CheckActiveUserSignInChange has to run before the next refresh.
void ProfileHandler::RefreshSignInStates() {
  previousSignedInMask = signedInMask;
  signedInMask = 0;
  signedInCount = 0;
  liveMask = 0;
  liveCount = 0;
  refreshedThisPoll = 1;
  GameRoot* root = GetGameRoot();
  const int32_t active = RootActiveUser();
  for (int32_t u = 0; u < pd::kUserCount; ++u) {
    const uint32_t b = UserBit(u);
    const uint32_t state = XamUserGetSigninState(DWORD(u));
    if (state == pd::kSignedOut) {
      // The root must not go on naming a place that has emptied; 0xFFFFFFFF is -1 when read as
      // signed.
      if (root != nullptr && int32_t(root->head.words[RootHeadWord::kLoadedUser]) == u) {
        root->head.words[RootHeadWord::kLoadedUser] = 0xFFFFFFFFu;
      }
      continue;
    }
    if (state > pd::kSignedInToLive) continue;
    if (state == pd::kSignedInToLive) {
      if (active != u && presence != nullptr) presence->SetActiveUserPresence(u, pd::kPresenceIdle);
      liveMask |= b;
      ++liveCount;
      if (privileges != nullptr) privileges->RefreshPrivileges();
    }
    signedInMask |= b;
    ++signedInCount;
    XUSER_SIGNIN_INFO info;
    const uint64_t id =
        XamUserGetSigninInfo(DWORD(u), pd::kSigninInfoFlags, &info) == ERROR_SUCCESS ? info.xuid : 0;
    // A different profile at the active user's place counts as a change.
    if (u == active && userIds[u] != id) previousSignedInMask &= ~b;
    userIds[u] = id;
  }
  // Example for active user 1 with both masks at binary 0010: a different id has cleared the bit
  // in the previous mask, so the XOR gives 0010 although the place was signed in both times.
  const uint32_t changed = previousSignedInMask ^ signedInMask;
  // Also the value when nothing changed, so 0 alone does not tell that user 0 changed. With
  // several changes the lowest place wins: 0110 gives 1.
  signInChangeUser = 0;
  for (int32_t u = 0; u < pd::kUserCount; ++u) {
    if ((changed & UserBit(u)) != 0) {
      signInChangeUser = u;
      break;
    }
  }
}

void ProfileHandler::CheckActiveUserSignInChange() {
  const int32_t active = RootActiveUser();
  if (watchActiveUser == 0 || active < 0 || active >= pd::kUserCount || GetGameRoot() == nullptr) return;
  GameRootPart* part = GetGameRootPart();
  // The flag acts as a latch: while it is set, further changes are ignored here and the front
  // end's word is not reset again.
  if (part->words[GameRootPart::kSignInChangeFlag] != 0) return;
  const uint32_t b = UserBit(active);
  if ((previousSignedInMask & b) == (signedInMask & b)) return;
  part->words[GameRootPart::kSignInChangeFlag] = 1;
  if (QueryFrontEndStateEntry() == active) SetFrontEndStateWordA(0);
}

void ProfileHandler::CountPartySessionMembers() {
  const ByteView list(partyList, sizeof(partyList));
  partySessionMemberCount = 0;
  // Worked out wide: a count word near either end of the 32-bit range
  // would overflow; the count keeps the nearest value it can hold.
  const int64_t members = int64_t(int32_t(list.BE32(0).value_or(0))) - liveCount + 1;
  // Users of this console who are on Live count together as one: a list of 5 with liveCount 2
  // gives 5 - 2 + 1 = 4.
  partyMemberCount = int32_t(std::clamp<int64_t>(members, INT32_MIN, INT32_MAX));
  const int32_t u = FirstSignedInUser();
  if (u == -1) return;
  // The system's count may exceed the 32 records the list has room for.
  const int32_t records = std::clamp(partyMemberCount, 0, int32_t(pd::kPartyMaxMembers));
  auto record = [&](int32_t i) {
    // Record i starts at 8 + i * 120, so record 31 ends at 3848, the full size of the list.
    return list.From(pd::kPartyListHeaderBytes + size_t(i) * pd::kPartyMemberBytes);
  };
  bool found = false;
  uint32_t title = 0;
  uint64_t session = 0;
  for (int32_t i = 0; i < records; ++i) {
    const ByteView r = record(i);
    if (r.BE64(pd::kPartyMemberXuid).value_or(0) != GetUserXuid(u)) continue;
    if ((r.BE32(pd::kPartyMemberFlags).value_or(0) & pd::kPartyInSessionFlag) == 0) {
      // Out of a session the user counts alone, and the return skips the adjustment for local
      // users at the end.
      partyMemberCount = 1;
      partySessionMemberCount = 1;
      return;
    }
    title = r.BE32(pd::kPartyMemberTitleId).value_or(0);
    session = r.BE64(pd::kPartyMemberSessionId).value_or(0);
    found = true;
    break;
  }
  // Without the own record there is no session to compare with.
  if (found) {
    for (int32_t i = 0; i < records; ++i) {
      const ByteView r = record(i);
      if (r.BE32(pd::kPartyMemberTitleId).value_or(0) == title &&
          (r.BE32(pd::kPartyMemberFlags).value_or(0) & pd::kPartyInSessionFlag) != 0 &&
          r.BE64(pd::kPartyMemberSessionId).value_or(0) == session) {
        ++partySessionMemberCount;
      }
    }
  }
  partySessionMemberCount = partySessionMemberCount - liveCount + 1;
}

uint32_t ProfileHandler::IsUserSignedIn(int32_t user) {
  // The range test has to come before the shift, which is undefined for a negative count.
  return user >= 0 && user < pd::kUserCount && (signedInMask & UserBit(user)) != 0 ? 1u : 0u;
}

uint32_t ProfileHandler::IsUserSignedInToLive(int32_t user) {
  return user >= 0 && user < pd::kUserCount && (liveMask & UserBit(user)) != 0 ? 1u : 0u;
}

int32_t ProfileHandler::FirstSignedInUser() {
  for (int32_t u = 0; u < pd::kUserCount; ++u) {
    if (IsUserSignedIn(u) != 0) return u;
  }
  return -1;
}

uint64_t ProfileHandler::GetUserXuid(int32_t user) {
  if (IsUserSignedIn(user) == 0) return 0;
  uint64_t id = 0;
  return XamUserGetXUID(DWORD(user), pd::kXuidFlags, &id) == ERROR_SUCCESS ? id : 0;
}

uint32_t ProfileHandler::IsOnlineXuidWithGuestBits(uint64_t xuid) {
  // 0x0049000000000001 passes: shifted by 48 its low four bits are 9, and shifted by 54 its low
  // two are 1. With 0x0009 at the top the second test gives 0.
  return ((xuid >> pd::kXuidKindShift) & pd::kXuidKindMask) == pd::kXuidOnlineKind &&
                 ((xuid >> pd::kXuidGuestShift) & pd::kXuidGuestMask) != 0
             ? 1u
             : 0u;
}

uint32_t ProfileHandler::TestUserXuid(int32_t user) {
  // As unsigned, -1 becomes 4294967295, so one comparison rejects both ends. Unlike GetUserXuid,
  // this asks the system without looking at the mask.
  if (uint32_t(user) > 3) return 0;
  uint64_t id = 0;
  if (XamUserGetXUID(DWORD(user), pd::kXuidFlags, &id) != ERROR_SUCCESS) return 0;
  return IsOnlineXuidWithGuestBits(id);
}

uint32_t ProfileHandler::Accepted(DWORD status, bool marksShowing) {
  if (status != ERROR_SUCCESS) return 0;
  // The mark is set as soon as the system accepts, without waiting for the notice that
  // MapSystemNotification handles.
  if (marksShowing) SetSystemUIShowing(1);
  return 1;
}

uint32_t ProfileHandler::ShowSignInUI(uint32_t panes, int32_t mode) {
  // Only the two modes have a screen; any other would mark the interface as
  // showing with nothing to close it.
  if (mode != pd::kSignInModeLocal && mode != pd::kSignInModeLive) return 0;
  const uint32_t flags = mode == pd::kSignInModeLocal ? pd::kSignInFlagsLocal : pd::kSignInFlagsLive;
  return Accepted(XamShowSigninUI(panes, flags), true);
}

uint32_t ProfileHandler::ShowGamerCardUI(int32_t user, uint64_t xuid) {
  return Accepted(XamShowGamerCardUIForXUID(DWORD(user), xuid, 0), true);
}

uint32_t ProfileHandler::ShowPlayerReviewUI(int32_t user, uint64_t xuid) {
  return Accepted(XamShowPlayerReviewUI(DWORD(user), xuid), true);
}

uint32_t ProfileHandler::ShowAchievementsUI(int32_t user) {
  return Accepted(XamShowAchievementsUI(DWORD(user), 0), true);
}

uint32_t ProfileHandler::ShowFriendsUI(int32_t user) {
  return Accepted(XamShowFriendsUI(DWORD(user)), false);
}

uint32_t ProfileHandler::PartyRequestOnSignIn(int32_t user) {
  return Accepted(XamPartyCall773(DWORD(user)), false);
}

uint32_t ProfileHandler::PartyRequestFromSession(int32_t user) {
  return Accepted(XamPartyCall779(DWORD(user), pd::kParty779Flag), false);
}

uint32_t ProfileHandler::PartyRequestForMissingMembers(int32_t user) {
  // This call takes the flag before the user, the reverse of the one in PartyRequestFromSession.
  return Accepted(XamPartyCall2816(pd::kParty2816Flag, DWORD(user), 0, 0), false);
}
