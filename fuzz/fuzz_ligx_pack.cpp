// The preview's light data pack: whatever the bytes, the light host (the
// light-set registry's special set) gets at most one block (entry 0,
// zero-filled, empty when absent) and is switched on with it; releasing it gives every byte back to the heap,
// and without a host the block is freed at once.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/core/engine_heap.h"
#include "engine/core/thread_heap.h"
#include "fuzz/fuzz_heaps.h"
#include "match/light_set_registry.h"
#include "screens/manager/states/ligx_data_loader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzEnsureHeaps();
  std::vector<uint8_t> bytes(data, data + size);
  const uint8_t* file = bytes.empty() ? nullptr : bytes.data();
  const uint32_t heap = LastHeapIndex();
  if (gLightSetRegistry == nullptr) CreateLightSetRegistry();
  LightSetRegistry* host = gLightSetRegistry;
  if (host == nullptr) return 0;
  const uint32_t before = FuzzHeapFreeBytes(heap);
  HandLigxDataToHost(int32_t(heap), file, uint32_t(size));
  host->Run();
  // Switched on exactly when it got a block (an entry too large for the heap
  // gives it none).
  const LightList* list = host->sourceTable->lists[1];
  if ((list != nullptr) != (host->specialActive == 1)) __builtin_trap();
  if (list != nullptr) {
    // Every byte is readable: the sanitizer checks the block's whole range
    // in one search of it (a walk byte by byte took seconds on a large one).
    const void* volatile searched = std::memchr(list->block, 0, list->blockSize);
    (void)searched;
    // Every light item lies in the list.
    uint64_t sum = 0;
    for (uint32_t k = 0; k < list->count; ++k) sum += list->items[k].lightId;
    (void)sum;
  }
  LigxHostSetActive(host, 0);
  LigxHostRelease(host);
  gLigxHost = nullptr;
  HandLigxDataToHost(int32_t(heap), file, uint32_t(size));
  gLigxHost = host;
  if (FuzzHeapFreeBytes(heap) != before) __builtin_trap();
  return 0;
}
