// Small reads the state classes share: the active user's controller index
// and the request hub's done test.
#pragma once

#include <cstdint>

#include "engine/game_root.h"
#include "engine/records/root_parts.h"
#include "screens/manager/request_hub.h"

namespace state_words {

// The active user's controller index from the game root's head; -1 without a root.
inline int32_t ActiveController() {
  return gGameRoot != nullptr ? int32_t(gGameRoot->head.words[RootHeadWord::kActiveUser]) : -1;
}

inline int32_t ActiveUser() { return GetActiveUser(GetGameRoot()); }

// The hub's done test; a missing hub has nothing up.
inline bool HubDone() { return gRequestHub == nullptr || gRequestHub->Done() != 0; }

}  // namespace state_words
