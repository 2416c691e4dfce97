// Engine heaps 0..47 over a test arena, for the foundation tests.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/engine_heap.h"
#include "engine/thread_heap.h"

class FoundationTestHeaps {
 public:
  FoundationTestHeaps() : arena_(8u << 20) {
    const auto start = reinterpret_cast<uintptr_t>(arena_.data());
    static std::vector<uint32_t> sizes = [] {
      std::vector<uint32_t> s(47, 64);
      s.push_back(kHeapSizeListEnd);
      return s;
    }();
    HeapRegion regions[] = {{start, start + arena_.size(), sizes.data()}, kHeapRegionEnd};
    CreateHeaps(regions, 48);
    SetThreadHeap(0);
    SetHeapAllocMode(0);
  }

 private:
  std::vector<uint8_t> arena_;
};
