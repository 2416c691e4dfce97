// What the online layer asks of the player profile manager (which sits above
// it): whether a local user is signed in and signed in online, and the two
// admission questions for a lobby member. The boot installs the profile
// manager's answers; without them the profile manager counts as absent.
#pragma once

#include <cstdint>

struct ProfileChecks {
  // Non-zero while the profile manager exists.
  uint32_t (*present)() = nullptr;
  uint32_t (*userCheckA)(int32_t user) = nullptr;           // `ProfileUserCheckA`
  uint32_t (*userCheckB)(int32_t user) = nullptr;           // `ProfileUserCheckB`
  uint32_t (*permitQuery)(uint32_t member) = nullptr;       // `ProfilePermitQuery`
  uint32_t (*friendsOnlyQuery)(uint32_t member) = nullptr;  // `ProfileFriendsOnlyQuery`
};

// Null removes them.
void InstallProfileChecks(const ProfileChecks* checks);
// 1 while checks are installed and the profile manager exists.
uint32_t ProfileManagerPresent();
// 0 while the profile manager is absent.
uint32_t ProfileUserCheckA(int32_t user);
uint32_t ProfileUserCheckB(int32_t user);
uint32_t ProfilePermitQuery(uint32_t member);
uint32_t ProfileFriendsOnlyQuery(uint32_t member);
