// Zeroed arrays on the current thread's heap, for the figure buffers' tables.
#pragma once

#include <cstdint>
#include <cstring>

#include "engine/core/heap_object.h"

namespace figure_arrays {

// Null when the heap has no room.
template <typename T>
T* AllocArray(uint32_t count) {
  void* block = AllocHeapBlock(uint32_t(sizeof(T)) * count, kAllocArray);
  if (block != nullptr) std::memset(block, 0, sizeof(T) * count);
  return static_cast<T*>(block);
}

}  // namespace figure_arrays
