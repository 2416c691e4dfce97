// The active user's privileges asked once for a decision: a snapshot on the
// caller's stack, filled from the console's user API (multiplayer, user
// content, profile viewing for everyone and for friends only).
#pragma once

#include <cstdint>

#include "runtime/xapi/xconfig.h"

namespace privilege_ids {
inline constexpr uint32_t kMultiplayer = XPRIVILEGE_MULTIPLAYER_SESSIONS;
inline constexpr uint32_t kUserContent = XPRIVILEGE_USER_CREATED_CONTENT;
inline constexpr uint32_t kViewProfiles = XPRIVILEGE_PROFILE_VIEWING;
inline constexpr uint32_t kViewFriendsProfiles = XPRIVILEGE_PROFILE_VIEWING_FRIENDS_ONLY;
}  // namespace privilege_ids

struct PrivilegeSnapshot {
  uint32_t filled = 0;
  uint32_t multiplayer = 0;
  uint32_t userContent = 0;
  uint32_t viewProfiles = 0;
  uint32_t viewFriendsProfiles = 0;
};

void InitPrivilegeSnapshot(PrivilegeSnapshot* snapshot);
// Asks the four privileges of the active user; filled stays 0 when there is
// no active user or a question fails.
void FillPrivilegeSnapshot(PrivilegeSnapshot* snapshot);
void DestroyPrivilegeSnapshot(PrivilegeSnapshot* snapshot);
// 1 when the snapshot is filled and holds the privilege.
uint32_t SnapshotHolds(const PrivilegeSnapshot* snapshot, uint32_t privilege);
