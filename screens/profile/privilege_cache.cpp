/*
 * Asks the console which online activities the signed-in users are allowed and keeps the answers
 * in fields, so that later questions cost no system call. A refresh clears everything, asks anew
 * and finally marks the answers valid. The Has methods only read fields through Answer, which
 * gives 0 while that mark is missing. A question that fails leaves its field at 0, so failure
 * reads the same as denial.
 */
#include "screens/profile/privilege_cache.h"

#include "engine/core/heap_object.h"
#include "engine/records/root_parts.h"
#include "runtime/xapi/xconfig.h"
#include "screens/profile/profile_data.h"

namespace pd = profile_data;

namespace {

// One question about every signed-in user; the field is written only when
// the call succeeds. Answers whether it did.
bool AskPrivilege(uint32_t privilege, int32_t& field) {
  BOOL answer = 0;
  if (XamUserCheckPrivilege(pd::kAllSignedInUsers, privilege, &answer) != ERROR_SUCCESS) return false;
  field = answer;
  return true;
}

// The pair pattern: the friends-only question only when the full privilege
// was answered and denied.
void AskPrivilegePair(uint32_t full, int32_t& fullField, uint32_t friendsOnly, int32_t& friendsField) {
  // The friends field is filled only after a successful denial, so when the full answer is 1 it
  // stays 0: a caller asking about friends has to test the full privilege as well. When the full
  // question fails, neither field is written.
  if (AskPrivilege(full, fullField) && fullField == 0) AskPrivilege(friendsOnly, friendsField);
}

}  // namespace

PrivilegeCache* CreatePrivilegeCache() { return NewHeapObject<PrivilegeCache>(); }

void PrivilegeCache::ResetPrivileges() {
  valid = 0;
  multiplayerAllowed = 0;
  communicationsAllowed = 0;
  communicationsFriendsAllowed = 0;
  profileViewingAllowed = 0;
  profileViewingFriendsAllowed = 0;
  userContentAllowed = 0;
  userContentFriendsAllowed = 0;
  presenceAllowed = 0;
  presenceFriendsAllowed = 0;
}

void PrivilegeCache::RefreshPrivileges() {
  // Clearing first is what makes a failed question count as denied; without it the field would
  // keep the answer of an earlier refresh.
  ResetPrivileges();
  // CheckMultiplayerPrivilege: nobody controls the game, nobody plays online.
  if (GetActiveUser(GetGameRoot()) == -1) {
    multiplayerAllowed = 0;
  } else {
    AskPrivilege(pd::kPrivilegeMultiplayer, multiplayerAllowed);
  }
  AskPrivilegePair(pd::kPrivilegeCommunications, communicationsAllowed, pd::kPrivilegeCommunicationsFriends,
                   communicationsFriendsAllowed);
  AskPrivilegePair(pd::kPrivilegeProfileViewing, profileViewingAllowed, pd::kPrivilegeProfileViewingFriends,
                   profileViewingFriendsAllowed);
  AskPrivilegePair(pd::kPrivilegeUserContent, userContentAllowed, pd::kPrivilegeUserContentFriends,
                   userContentFriendsAllowed);
  AskPrivilegePair(pd::kPrivilegePresence, presenceAllowed, pd::kPrivilegePresenceFriends,
                   presenceFriendsAllowed);
  // Set even when some questions failed; those fields are still 0 from the reset.
  valid = 1;
}

uint32_t PrivilegeCache::HasMultiplayerPrivilege() { return Answer(multiplayerAllowed); }
uint32_t PrivilegeCache::HasCommunicationPrivilege() { return Answer(communicationsAllowed); }
uint32_t PrivilegeCache::HasFriendsCommunicationPrivilege() { return Answer(communicationsFriendsAllowed); }
uint32_t PrivilegeCache::HasProfileViewingPrivilege() { return Answer(profileViewingAllowed); }
uint32_t PrivilegeCache::HasFriendsProfileViewingPrivilege() { return Answer(profileViewingFriendsAllowed); }
uint32_t PrivilegeCache::HasContentPrivilege() { return Answer(userContentAllowed); }
uint32_t PrivilegeCache::HasFriendsContentPrivilege() { return Answer(userContentFriendsAllowed); }
uint32_t PrivilegeCache::HasPresencePrivilege() { return Answer(presenceAllowed); }
uint32_t PrivilegeCache::HasFriendsPresencePrivilege() { return Answer(presenceFriendsAllowed); }
