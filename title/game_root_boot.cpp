/*
 * Builds the game root on heap 0, takes it down again, and writes the starting values of its slots
 * and the game statics. MainLoop creates the root before the boot sequence and destroys it after
 * the shutdown sequence.
 */
#include "title/game_root_boot.h"

#include "engine/core/heap_object.h"
#include "engine/core/thread_heap.h"
#include "engine/game_root.h"
#include "engine/records/match_settings.h"
#include "engine/records/root_parts.h"
#include "online/front_end_state.h"

namespace {

// The root's parts are built one by one in the block.
GameRoot* ConstructGameRoot(void* memory) {
  // The cast runs no constructor, so a part added to GameRoot needs its own set-up here.
  auto* root = static_cast<GameRoot*>(memory);
  InitGameRootHead(&root->head);
  ConstructRootSlotTable(&root->slotTable);
  ConstructRootServicePart(&root->servicePart);
  root->wordPair = RootWordPair{};
  ClearRootPart(&root->lastPart);
  return root;
}

}  // namespace

void CreateCoreSingletons() {
  ScopedThreadHeap onHeapZero(0);
  CreateHeapSingleton(gGameRoot, &ConstructGameRoot);
}

void DestroyGameRoot() {
  DestroyHeapSingleton(gGameRoot, [](GameRoot* root) { DestroyRootSlotTable(&root->slotTable); });
}

void InitGameDefaults() {
  using S = SlotDataLayout;
  // Every slot gets the common default first; the two lines below then replace it for slots 0 and
  // 1, so the order matters.
  for (int32_t i = 0; i < kRootSlotCount; ++i) GetRootSlot(i)->SetU32(S::kVariantCode, kDefaultSlotId);
  GetRootSlot(0)->SetU32(S::kVariantCode, kSlot0DefaultId);
  GetRootSlot(1)->SetU32(S::kVariantCode, kSlot1DefaultId);
  for (int32_t i = 0; i < 2; ++i) {
    GetRootSlot(i)->SetU8(S::kSide, uint8_t(i));
    GetRootSlot(i)->SetU8(kRootSlotSecondByte, uint8_t(i));
  }
  using G = GameStaticsLayout;
  GameStatics* statics = GetGameStatics();
  statics->SetU32(G::kDefaultsFlag, 1);
  uint8_t* record = statics->data() + G::kDefaultRecord;
  FillDefaultRecord(record, 1);
  record[44] = 1;
  // Bytes 31 to 36 inclusive, set after the fill so that these values stand.
  for (int i = 31; i <= 36; ++i) record[i] = 2;
  statics->SetU8(G::kClosingByte, 1);
  // Comes last, so the snapshot follows all the writes above.
  SnapshotGameStatics();
}

uint32_t ReadFrontEndStateWordA() { return GetFrontEndStateWordA(); }
void ClearFrontEndStateWordA() { SetFrontEndStateWordA(0); }
