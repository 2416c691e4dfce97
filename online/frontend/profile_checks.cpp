#include "online/frontend/profile_checks.h"

namespace {

ProfileChecks gProfileChecks;
bool gProfileChecksInstalled = false;

}  // namespace

void InstallProfileChecks(const ProfileChecks* checks) {
  gProfileChecksInstalled = checks != nullptr;
  gProfileChecks = checks != nullptr ? *checks : ProfileChecks{};
}

uint32_t ProfileManagerPresent() {
  return gProfileChecksInstalled && gProfileChecks.present != nullptr && gProfileChecks.present() != 0 ? 1
                                                                                                       : 0;
}

uint32_t ProfileUserCheckA(int32_t user) {
  return ProfileManagerPresent() != 0 && gProfileChecks.userCheckA != nullptr
             ? gProfileChecks.userCheckA(user)
             : 0;
}

uint32_t ProfileUserCheckB(int32_t user) {
  return ProfileManagerPresent() != 0 && gProfileChecks.userCheckB != nullptr
             ? gProfileChecks.userCheckB(user)
             : 0;
}

uint32_t ProfilePermitQuery(uint32_t member) {
  return ProfileManagerPresent() != 0 && gProfileChecks.permitQuery != nullptr
             ? gProfileChecks.permitQuery(member)
             : 0;
}

uint32_t ProfileFriendsOnlyQuery(uint32_t member) {
  return ProfileManagerPresent() != 0 && gProfileChecks.friendsOnlyQuery != nullptr
             ? gProfileChecks.friendsOnlyQuery(member)
             : 0;
}
