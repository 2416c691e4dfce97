// The input of a pack loader's fuzz target opened as a pack over a copy of
// its bytes, with the last engine heap current on the thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/thread_heap.h"
#include "engine/files/pach.h"
#include "fuzz/fuzz_heaps.h"

struct FuzzInputPack {
  FuzzInputPack(const uint8_t* data, size_t size) : bytes(data, data + size) {
    FuzzEnsureHeaps();
    SetThreadHeap(LastHeapIndex());
    PachOpen(&pack, bytes.data(), uint32_t(bytes.size()), 0);
  }

  std::vector<uint8_t> bytes;
  PachHandle pack;
};
