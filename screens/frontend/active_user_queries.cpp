#include "screens/frontend/active_user_queries.h"

#include "engine/game_root.h"
#include "screens/profile/profile_manager.h"

namespace {

// The active user index as the game root keeps it (all ones: none).
bool ReadActiveUserIndex(int32_t* index) {
  const GameRoot* root = GetGameRoot();
  if (root == nullptr) return false;
  *index = int32_t(root->head.words[RootHeadWord::kActiveUser]);
  return true;
}

}  // namespace

uint32_t IsProfileSlotReadyB() {
  int32_t user = -1;
  if (!ReadActiveUserIndex(&user)) return 0;
  return IsProfileUserSignedIn(gProfileManager, user) != 0 ? 1 : 0;
}

uint32_t IsActiveUser(int32_t index) {
  int32_t user = -1;
  if (!ReadActiveUserIndex(&user)) return 0;
  return user == index ? 1 : 0;
}
