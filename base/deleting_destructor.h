// The deleting-destructor convention the game's objects follow: the whole
// destructor chain runs and, when bit 0 of flags is set, the complete
// object's block goes back to the allocator that gave it (free_block).
// Containers destroy their elements in place with flags 0.
#pragma once

#include <cstdint>
#include <type_traits>

template <typename T, typename FreeBlock>
T* RunDeletingDestructor(T* object, uint32_t flags, FreeBlock free_block) {
  if (object == nullptr) return nullptr;
  // A base pointer may stand inside the block: free where the object starts.
  void* whole;
  if constexpr (std::is_polymorphic_v<T>) {
    whole = dynamic_cast<void*>(object);
  } else {
    whole = object;
  }
  object->~T();
  if (flags & 1) free_block(whole);
  return object;
}
