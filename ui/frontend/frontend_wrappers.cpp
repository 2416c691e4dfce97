/*
 * Passes front-end requests to the profile manager, the online table and the XAM user calls,
 * taking the active user from the game root where one is needed.
 */
#include "ui/frontend/frontend_wrappers.h"

#include "engine/game_root.h"
#include "online/per_user_online_table.h"
#include "runtime/xapi/xapi_types.h"
#include "runtime/xapi/xconfig.h"
#include "ui/frontend/frontend_data.h"
#include "ui/profile/profile_manager.h"

namespace {

// The game root's first word; -1 (none) without a game root.
int32_t FrontEndActiveUser() {
  const GameRoot* root = GetGameRoot();
  return root ? int32_t(root->head.words[RootHeadWord::kActiveUser]) : -1;
}

}  // namespace

int32_t GetOnlineTableUser() {
  const PerUserOnlineTable* table = GetGlobalContextEntry();
  return table ? int32_t(table->localUserSlot) : frontend_data::kNoOnlineTableUser;
}

uint32_t ShowPlayerProfileUi(uint64_t playerId) {
  return ProfileUserIdRequest(gProfileManager, FrontEndActiveUser(), playerId);
}

int32_t IsProfileUiOpen() { return IsProfileSystemUIShowing(gProfileManager); }

uint32_t ProfileHandlerRequestA(int32_t arg) { return ProfileArgRequestA(gProfileManager, arg) != 0 ? 1 : 0; }

uint32_t ProfileHandlerRequestB(int32_t arg) { return ProfileArgRequestB(gProfileManager, arg) != 0 ? 1 : 0; }

uint32_t GetActiveUserXuid(uint64_t* out) {
  *out = 0;
  // A local takes the answer so that a failed call leaves *out at 0. The return value is 1 either
  // way, so callers have to test *out.
  uint64_t xuid = 0;
  if (XamUserGetXUID(DWORD(FrontEndActiveUser()), 0, &xuid) == 0) *out = xuid;
  return 1;
}

uint32_t IsFriendOfActiveUser(uint64_t playerId) {
  BOOL answer = 0;
  // A non-zero status means the query failed, which is reported the same way as not being friends.
  if (XamUserAreUsersFriends(DWORD(FrontEndActiveUser()), &playerId, 1, &answer, nullptr) != 0) return 0;
  return answer != 0 ? 1 : 0;
}
