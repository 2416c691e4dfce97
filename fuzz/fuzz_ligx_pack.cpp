// The preview's light data pack: whatever the bytes, the light host gets at
// most one block (entry 0, zero-filled, empty when absent) and is switched
// on with it; releasing it gives every byte back to the heap, and without a
// host the block is freed at once.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/boot/ligx_host.h"
#include "engine/core/engine_heap.h"
#include "engine/core/thread_heap.h"
#include "flow/manager/states/ligx_data_loader.h"
#include "fuzz/fuzz_heaps.h"

namespace {

uint32_t HeapFree(uint32_t heap) {
  HeapInfo info{};
  GetHeapInfo(heap, &info);
  return info.freeBytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzEnsureHeaps();
  std::vector<uint8_t> bytes(data, data + size);
  const uint8_t* file = bytes.empty() ? nullptr : bytes.data();
  const uint32_t heap = LastHeapIndex();
  const uint32_t before = HeapFree(heap);
  LigxHost host;
  gLigxHost = &host;
  HandLigxDataToHost(int32_t(heap), file, uint32_t(size));
  // Switched on exactly when it got a block (an entry too large for the heap
  // gives it none).
  if ((host.data != nullptr) != (host.active == 1)) __builtin_trap();
  uint64_t sum = 0;
  for (uint32_t i = 0; i < host.dataSize; ++i) sum += host.data[i];  // every byte is readable
  if (host.dataSize == 0 && sum != 0) __builtin_trap();
  host.Release();
  gLigxHost = nullptr;
  HandLigxDataToHost(int32_t(heap), file, uint32_t(size));
  if (HeapFree(heap) != before) __builtin_trap();
  return 0;
}
