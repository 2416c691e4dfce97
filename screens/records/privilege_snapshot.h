// Which online privileges the signed-in users hold, asked once for a
// decision: a snapshot on the caller's stack, filled from the console's
// privilege check. Multiplayer is asked for the active user; every other
// privilege for any signed-in user (all of them must hold it), the
// friends-only form only when the general one is not held.
#pragma once

#include <cstdint>

#include "runtime/xapi/xconfig.h"

namespace privilege_ids {
inline constexpr uint32_t kMultiplayer = XPRIVILEGE_MULTIPLAYER_SESSIONS;
inline constexpr uint32_t kCommunications = XPRIVILEGE_COMMUNICATIONS;
inline constexpr uint32_t kCommunicationsFriends = XPRIVILEGE_COMMUNICATIONS_FRIENDS_ONLY;
inline constexpr uint32_t kUserContent = XPRIVILEGE_USER_CREATED_CONTENT;
inline constexpr uint32_t kUserContentFriends = XPRIVILEGE_USER_CREATED_CONTENT_FRIENDS_ONLY;
inline constexpr uint32_t kViewProfiles = XPRIVILEGE_PROFILE_VIEWING;
inline constexpr uint32_t kViewFriendsProfiles = XPRIVILEGE_PROFILE_VIEWING_FRIENDS_ONLY;
inline constexpr uint32_t kVideo = XPRIVILEGE_VIDEO_COMMUNICATIONS;
inline constexpr uint32_t kVideoFriends = XPRIVILEGE_VIDEO_COMMUNICATIONS_FRIENDS_ONLY;
// The user index that asks about every signed-in user at once.
inline constexpr uint32_t kAnySignedInUser = XUSER_INDEX_ANY;
}  // namespace privilege_ids

class PrivilegeSnapshot {
 public:
  PrivilegeSnapshot() = default;
  virtual ~PrivilegeSnapshot();

  uint32_t filled = 0;  // the valid word: 1 after a fill
  uint32_t multiplayer = 0;
  uint32_t communications = 0;
  uint32_t communicationsFriends = 0;
  uint32_t userContent = 0;
  uint32_t userContentFriends = 0;
  uint32_t viewProfiles = 0;
  uint32_t viewFriendsProfiles = 0;
  uint32_t video = 0;
  uint32_t videoFriends = 0;
};

// Every word 0 (not valid).
void ConstructPrivilegeSnapshot(PrivilegeSnapshot* snapshot);
// Asks the privileges in their order; a failing check gives 0 for the words
// it decides and the fill goes on; valid is 1 afterwards.
void FillPrivilegeSnapshot(PrivilegeSnapshot* snapshot);
// Nothing to release; the words stay as they are.
void DestroyPrivilegeSnapshot(PrivilegeSnapshot* snapshot);
// The deleting form for a snapshot on a heap (bit 0 of flags: free it).
PrivilegeSnapshot* DeletePrivilegeSnapshot(PrivilegeSnapshot* snapshot, uint32_t flags);
// 1 when the snapshot is valid and holds the privilege (one of the ids
// above); 0 for a snapshot never filled.
uint32_t SnapshotHolds(const PrivilegeSnapshot* snapshot, uint32_t privilege);
