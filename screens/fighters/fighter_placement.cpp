/*
 * Turns two little-endian payloads into the controller's placement and buffer group, stored on the
 * controller's heap. Both loaders work in the same order: check the counts against the payload
 * size, allocate the new blocks, and only then free the old ones and commit, which is why a
 * refusal costs nothing already loaded. A loaded placement is applied at once through
 * SelectControllerPlacement, and each loader sets its loaded flag last. The Take functions are
 * adapters that drop the loader's answer.
 */
#include "screens/fighters/fighter_placement.h"

#include <cstring>

#include "base/blob.h"
#include "engine/core/engine_heap.h"
#include "engine/core/heap_object.h"
#include "engine/core/log.h"
#include "engine/core/thread_heap.h"
#include "screens/fighters/fighter_slot_controller.h"
#include "screens/fighters/front_end_fighter_data.h"

namespace {

// Bytes of a list of `count` elements of `size` bytes; 0 for a count whose
// top bit is set (read as a signed count, none).
uint64_t ListBytes(uint32_t count, uint32_t size) { return int32_t(count) > 0 ? uint64_t(count) * size : 0; }

float FloatOf(uint32_t word) {
  float f;
  std::memcpy(&f, &word, 4);
  return f;
}

// An array block of `bytes` on the current heap; a zero-byte request is
// still made, as the loaders always ask for their blocks.
bool AllocArray(uint64_t bytes, uint8_t** out) {
  *out = nullptr;
  // Rejects sizes that the 32-bit cast below would truncate, with 15 bytes to spare under the
  // limit.
  if (bytes > UINT32_MAX - 15) return false;
  *out = static_cast<uint8_t*>(AllocHeapBlock(uint32_t(bytes), kAllocArray));
  // A null block is a failure only when bytes were asked for, so an empty list may end up with a
  // null pointer.
  return *out != nullptr || bytes == 0;
}

// Little-endian words of the payload into a big-endian block.
void CopyWordsBE(uint8_t* to, const ByteView& view, size_t from, uint64_t words) {
  for (uint64_t i = 0; i < words; ++i) StoreBE32(to + 4 * i, view.LE32(from + 4 * size_t(i)).value_or(0));
}

// Puts the calling thread back on its earlier heap at every return of a loader, the refusals
// included.
struct ScopedControllerHeap {
  explicit ScopedControllerHeap(int32_t heap) : previous(GetThreadHeap()) { SetThreadHeap(uint32_t(heap)); }
  ~ScopedControllerHeap() { SetThreadHeap(previous); }
  uint32_t previous;
};

}  // namespace

void SwapWordOrder(uint8_t* block, int32_t words) {
  if (block == nullptr) return;
  for (int32_t i = 0; i < words; ++i) StoreBE32(block + 4 * i, LoadLE32(block + 4 * i));
}

int32_t LoadPlacementData(FighterSlotController* controller, const uint8_t* payload, uint32_t size) {
  if (controller == nullptr || payload == nullptr) return 0;
  const ByteView view(payload, size);
  if (!view.Has(0, kPlacementHeadBytes)) {
    EngineLog().warn("fighter placement: a payload of {} bytes has no placement head", size);
    return 0;
  }
  const uint32_t count = view.LE32(36).value_or(0);
  // A count of 0x80000000 or more gives 0 bytes here and is later kept as a negative recordCount,
  // which FindSideEntry treats as no records.
  const uint64_t recordBytes = ListBytes(count, kAppearanceRecordBytes);
  // The records must lie inside the payload (checked in 64 bits).
  if (uint64_t(kPlacementHeadBytes) + recordBytes > size) {
    EngineLog().warn("fighter placement: {} records do not fit a payload of {} bytes", count, size);
    return 0;
  }
  ScopedControllerHeap heap(controller->heapIndex);
  uint8_t* records = nullptr;
  // The new block is taken while the old records are still held, so a failure can return without
  // having touched the placement.
  if (recordBytes > 0 && !AllocArray(recordBytes, &records)) {
    EngineLog().warn("fighter placement: no room for {} records; the placement is kept", count);
    return 0;
  }
  FighterPlacementEntry& entry = controller->placement;
  if (entry.records != nullptr) HeapFree(entry.records, kAllocArray);
  // The reset only clears the records pointer, so the old block has to be freed before it.
  ResetPlacementEntry(&entry);
  for (int i = 0; i < 3; ++i) {
    entry.pointA[i] = FloatOf(view.LE32(size_t(4 * i)).value_or(0));
    entry.pointB[i] = FloatOf(view.LE32(size_t(12 + 4 * i)).value_or(0));
  }
  entry.further[0] = FloatOf(view.LE32(24).value_or(0));
  entry.further[1] = FloatOf(view.LE32(28).value_or(0));
  entry.ninthWord = view.LE32(32).value_or(0);
  entry.recordCount = int32_t(count);
  if (records != nullptr) {
    CopyWordsBE(records, view, kPlacementHeadBytes, recordBytes / 4);
    entry.records = records;
  }
  // Runs after the points and records are in place, because it reads both to update the sides and
  // the points target.
  SelectControllerPlacement(controller, controller->placementIndex);
  // UpdateControllerReady holds the controller back from its running state until this is set.
  controller->placementLoaded = 1;
  return 1;
}

int32_t LoadBufferGroupData(FighterSlotController* controller, const uint8_t* payload, uint32_t size) {
  if (controller == nullptr || payload == nullptr) return 0;
  const ByteView view(payload, size);
  if (!view.Has(0, 8)) return 0;
  const uint32_t firstWordCount = view.LE32(0).value_or(0);
  const uint32_t secondWordCount = view.LE32(4).value_or(0);
  const uint64_t firstWordBytes = ListBytes(firstWordCount, 4);
  const uint64_t secondWordBytes = ListBytes(secondWordCount, 4);
  // The third count sits behind both word lists, so it can be read only once they are known to
  // fit. With 3 and 2 words it is at 8 + 12 + 8 = 28 and the triples start at 32.
  const uint64_t countAt = 8 + firstWordBytes + secondWordBytes;
  if (countAt + 4 > size) {
    EngineLog().warn("fighter buffer group: the lists do not fit a payload of {} bytes", size);
    return 0;
  }
  const uint32_t tripleCount = view.LE32(size_t(countAt)).value_or(0);
  const uint64_t tripleBytes = ListBytes(tripleCount, 12);
  if (countAt + 4 + tripleBytes > size) {
    EngineLog().warn("fighter buffer group: {} records do not fit a payload of {} bytes", tripleCount, size);
    return 0;
  }
  ScopedControllerHeap heap(controller->heapIndex);
  uint8_t* blocks[3] = {};
  const uint64_t sizes[3] = {firstWordBytes, secondWordBytes, tripleBytes};
  for (int b = 0; b < 3; ++b) {
    // Allocates all three or none: blocks already obtained go back to the heap before the refusal.
    if (AllocArray(sizes[b], &blocks[b])) continue;
    for (uint8_t* block : blocks)
      if (block != nullptr) HeapFree(block, kAllocArray);
    EngineLog().warn("fighter buffer group: no room for its lists; the group is kept");
    return 0;
  }
  FighterBufferGroup& group = controller->bufferGroup;
  ReleaseBufferGroup(&group);
  group.firstWordCount = int32_t(firstWordCount);
  group.secondWordCount = int32_t(secondWordCount);
  group.tripleCount = int32_t(tripleCount);
  group.firstWords = blocks[0];
  group.secondWords = blocks[1];
  group.triples = blocks[2];
  if (blocks[0] != nullptr) CopyWordsBE(blocks[0], view, 8, firstWordBytes / 4);
  if (blocks[1] != nullptr) CopyWordsBE(blocks[1], view, size_t(8 + firstWordBytes), secondWordBytes / 4);
  if (blocks[2] != nullptr) CopyWordsBE(blocks[2], view, size_t(countAt + 4), tripleBytes / 4);
  controller->bufferGroupLoaded = 1;
  return 1;
}

void TakePlacementPayload(void* owner, uint32_t, const uint8_t* payload, uint32_t size) {
  LoadPlacementData(static_cast<FighterSlotController*>(owner), payload, size);
}

void TakeBufferGroupPayload(void* owner, uint32_t, const uint8_t* payload, uint32_t size) {
  LoadBufferGroupData(static_cast<FighterSlotController*>(owner), payload, size);
}

void SelectControllerPlacement(FighterSlotController* controller, int32_t index) {
  if (controller == nullptr) return;
  // The index is kept even though entry 0 is read, and LoadPlacementData passes it in again after
  // each load.
  controller->placementIndex = index;
  // One placement entry is held: every index reads it.
  if (index != 0) EngineLog().warn("fighter placement: placement {} selected, entry 0 used", index);
  const FighterPlacementEntry& entry = controller->placement;
  // Takes effect only on a side that is attached or shown, and only with a side host set.
  ApplySideEntry(controller, 0);
  ApplySideEntry(controller, 1);
  if (controller->pointsTarget == nullptr) return;
  const float a[4] = {entry.pointA[0], entry.pointA[1], entry.pointA[2], fighter_data::kPointW};
  const float b[4] = {entry.pointB[0], entry.pointB[1], entry.pointB[2], fighter_data::kPointW};
  controller->pointsTarget->SetPointPair(a, b);
}
