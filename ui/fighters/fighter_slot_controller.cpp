/*
 * Keeps the one fighter slot controller and looks up the appearance record that suits a side's
 * participant. Create and destroy manage a single global pointer, and the controller owns the
 * placement's records and the buffer group's lists, which its destructor frees. FindSideEntry
 * reads those records as big-endian words and fills out with defaults before any check, so a
 * failed search still leaves defined values.
 */
#include "ui/fighters/fighter_slot_controller.h"

#include <cstring>

#include "base/blob.h"
#include "engine/core/engine_heap.h"
#include "engine/core/heap_object.h"
#include "engine/core/log.h"
#include "engine/core/thread_heap.h"
#include "engine/slots/category_ids.h"
#include "ui/fighters/fighter_data.h"

namespace {

FighterSlotController* gFighterSlotController = nullptr;

constexpr uint32_t kSideKindPlayer = 201;
constexpr uint32_t kSideKindDefault = 100;
constexpr uint32_t kNoParticipant = 512;

// Copies the bits, not the value: 1.0f becomes 0x3F800000.
uint32_t FloatWord(float f) {
  uint32_t w;
  std::memcpy(&w, &f, 4);
  return w;
}

}  // namespace

// Overwrites the records pointer without freeing it, so an entry that owns a block must have it
// freed first.
void ResetPlacementEntry(FighterPlacementEntry* entry) {
  if (entry == nullptr) return;
  for (int i = 0; i < 3; ++i) entry->pointA[i] = entry->pointB[i] = fighter_data::kDefaultPoint[i];
  entry->further[0] = fighter_data::kDefaultFloats[0];
  entry->further[1] = fighter_data::kDefaultFloats[1];
  entry->ninthWord = FloatWord(fighter_data::kDefaultNinthValue);
  entry->recordCount = 0;
  entry->records = nullptr;
}

void ReleaseBufferGroup(FighterBufferGroup* group) {
  if (group == nullptr) return;
  group->count0 = group->count1 = group->count2 = 0;
  for (uint8_t** block : {&group->list0, &group->list1, &group->list2}) {
    if (*block != nullptr) HeapFree(*block, kAllocArray);
    *block = nullptr;
  }
}

FighterSlotController::FighterSlotController(int32_t group, int32_t heapIndex, int32_t argument)
    : group(group), heapIndex(heapIndex), argument(argument) {
  ResetPlacementEntry(&placement);
}

FighterSlotController::~FighterSlotController() {
  if (placement.records != nullptr) HeapFree(placement.records, kAllocArray);
  placement.records = nullptr;
  ReleaseBufferGroup(&bufferGroup);
}

int32_t FindSideEntry(FighterSlotController* controller, int32_t side, int32_t k, uint32_t (&out)[9]) {
  out[0] = kNoParticipant;
  for (int i = 1; i < 9; ++i) out[i] = FloatWord(fighter_data::kSideEntryScale);
  if (controller == nullptr || side < 0 || side > 1) return 0;
  // One placement entry is held: another index would read past it.
  if (k != 0) EngineLog().warn("fighter placement: entry {} asked, entry 0 read", k);
  const FighterPlacementEntry& entry = controller->placement;
  if (entry.recordCount <= 0 || entry.records == nullptr) return 0;
  const uint32_t wanted =
      IsValidCategory(controller->sideParticipant[side]) != 0 ? kSideKindPlayer : kSideKindDefault;
  // A player side tries kind 201 first and falls back to 100; a default side stops after one pass,
  // as the second would repeat it. With records of kinds {100, 201} a player side gets record 1,
  // with {100} alone record 0.
  for (uint32_t pass = 0; pass < 2; ++pass) {
    const uint32_t kind = pass == 0 ? wanted : kSideKindDefault;
    for (int32_t r = 0; r < entry.recordCount; ++r) {
      const uint8_t* record = entry.records + size_t(r) * kAppearanceRecordBytes;
      if (LoadBE32(record) != kind) continue;
      for (int i = 0; i < 9; ++i) out[i] = LoadBE32(record + 4 * i);
      return 1;
    }
    if (wanted == kSideKindDefault) break;
  }
  return 0;
}

int32_t ApplySideEntry(FighterSlotController* controller, int32_t side) {
  // Only a side whose fighter is attached and ready takes the record.
  (void)controller;
  (void)side;
  return 0;
}

FighterSlotController* GetFighterSlotController() { return gFighterSlotController; }

void CreateFighterSlotController(int32_t group, int32_t heapIndex, int32_t argument) {
  // A second call keeps the first object and ignores its own arguments.
  if (gFighterSlotController != nullptr) return;
  // The guard must stay in scope across the allocation, which is meant to come from this heap.
  ScopedThreadHeap onHeap{uint32_t(heapIndex)};
  gFighterSlotController = NewHeapObject<FighterSlotController>(group, heapIndex, argument);
}

void DestroyFighterSlotController() {
  if (gFighterSlotController != nullptr) DeleteHeapObject(gFighterSlotController, 1);
  // Cleared so that a later create builds a new controller instead of returning early.
  gFighterSlotController = nullptr;
}
