/*
 * Asks the user API for four privileges in one pass and then answers lookups from the stored
 * results. A snapshot must be filled before it is queried; until then, after a failed fill or once
 * destroyed, each lookup gives 0. The pointers passed in must not be null.
 */
#include "ui/records/privilege_snapshot.h"

#include "engine/game_root.h"
#include "runtime/xapi/xapi_types.h"
#include "runtime/xapi/xconfig.h"

void InitPrivilegeSnapshot(PrivilegeSnapshot* snapshot) { *snapshot = PrivilegeSnapshot{}; }

void FillPrivilegeSnapshot(PrivilegeSnapshot* snapshot) {
  InitPrivilegeSnapshot(snapshot);
  const GameRoot* root = GetGameRoot();
  if (root == nullptr) return;
  const uint32_t user = root->head.words[RootHeadWord::kActiveUser];
  // User indices run from 0 to 3; a larger value leaves the snapshot cleared.
  if (user > 3) return;
  struct Question {
    uint32_t privilege;
    uint32_t* answer;
  };
  const Question questions[] = {{privilege_ids::kMultiplayer, &snapshot->multiplayer},
                                {privilege_ids::kUserContent, &snapshot->userContent},
                                {privilege_ids::kViewProfiles, &snapshot->viewProfiles},
                                {privilege_ids::kViewFriendsProfiles, &snapshot->viewFriendsProfiles}};
  for (const Question& q : questions) {
    BOOL held = 0;
    if (XamUserCheckPrivilege(DWORD(user), DWORD(q.privilege), &held) != 0) {
      // One failed call voids the whole snapshot: if the third fails, the first two answers are
      // wiped too.
      InitPrivilegeSnapshot(snapshot);
      return;
    }
    *q.answer = held != 0 ? 1 : 0;
  }
  // Set last, so it vouches for all four answers.
  snapshot->filled = 1;
}

// The answer words stay as they were; lookups test the filled word first and so ignore them.
void DestroyPrivilegeSnapshot(PrivilegeSnapshot* snapshot) { snapshot->filled = 0; }

uint32_t SnapshotHolds(const PrivilegeSnapshot* snapshot, uint32_t privilege) {
  if (snapshot->filled == 0) return 0;
  switch (privilege) {
    case privilege_ids::kMultiplayer:
      return snapshot->multiplayer;
    case privilege_ids::kUserContent:
      return snapshot->userContent;
    case privilege_ids::kViewProfiles:
      return snapshot->viewProfiles;
    case privilege_ids::kViewFriendsProfiles:
      return snapshot->viewFriendsProfiles;
    default:
      return 0;
  }
}
