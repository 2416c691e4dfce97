// The privilege cache: the console's answers to the privilege questions
// about the signed-in users, asked again whenever a user is found signed in
// to Live, so that screens and the online layer can ask every frame.
#pragma once

#include <cstdint>

class PrivilegeCacheBase {
 public:
  virtual ~PrivilegeCacheBase() = default;
};

class PrivilegeCache : public PrivilegeCacheBase {
 public:
  // PrivilegeCacheInit: every field 0 (invalid).
  PrivilegeCache() = default;
  // PrivilegeCacheDtor is the virtual destructor (DeleteHeapObject frees).
  ~PrivilegeCache() override = default;

  virtual void ResetPrivileges();
  virtual void RefreshPrivileges();
  virtual uint32_t HasMultiplayerPrivilege();
  virtual uint32_t HasCommunicationPrivilege();
  virtual uint32_t HasFriendsCommunicationPrivilege();
  virtual uint32_t HasProfileViewingPrivilege();
  virtual uint32_t HasFriendsProfileViewingPrivilege();
  virtual uint32_t HasContentPrivilege();
  virtual uint32_t HasFriendsContentPrivilege();
  virtual uint32_t HasPresencePrivilege();
  virtual uint32_t HasFriendsPresencePrivilege();

  int32_t valid = 0;
  int32_t multiplayerAllowed = 0;
  int32_t communicationsAllowed = 0;
  int32_t communicationsFriendsAllowed = 0;
  int32_t profileViewingAllowed = 0;
  int32_t profileViewingFriendsAllowed = 0;
  int32_t userContentAllowed = 0;
  int32_t userContentFriendsAllowed = 0;
  int32_t presenceAllowed = 0;
  int32_t presenceFriendsAllowed = 0;

 private:
  uint32_t Answer(int32_t field) const { return valid != 0 && field != 0 ? 1u : 0u; }
};

// On the calling thread's current heap; null when the allocation failed.
PrivilegeCache* CreatePrivilegeCache();
