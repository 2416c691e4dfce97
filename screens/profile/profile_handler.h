// The profile handler: the object the profile manager owns and forwards
// to. Once per frame it takes one system notification, keeps the four
// local users' sign-in and Live states and user ids, follows the system
// user interface, reads the party list, and drives the achievement writer.
// Its queries answer who is signed in; its requests open the console's
// system screens (sign-in, friends, gamer card, player review,
// achievements) and run the optional party functions.
#pragma once

#include <cstdint>

#include "runtime/xapi/xapi_types.h"
#include "screens/profile/profile_data.h"

class PrivilegeCache;
class PresenceSetter;
class AchievementWriter;
class ProfileHandlerOperation;

class ProfileHandlerBase {
 public:
  // ProfileHandlerBaseInit: creates the privilege cache, the presence
  // setter and the achievement writer, in that order (each may be null).
  ProfileHandlerBase(int32_t achievementCount, int32_t presenceCount);
  // Deletes the presence setter, the privilege cache, then the writer.
  virtual ~ProfileHandlerBase();
  ProfileHandlerBase(const ProfileHandlerBase&) = delete;
  ProfileHandlerBase& operator=(const ProfileHandlerBase&) = delete;

  // The handler's operations, in the order of its table.
  virtual void PollSystemNotifications() = 0;
  virtual void SetSystemUIShowing(int32_t flag) = 0;
  virtual int32_t IsSystemUIShowing() = 0;
  virtual uint32_t IsUserSignedIn(int32_t user) = 0;
  virtual uint32_t IsUserSignedInToLive(int32_t user) = 0;
  virtual uint32_t TestUserXuid(int32_t user) = 0;
  virtual int32_t FirstSignedInUser() = 0;
  virtual uint32_t ShowSignInUI(uint32_t panes, int32_t mode) = 0;
  virtual int32_t GetSignInChangeUser() = 0;
  virtual uint32_t ShowGamerCardUI(int32_t user, uint64_t xuid) = 0;
  virtual uint32_t ShowAchievementsUI(int32_t user) = 0;
  virtual uint32_t PartyRequestOnSignIn(int32_t user) = 0;
  // The base answers 0; the handler reads the system's id.
  virtual uint64_t GetUserXuid(int32_t /*user*/) { return 0; }
  virtual uint32_t PartyRequestFromSession(int32_t user) = 0;
  virtual uint32_t ShowFriendsUI(int32_t user) = 0;
  virtual int32_t GetPartyMemberCount() = 0;
  virtual int32_t GetPartySessionMemberCount() = 0;
  virtual uint32_t PartyRequestForMissingMembers(int32_t user) = 0;
  virtual uint32_t IsOnlineXuidWithGuestBits(uint64_t xuid) = 0;
  virtual uint32_t ShowPlayerReviewUI(int32_t user, uint64_t xuid) = 0;
  // The operation the sign-in prompt runs once a profile was taken; the
  // handler keeps none (those callers read their settings themselves).
  virtual ProfileHandlerOperation* Operation() { return nullptr; }

  PrivilegeCache* privileges = nullptr;
  PresenceSetter* presence = nullptr;
  AchievementWriter* achievements = nullptr;

 protected:
  // Without services, as after their allocations failed (for doubles).
  ProfileHandlerBase() = default;
};

class ProfileHandler : public ProfileHandlerBase {
 public:
  // ProfileHandlerInit: the listener for the system and party areas,
  // everything else cleared; the active user is watched.
  ProfileHandler(int32_t achievementCount, int32_t presenceCount);
  // Closes the listener, then the base deletes the services.
  ~ProfileHandler() override;

  void PollSystemNotifications() override;
  void SetSystemUIShowing(int32_t flag) override { systemUIShowing = flag; }
  int32_t IsSystemUIShowing() override { return systemUIShowing; }
  uint32_t IsUserSignedIn(int32_t user) override;
  uint32_t IsUserSignedInToLive(int32_t user) override;
  uint32_t TestUserXuid(int32_t user) override;
  int32_t FirstSignedInUser() override;
  uint32_t ShowSignInUI(uint32_t panes, int32_t mode) override;
  int32_t GetSignInChangeUser() override { return signInChangeUser; }
  uint32_t ShowGamerCardUI(int32_t user, uint64_t xuid) override;
  uint32_t ShowAchievementsUI(int32_t user) override;
  uint32_t PartyRequestOnSignIn(int32_t user) override;
  uint64_t GetUserXuid(int32_t user) override;
  uint32_t PartyRequestFromSession(int32_t user) override;
  uint32_t ShowFriendsUI(int32_t user) override;
  int32_t GetPartyMemberCount() override { return partyMemberCount; }
  int32_t GetPartySessionMemberCount() override { return partySessionMemberCount; }
  uint32_t PartyRequestForMissingMembers(int32_t user) override;
  uint32_t IsOnlineXuidWithGuestBits(uint64_t xuid) override;
  uint32_t ShowPlayerReviewUI(int32_t user, uint64_t xuid) override;

  // The internal steps of the per-frame update.
  int32_t MapSystemNotification(uint32_t id, uintptr_t param);
  void RefreshSignInStates();
  void CheckActiveUserSignInChange();
  void CountPartySessionMembers();

  HANDLE listener = nullptr;
  int32_t systemUIShowing = 0;
  int32_t refreshedThisPoll = 0;
  int32_t watchActiveUser = 1;
  uint32_t previousSignedInMask = 0;
  uint32_t signedInMask = 0;
  int32_t signedInCount = 0;
  uint32_t liveMask = 0;
  int32_t liveCount = 0;
  uint32_t deferredRefreshTick = 0;
  int32_t deferredRefreshPending = 0;
  int32_t signInChangeUser = 0;
  uint64_t userIds[profile_data::kUserCount] = {};
  uint8_t partyList[profile_data::kPartyListBytes] = {};
  int32_t partyMemberCount = 0;
  int32_t partySessionMemberCount = 0;

 protected:
  // Without services or listener, as after every creation failed: the
  // state doubles in tests start from.
  ProfileHandler() = default;

 private:
  // The pattern of every request: accepted (0) answers 1, and a request
  // that opens a system screen marks the interface as showing at once.
  uint32_t Accepted(DWORD status, bool marksShowing);
  void ReadPartyList();
};

// On the calling thread's current heap; null when the allocation failed.
ProfileHandler* CreateProfileHandler(int32_t achievementCount, int32_t presenceCount);

// The handler's Live count (the shared one-word accessor at that place).
inline int32_t GetLiveCount(const ProfileHandler* handler) {
  return handler != nullptr ? handler->liveCount : 0;
}
