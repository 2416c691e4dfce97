/*
 * Builds the game root piece by piece on heap 0, tears it down again, and fills the root slots and
 * game statics with their start values. The root comes as a raw block, so its parts are
 * constructed one at a time.
 */
#include "engine/title/game_root_boot.h"

#include "engine/game_root.h"
#include "engine/heap_object.h"
#include "engine/records/match_settings.h"
#include "engine/thread_heap.h"
#include "ui/root_parts.h"

void CreateCoreSingletons() {
  const uint32_t saved = GetThreadHeap();
  SetThreadHeap(0);
  GameRoot* root = static_cast<GameRoot*>(AllocHeapBlock(sizeof(GameRoot), kAllocObject));
  if (root != nullptr) {
    ConstructRootHead(&root->head);
    ConstructRootSlotTable(&root->slotTable);
    ConstructRootServicePart(&root->servicePart);
    root->wordPair = RootWordPair{};
    ClearRootPart(&root->lastPart);
  }
  GameRootPointer = root;
  // The caller's heap is put back whether or not the allocation succeeded.
  SetThreadHeap(saved);
}

void DestroyGameRoot() {
  if (GameRootPointer != nullptr) {
    // The slot table goes first, while the block that holds it is still allocated.
    DestroyRootSlotTable(&GameRootPointer->slotTable);
    HeapFree(GameRootPointer, kAllocObject);
  }
  GameRootPointer = nullptr;
}

void InitGameDefaults() {
  // Must come before the lines for slots 0 and 1, which replace the common id.
  for (int32_t i = 0; i < kRootSlotCount; ++i) GetRootSlot(i)->id = kDefaultSlotId;
  GetRootSlot(0)->id = kSlot0DefaultId;
  GetRootSlot(1)->id = kSlot1DefaultId;
  GetRootSlot(0)->side = 0;
  GetRootSlot(0)->second = 0;
  GetRootSlot(1)->side = 1;
  GetRootSlot(1)->second = 1;
  GameStatics* statics = GetGameStatics();
  statics->defaultsFlag = 1;
  // Fills the record before single entries are changed; run later, it could overwrite entries 31
  // to 36 and 44.
  FillDefaultRecord(statics->defaultRecord, 1);
  statics->defaultRecord[44] = 1;
  for (int i = 31; i <= 36; ++i) statics->defaultRecord[i] = 2;
  statics->closingByte = 1;
  SnapshotGameStatics();
}
