/*
 * Wraps lookups of resource records, the game root and the online table so that callers get plain
 * numbers even when the object behind them is absent.
 */
#include "screens/ingame_screens/elements/screen_support.h"

#include "base/blob.h"
#include "engine/files/resource_handle.h"
#include "engine/game_root.h"
#include "online/per_user_online_table.h"

void ResourceRecordWords(int32_t index, int32_t out[4]) {
  const ResourceRecord* r = GetResourceRecord(index);
  // All four words are written in either case, so callers may pass an uninitialised array.
  for (int32_t c = 0; c < 4; ++c) out[c] = r != nullptr ? int32_t(LoadBE32(r->bytes + 4 * c)) : 0;
}

uint32_t RootOnlineWord() { return GetGameRoot() != nullptr ? GetGameRootPart()->sharedFrameMode : 0; }

uint32_t RootRestrictionWord() { return GetGameRoot() != nullptr ? GetGameRootPart()->onlineSessionWord : 0; }

int32_t LocalPlayerIndex() {
  const GameRoot* root = GetGameRoot();
  return root != nullptr ? static_cast<int32_t>(root->head.words[0]) : 0;
}

int32_t LocalSideWord() {
  const OnlineLobby* table = GetGlobalContextEntry();
  return table != nullptr ? static_cast<int32_t>(table->localUserSlot) : -1;
}

int32_t LocalSideIndex() {
  const int32_t side = LocalSideWord();
  // Side 8 passes as it is, while 9 or the -1 of a missing table becomes 0.
  return side >= 0 && side <= 8 ? side : 0;
}
