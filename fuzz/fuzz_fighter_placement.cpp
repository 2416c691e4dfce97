// The fighters' placement payloads: whatever the bytes, each loader either
// keeps records that lie inside the payload or refuses and keeps what the
// controller had, and every block goes back to the heap with the
// controller.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/engine_heap.h"
#include "engine/core/thread_heap.h"
#include "fuzz/fuzz_heaps.h"
#include "screens/fighters/fighter_placement.h"
#include "screens/fighters/fighter_slot_controller.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzEnsureHeaps();
  const uint32_t heap = LastHeapIndex();
  const uint32_t before = FuzzHeapFreeBytes(heap);
  std::vector<uint8_t> bytes(data, data + size);
  const uint8_t* payload = bytes.empty() ? nullptr : bytes.data();
  CreateFighterSlotController(3, int32_t(heap), 0);
  FighterSlotController* c = GetFighterSlotController();
  if (c == nullptr) return 0;
  const int32_t placed = LoadPlacementData(c, payload, uint32_t(size));
  if (placed == 1) {
    if (c->placementLoaded != 1) __builtin_trap();
    if (c->placement.recordCount > 0 &&
        (c->placement.records == nullptr || 40 + 36 * uint64_t(c->placement.recordCount) > size))
      __builtin_trap();
  } else if (c->placementLoaded != 0 || c->placement.records != nullptr) {
    __builtin_trap();
  }
  uint32_t out[9];
  FindSideEntry(c, 0, 0, out);
  const int32_t grouped = LoadBufferGroupData(c, payload, uint32_t(size));
  const FighterBufferGroup& g = c->bufferGroup;
  if (grouped == 1) {
    const uint64_t need = 12 +
                          4 * (uint64_t(g.firstWordCount > 0 ? g.firstWordCount : 0) +
                               uint64_t(g.secondWordCount > 0 ? g.secondWordCount : 0)) +
                          12 * uint64_t(g.tripleCount > 0 ? g.tripleCount : 0);
    if (need > size) __builtin_trap();
  } else if (c->bufferGroupLoaded != 0) {
    __builtin_trap();
  }
  DestroyFighterSlotController();
  if (FuzzHeapFreeBytes(heap) != before) __builtin_trap();
  return 0;
}
