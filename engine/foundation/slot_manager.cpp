/*
 * Keeps parameter records in fixed slots, each with a zeroed heap object of its own.
 * MakeSlotParams packs a record, and RegisterManagerSlot stores a copy of it once the object has
 * been allocated. A slot is taken exactly when its object pointer is non-null, and the manager
 * must be created before any slot is registered.
 */
#include "engine/foundation/slot_manager.h"

#include <cstring>

#include "base/blob.h"
#include "engine/core/engine_heap.h"
#include "engine/core/heap_object.h"
#include "engine/core/thread_heap.h"

SlotManager* gSlotManager = nullptr;

namespace {

// The record's fields: a at 0, b at 4, c at 8, d at 12, e at 16, heap at 20.
constexpr size_t kSlotFieldC = 8;
constexpr size_t kSlotFieldHeap = 20;

}  // namespace

void CreateSlotManager() {
  if (gSlotManager == nullptr) gSlotManager = NewHeapObject<SlotManager>();
}

void DestroySlotManager() {
  SlotManager* manager = gSlotManager;
  if (manager == nullptr) return;
  // The objects are separate heap blocks reached through the manager's slots, so they are freed
  // before the manager goes.
  for (uint8_t*& object : manager->objects) {
    if (object != nullptr) HeapFree(object, kAllocObject);
    object = nullptr;
  }
  DeleteHeapObject(manager, 1);
  gSlotManager = nullptr;
}

void MakeSlotParams(SlotParams* record, uint32_t a, uint32_t b, uint16_t c, uint32_t d, uint32_t e,
                    uint32_t heap) {
  if (record == nullptr) return;
  // The clear also covers bytes 10 and 11, which lie between c and d and belong to no field.
  std::memset(record->bytes, 0, sizeof record->bytes);
  StoreBE32(record->bytes + 0, a);
  StoreBE32(record->bytes + 4, b);
  StoreBE16(record->bytes + kSlotFieldC, c);
  StoreBE32(record->bytes + 12, d);
  StoreBE32(record->bytes + 16, e);
  StoreBE32(record->bytes + kSlotFieldHeap, heap);
}

uint32_t RegisterManagerSlot(const SlotParams* record, int32_t slot) {
  SlotManager* manager = gSlotManager;
  if (manager == nullptr || record == nullptr) return 0;
  // With 16 slots and a first slot of 7, slots 0 to 8 can be registered: 8 lands in the last
  // place, 15, and 9 is refused.
  const int32_t index = slot + kSlotManagerFirstSlot;
  if (slot < 0 || index >= kSlotManagerSlots || manager->objects[index] != nullptr) return 0;
  SlotParams copy = *record;
  const uint32_t c = LoadBE16(copy.bytes + kSlotFieldC);
  // Rounds up in whole steps: 200 gives (200 + 127) / 128 = 2 steps, so 256. Only the copy
  // changes; the caller's record keeps its value.
  StoreBE16(copy.bytes + kSlotFieldC,
            uint16_t((c + kSlotSizeRounding - 1) / kSlotSizeRounding * kSlotSizeRounding));
  uint8_t* object;
  {
    ScopedThreadHeap onHeap{LoadBE32(copy.bytes + kSlotFieldHeap)};
    object = static_cast<uint8_t*>(AllocHeapBlock(kSlotObjectBytes, kAllocObject));
  }
  if (object == nullptr) return 0;
  std::memset(object, 0, kSlotObjectBytes);
  // Record and object are stored only after the allocation has succeeded, so a failed registration
  // leaves the slot free for another try.
  manager->records[index] = copy;
  manager->objects[index] = object;
  if (manager->holdReady == 0) manager->ready = 1;
  return 1;
}

uint32_t IsSlotManagerReady(const SlotManager* manager) { return manager != nullptr ? manager->ready : 0; }
