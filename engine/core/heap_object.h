// How the engine core places its objects on the engine heaps: the block
// allocation the heap wrappers use (bytes or units, as the thread's heap
// mode says), the deleting-destructor convention (bit 0 of flags frees
// the object's block) and the create/destroy pair of the boot singletons.
#pragma once

#include <cstdint>
#include <new>
#include <type_traits>
#include <utility>

#include "base/deleting_destructor.h"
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
  return RunDeletingDestructor(object, flags, [](void* whole) { HeapFree(whole, kAllocObject); });
}

// Deletes the slot's object, when there is one, with its deleting
// destructor (its block is freed) and leaves the slot null.
template <typename T>
void DeleteHeapObjectAndClear(T*& slot) {
  if (slot != nullptr) DeleteHeapObject(slot, 1);
  slot = nullptr;
}

// Boot singletons: an object made once on the engine heap and held in a
// global slot, null while absent.
//
// CreateHeapSingleton allocates a block for Object (the slot's type unless
// given) with kind 1 on the calling thread's current heap, constructs it
// with construct(memory) -- or value-initialises it when no constructor is
// given -- and stores the object in the slot; a failed allocation stores
// null and constructs nothing. The slot is written whether or not it held
// an object. Answers what it stored.
template <typename Object = void, typename T, typename Construct>
T* CreateHeapSingleton(T*& slot, Construct construct) {
  using Made = std::conditional_t<std::is_void_v<Object>, T, Object>;
  void* memory = AllocHeapBlock(static_cast<uint32_t>(sizeof(Made)), kAllocObject);
  slot = memory != nullptr ? construct(memory) : nullptr;
  return slot;
}

template <typename Object = void, typename T>
T* CreateHeapSingleton(T*& slot) {
  using Made = std::conditional_t<std::is_void_v<Object>, T, Object>;
  return CreateHeapSingleton<Made>(slot, [](void* memory) { return new (memory) Made(); });
}

// DestroyHeapSingleton tears down the slot's object, when there is one, and
// then clears the slot. release is either the object's destroy step, called
// with the object and followed by freeing its block (kind 1), or its
// deleting destructor, called with the object and 1 so that it frees the
// block itself. Without release the block is only freed (nothing to run).
template <typename T, typename Release>
void DestroyHeapSingleton(T*& slot, Release release) {
  if (T* object = slot) {
    if constexpr (std::is_invocable_v<Release, T*, uint32_t>) {
      release(object, 1u);
    } else {
      release(object);
      HeapFree(object, kAllocObject);
    }
  }
  slot = nullptr;
}

template <typename T>
void DestroyHeapSingleton(T*& slot) {
  if (T* object = slot) HeapFree(object, kAllocObject);
  slot = nullptr;
}
