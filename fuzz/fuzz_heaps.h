// Engine heaps for the fuzz targets of loaders that allocate on them:
// 48 heaps carved once per process.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "engine/core/engine_heap.h"
#include "engine/core/thread_heap.h"

inline void FuzzEnsureHeaps() {
  static const bool done = [] {
    static std::vector<uint8_t> arena(64u << 20);
    static std::vector<uint32_t> sizes = [] {
      std::vector<uint32_t> s(47, 256);
      s.push_back(kHeapSizeListEnd);
      return s;
    }();
    const auto start = reinterpret_cast<uintptr_t>(arena.data());
    HeapRegion regions[] = {{start, start + arena.size(), sizes.data()}, kHeapRegionEnd};
    CreateHeaps(regions, 48);
    SetThreadHeap(0);
    return true;
  }();
  (void)done;
}

// The free bytes of engine heap `heap`: a loader that gives back all it
// took leaves them as they were.
inline uint32_t FuzzHeapFreeBytes(uint32_t heap) {
  HeapInfo info{};
  GetHeapInfo(heap, &info);
  return info.freeBytes;
}
