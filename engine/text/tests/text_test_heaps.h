// Engine heaps over a test arena for the text table's tests (the table is
// a heap object).
#pragma once

#include <cstdint>
#include <vector>

#include "engine/engine_heap.h"
#include "engine/thread_heap.h"

class TextTestHeaps {
 public:
  TextTestHeaps() : arena_(1u << 20) {
    const auto start = reinterpret_cast<uintptr_t>(arena_.data());
    HeapRegion regions[] = {{start, start + arena_.size(), nullptr}, kHeapRegionEnd};
    CreateHeaps(regions, 1);
    SetThreadHeap(0);
    SetHeapAllocMode(0);
  }

 private:
  std::vector<uint8_t> arena_;
};
