// How the engine core places its objects on the engine heaps: the block
// allocation the heap wrappers use (bytes or units, as the thread's heap
// mode says) and the deleting-destructor convention (bit 0 of flags frees
// the object's block).
#pragma once

#include <cstdint>
#include <new>
#include <utility>

#include "engine/core/engine_heap.h"

// A block of `size` bytes with the given kind from the calling thread's
// current heap: HeapAlloc when HeapAllocMode answers 1, else HeapAllocUnits.
void* AllocHeapBlock(uint32_t size, uint32_t kind);

// Allocates an object (kind 1) and constructs it there; null when the
// allocation fails (nothing is constructed then).
template <typename T, typename... Args>
T* NewHeapObject(Args&&... args) {
  void* memory = AllocHeapBlock(static_cast<uint32_t>(sizeof(T)), kAllocObject);
  if (memory == nullptr) return nullptr;
  return new (memory) T(std::forward<Args>(args)...);
}

// The deleting destructor: runs the object's whole destructor chain and,
// when bit 0 of flags is set, frees the block of the complete object.
template <typename T>
T* DeleteHeapObject(T* object, uint32_t flags) {
  if (object == nullptr) return nullptr;
  void* whole;
  if constexpr (std::is_polymorphic_v<T>) {
    whole = dynamic_cast<void*>(object);
  } else {
    whole = object;
  }
  object->~T();
  if (flags & 1) HeapFree(whole, kAllocObject);
  return object;
}
