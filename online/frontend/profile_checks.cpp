/*
 * Keeps one process-wide set of profile hooks and routes the profile questions through it. Each
 * question first asks whether the manager is present, then calls its own hook, and gives 0 if
 * either is lacking.
 */
#include "online/frontend/profile_checks.h"

namespace {

ProfileChecks gProfileChecks;
bool gProfileChecksInstalled = false;

}  // namespace

void InstallProfileChecks(const ProfileChecks* checks) {
  gProfileChecksInstalled = checks != nullptr;
  // The table is copied, so the caller's struct may end after this call, but the functions it
  // points to must stay callable.
  gProfileChecks = checks != nullptr ? *checks : ProfileChecks{};
}

uint32_t ProfileManagerPresent() {
  return gProfileChecksInstalled && gProfileChecks.present != nullptr && gProfileChecks.present() != 0 ? 1
                                                                                                       : 0;
}

namespace {

// A profile check answers 0 while no profile manager is present or the check
// is not installed.
template <typename Check, typename Arg>
uint32_t AskProfile(Check ProfileChecks::*check, Arg arg) {
  // Presence is asked anew on every question, so a manager that goes away later turns the answers
  // to 0.
  if (ProfileManagerPresent() == 0) return 0;
  const Check hook = gProfileChecks.*check;
  return hook != nullptr ? hook(arg) : 0;
}

}  // namespace

uint32_t ProfileUserCheckA(int32_t user) { return AskProfile(&ProfileChecks::userCheckA, user); }

uint32_t ProfileUserCheckB(int32_t user) { return AskProfile(&ProfileChecks::userCheckB, user); }

uint32_t ProfilePermitQuery(uint32_t member) { return AskProfile(&ProfileChecks::permitQuery, member); }

uint32_t ProfileFriendsOnlyQuery(uint32_t member) {
  return AskProfile(&ProfileChecks::friendsOnlyQuery, member);
}
