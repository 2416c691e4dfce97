/*
 * Puts the system services' parts of the game root into their starting state, and later updates
 * the gated word and the controller presence words in place. It also holds a private copy of the
 * game statics, separate from the root.
 */
#include "ui/services/root_parts.h"

#include "engine/foundation/button_state.h"
#include "engine/indexed_registry.h"
#include "engine/records/slot_data.h"

namespace {
GameStatics gSnapshot{};
}  // namespace

// The whole-head assignment has to come first, as it would wipe the words that are set after it.
void ConstructRootHead(RootHead* head) {
  *head = RootHead{};
  // No active or second pad yet; the system services may be used.
  head->words[RootHeadWord::kActiveUser] = kRootHeadNoPad;
  head->words[RootHeadWord::kLoadedUser] = kRootHeadNoPad;
  head->words[RootHeadWord::kGated] = 1;
  head->words[kRootHeadWord5] = 1;
}

void SetGatedWord8(GameRoot* root) {
  if (root != nullptr) root->head.words[RootHeadWord::kGated] = 1;
}

void ClearGatedWord8(GameRoot* root) {
  if (root != nullptr) root->head.words[RootHeadWord::kGated] = 0;
}

int32_t GetActiveUser(const GameRoot* root) {
  // The no-pad value 0xFFFFFFFF converts to -1, so a missing root and a root without an active pad
  // look the same to callers.
  return root != nullptr ? int32_t(root->head.words[RootHeadWord::kActiveUser]) : -1;
}

void ConstructRootServicePart(RootServicePart* part) {
  *part = RootServicePart{};
  // The six records start with their defaults, as after a slot commit's reset.
  ConstructRootRecordBlock(part->variantPart);
}

void ConstructRootSlotTable(RootSlotTableBlock* block) {
  block->head = -1;
  for (auto& array : block->slots) {
    for (auto& slot : array) ConstructSlotRecordData(slot.data());
  }
  block->tail = 0;
}

void DestroyRootSlotTable(RootSlotTableBlock*) {}

// Copied by value: later changes to the live statics stay invisible to GameStaticsSnapshot until
// the next call.
void SnapshotGameStatics() { gSnapshot = *GetGameStatics(); }

const GameStatics& GameStaticsSnapshot() { return gSnapshot; }

void RefreshControllerPresence(GameRoot* root) {
  if (root == nullptr) return;
  uint32_t* words = root->servicePart.words;
  words[kRootControllerPresenceWord - 2] = 0;
  words[kRootControllerPresenceWord - 1] = 0;
  const bool online = root->lastPart.sharedFrameMode != 0;
  for (int32_t i = 0; i < 8; ++i) {
    uint32_t present = 0;
    // Offline, indices 0 to 3 look up their registry entry; online, only index 0 does. The others
    // skip the lookup and store 0, which overwrites presence left from an earlier refresh.
    if (i < 4 && (!online || i == 0)) {
      const ButtonState* entry = GetRegistryEntry(uint32_t(i));
      present = entry != nullptr && entry->ControllerStatus() != 0 ? 1 : 0;
    }
    words[kRootControllerPresenceWord + i] = present;
  }
}
