/*
 * Sets up the input registry at boot and keeps a small table of holders through which in-game code
 * reaches its entries. Order matters: old holders are released first, and entries are fetched
 * after the registry is configured.
 */
#include "ui/input/pad_input_boot.h"

#include "engine/core/heap_object.h"
#include "engine/foundation/button_state.h"
#include "engine/indexed_registry.h"
#include "ui/input/input_data.h"

namespace inp = input_data;

PadHolder* PadHolderTable[kPadHolderCount] = {};

void ReleasePadHolders() {
  // Taken by reference so that the table element itself becomes null; GetPadObject then returns
  // null instead of reading a released holder.
  for (PadHolder*& holder : PadHolderTable) {
    if (holder != nullptr) HeapFree(holder, kAllocObject);
    holder = nullptr;
  }
}

void BootPadInput() {
  ReleasePadHolders();
  IndexedRegistry* registry = CreateIndexedRegistry();
  if (registry == nullptr) return;
  RegistryConfig block;
  InitIoParamBlock(&block);
  block.count = inp::kPadEntryCount;
  block.repeat = ButtonRepeatParams{inp::kRepeatInitialDelay, inp::kRepeatInterval, inp::kRepeatFastInterval,
                                    inp::kRepeatAccelerationThreshold};
  SetMappingRecord(0, inp::kFirstAssignmentRow[0], inp::kFirstAssignmentRow[1], inp::kFirstAssignmentRow[2],
                   inp::kFirstAssignmentRow[3]);
  ConfigureIndexedRegistry(registry, block);
  for (uint32_t n = 0; n < kPadHolderCount; ++n) {
    auto* holder = static_cast<PadHolder*>(AllocHeapBlock(sizeof(PadHolder), kAllocObject));
    // The block is raw memory with no constructor run, so its one field is filled here.
    if (holder != nullptr) holder->entry = GetRegistryEntry(n);
    PadHolderTable[n] = holder;
  }
}

ButtonState* GetPadObject(int32_t n) {
  // The index comes from controller words of the game: kept inside the table.
  if (n < 0 || n >= int32_t(kPadHolderCount) || PadHolderTable[n] == nullptr) return nullptr;
  return PadHolderTable[n]->entry;
}

void SplitPadIndex(int32_t n, const uint32_t* sides, int32_t* second, int32_t* rest) {
  // With sides[0] at 0, n = 3 gives side 1, index 2; otherwise n = 5 gives side 1, index 1.
  const int32_t size = sides[0] == 0 ? 1 : 4;
  if (n >= size) {
    *second = 1;
    *rest = n - size;
  } else {
    *second = 0;
    *rest = n;
  }
}
