// A host block for the engine heaps of a test, kept for the whole process
// so that nothing a test leaves behind ever points into freed memory.
#pragma once

#include <cstdint>
#include <cstdlib>

#include "engine/core/engine_heap.h"

inline constexpr size_t kTestHeapBytes = size_t(4) << 20;

inline uint8_t* TestHeapMemory() {
  static uint8_t* memory = static_cast<uint8_t*>(std::aligned_alloc(4096, kTestHeapBytes));
  return memory;
}

// One region over the test block with the given size list (kilobytes).
inline void CreateTestHeaps(const uint32_t* sizeList, uint32_t limit = 48) {
  uint8_t* memory = TestHeapMemory();
  HeapRegion regions[] = {
      {reinterpret_cast<uintptr_t>(memory), reinterpret_cast<uintptr_t>(memory + kTestHeapBytes), sizeList},
      kHeapRegionEnd};
  CreateHeaps(regions, limit);
}
