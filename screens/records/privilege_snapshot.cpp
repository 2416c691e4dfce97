/*
 * Asks the console about online privileges and keeps the answers as 0 or 1 words that can be read
 * later without asking again. FillPrivilegeSnapshot writes the words through AskSnapshotPrivilege
 * and sets the filled word last; SnapshotHolds maps a privilege id back to its word. Until a fill
 * has run, SnapshotHolds answers 0 whatever is asked.
 */
#include "screens/records/privilege_snapshot.h"

#include "engine/core/heap_object.h"
#include "engine/game_root.h"
#include "runtime/xapi/xapi_types.h"
#include "runtime/xapi/xconfig.h"

namespace pi = privilege_ids;

PrivilegeSnapshot::~PrivilegeSnapshot() = default;

namespace {

// One check: true with the answer in *held when the console answered.
bool AskSnapshotPrivilege(uint32_t user, uint32_t privilege, uint32_t* held) {
  BOOL answer = 0;
  // Leaves *held untouched on failure, so callers start it at 0 or choose the fallback themselves.
  if (XamUserCheckPrivilege(DWORD(user), DWORD(privilege), &answer) != ERROR_SUCCESS) return false;
  *held = answer != 0 ? 1 : 0;
  return true;
}

}  // namespace

void ConstructPrivilegeSnapshot(PrivilegeSnapshot* snapshot) {
  // Assignment resets the data words but does not construct the object, so the snapshot must
  // already be a live one.
  if (snapshot != nullptr) *snapshot = PrivilegeSnapshot{};
}

void FillPrivilegeSnapshot(PrivilegeSnapshot* snapshot) {
  if (snapshot == nullptr) return;
  const GameRoot* root = GetGameRoot();
  // -1 stands for no active user, also when there is no game root; multiplayer then stays 0
  // without a check.
  const int32_t user = root != nullptr ? int32_t(root->head.words[RootHeadWord::kActiveUser]) : -1;
  snapshot->multiplayer = 0;
  if (user != -1) {
    uint32_t held = 0;
    if (AskSnapshotPrivilege(uint32_t(user), pi::kMultiplayer, &held)) snapshot->multiplayer = held;
  }
  struct Pair {
    uint32_t general, friends;
    // Member pointers let one loop fill four different pairs of words.
    uint32_t PrivilegeSnapshot::*generalWord;
    uint32_t PrivilegeSnapshot::*friendsWord;
  };
  static constexpr Pair kPairs[] = {
      {pi::kCommunications, pi::kCommunicationsFriends, &PrivilegeSnapshot::communications,
       &PrivilegeSnapshot::communicationsFriends},
      {pi::kUserContent, pi::kUserContentFriends, &PrivilegeSnapshot::userContent,
       &PrivilegeSnapshot::userContentFriends},
      {pi::kViewProfiles, pi::kViewFriendsProfiles, &PrivilegeSnapshot::viewProfiles,
       &PrivilegeSnapshot::viewFriendsProfiles},
      {pi::kVideo, pi::kVideoFriends, &PrivilegeSnapshot::video, &PrivilegeSnapshot::videoFriends},
  };
  for (const Pair& p : kPairs) {
    uint32_t general = 0;
    // A failed general check settles both words as 0 and skips the friends-only question.
    if (!AskSnapshotPrivilege(pi::kAnySignedInUser, p.general, &general)) {
      snapshot->*p.generalWord = 0;
      snapshot->*p.friendsWord = 0;
      continue;
    }
    snapshot->*p.generalWord = general;
    // Held by everyone: the friends-only form is not asked and keeps its word.
    if (general != 0) continue;
    uint32_t friends = 0;
    // Reached only with general 0: a friends-only answer of 1 leaves the pair as 0 and 1.
    snapshot->*p.friendsWord = AskSnapshotPrivilege(pi::kAnySignedInUser, p.friends, &friends) ? friends : 0;
  }
  // Set even if checks failed, so filled means the questions were asked, not that they were
  // answered.
  snapshot->filled = 1;
}

void DestroyPrivilegeSnapshot(PrivilegeSnapshot*) {}

PrivilegeSnapshot* DeletePrivilegeSnapshot(PrivilegeSnapshot* snapshot, uint32_t flags) {
  return DeleteHeapObject(snapshot, flags);
}

// With the general privilege held, a newly constructed snapshot still gives 0 for the friends-only
// id after its fill, so test the general id too.
uint32_t SnapshotHolds(const PrivilegeSnapshot* snapshot, uint32_t privilege) {
  if (snapshot == nullptr || snapshot->filled == 0) return 0;
  switch (privilege) {
    case pi::kMultiplayer:
      return snapshot->multiplayer;
    case pi::kCommunications:
      return snapshot->communications;
    case pi::kCommunicationsFriends:
      return snapshot->communicationsFriends;
    case pi::kUserContent:
      return snapshot->userContent;
    case pi::kUserContentFriends:
      return snapshot->userContentFriends;
    case pi::kViewProfiles:
      return snapshot->viewProfiles;
    case pi::kViewFriendsProfiles:
      return snapshot->viewFriendsProfiles;
    case pi::kVideo:
      return snapshot->video;
    case pi::kVideoFriends:
      return snapshot->videoFriends;
    default:
      return 0;
  }
}
