// The game's heaps for a benchmark program, over one block made once for
// the process (the heaps keep pointing into it).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "engine/core/engine_heap.h"
#include "engine/core/thread_heap.h"

namespace bench_support {

// The heaps cut from a block of `bytes` by the size list `sizes` (ending in
// kHeapSizeListEnd, kept by the caller), heap 0 the thread's.
inline void CreateBenchHeaps(size_t bytes, const uint32_t* sizes, uint32_t heapCount) {
  static uint8_t* memory = static_cast<uint8_t*>(std::aligned_alloc(65536, bytes));
  static const size_t madeBytes = bytes;
  if (bytes > madeBytes) std::abort();  // one program's benchmarks share one size
  HeapRegion regions[] = {
      {reinterpret_cast<uintptr_t>(memory), reinterpret_cast<uintptr_t>(memory + bytes), sizes},
      kHeapRegionEnd};
  CreateHeaps(regions, heapCount);
  SetThreadHeap(0);
}

// The list of a single heap that takes the whole block.
inline constexpr uint32_t kOneHeap[] = {kHeapSizeListEnd};

}  // namespace bench_support
