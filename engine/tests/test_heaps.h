// Engine heaps over an arena that a library test's fixture owns: `sizedHeaps`
// heaps of `heapKilobytes` each, a last heap that takes the rest, and heap 0
// current on the calling thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/engine_heap.h"
#include "engine/thread_heap.h"

namespace engine_test {

class ArenaHeaps {
 public:
  explicit ArenaHeaps(size_t arenaBytes, uint32_t sizedHeaps = 0, uint32_t heapKilobytes = 0)
      : arena_(arenaBytes) {
    // The size list is read only while the region is carved.
    std::vector<uint32_t> sizes(sizedHeaps, heapKilobytes);
    sizes.push_back(kHeapSizeListEnd);
    const auto start = reinterpret_cast<uintptr_t>(arena_.data());
    HeapRegion regions[] = {{start, start + arena_.size(), sizes.data()}, kHeapRegionEnd};
    CreateHeaps(regions, sizedHeaps + 1);
    SetThreadHeap(0);
    SetHeapAllocMode(0);
  }
  ArenaHeaps(const ArenaHeaps&) = delete;
  ArenaHeaps& operator=(const ArenaHeaps&) = delete;

 private:
  std::vector<uint8_t> arena_;
};

}  // namespace engine_test
