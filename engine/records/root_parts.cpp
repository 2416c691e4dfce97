/*
 * Gives the parts of the game root their starting values and later rewrites single words of them
 * in place. The functions that take a root do nothing when it is null and otherwise work on its
 * head. The slot flags are not derived from the head alone: they come from the global root's
 * shared frame mode and the input registry, so they hold only until the next refresh.
 */
#include "engine/records/root_parts.h"

#include "engine/foundation/button_state.h"
#include "engine/indexed_registry.h"
#include "engine/records/slot_data.h"

namespace {
// Zero until the first snapshot. Callers get a reference to this one block, so a later snapshot
// changes what they already hold.
GameStatics gSnapshot{};
}  // namespace

void InitGameRootHead(RootHead* head) {
  *head = RootHead{};
  // No active or second pad yet; the system services may be used.
  head->words[RootHeadWord::kActiveUser] = kRootHeadNoPad;
  head->words[RootHeadWord::kLoadedUser] = kRootHeadNoPad;
  head->words[RootHeadWord::kGated] = 1;
  head->words[5] = 1;  // head word 5: only its starting value is fixed here
}

void EnableSystemServices(GameRoot* root) {
  if (root != nullptr) root->head.words[RootHeadWord::kGated] = 1;
}

void DisableSystemServices(GameRoot* root) {
  if (root != nullptr) root->head.words[RootHeadWord::kGated] = 0;
}

int32_t GetActiveUser(const GameRoot* root) {
  // The no-pad word 0xFFFFFFFF turns into -1 here, so a root without an active user and a missing
  // root read alike.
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
    // A slot's defaults are not all zero (its position byte starts at 6), so clearing the memory
    // would not replace this call.
    for (auto& slot : array) ConstructSlotRecordData(slot.data());
  }
  block->tail = 0;
}

void DestroyRootSlotTable(RootSlotTableBlock*) {}

void SnapshotGameStatics() { gSnapshot = *GetGameStatics(); }

const GameStatics& GameStaticsSnapshot() { return gSnapshot; }

void RefreshRootSlotFlags(RootHead* head) {
  if (head == nullptr) return;
  uint32_t* words = head->words;
  words[RootHeadWord::kSlotWordA] = 0;
  words[RootHeadWord::kSlotWordB] = 0;
  for (int32_t i = 0; i < RootHeadWord::kSlotFlagCount; ++i) {
    uint32_t takesPart = 0;
    // The online layer's word is read afresh for every slot.
    if (gGameRoot != nullptr && GetGameRootPart()->sharedFrameMode != 0) {
      takesPart = i == 0 ? 1 : 0;
    } else if (i < 4) {
      // An empty registry entry counts as not taking part.
      const ButtonState* entry = GetRegistryEntry(uint32_t(i));
      takesPart = entry != nullptr && entry->ControllerStatus() == 1 ? 1 : 0;
    }
    words[RootHeadWord::kSlotFlags + i] = takesPart;
  }
}

void RefreshControllerPresence(GameRoot* root) {
  if (root != nullptr) RefreshRootSlotFlags(&root->head);
}

void AdvanceBannerVariant(int32_t* counter) {
  if (counter == nullptr) return;
  *counter = *counter + 1;
  // The test follows the increment: 10 becomes 11 and stays, 11 becomes 12 and wraps to 0.
  if (*counter > kRootCycleLast) *counter = 0;
}

void AdvanceRootCycle(RootWordPair* part) {
  if (part != nullptr) AdvanceBannerVariant(reinterpret_cast<int32_t*>(&part->words[0]));
}
