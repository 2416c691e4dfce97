// How the online library places its objects on its own allocation hooks:
// allocation inside a tag bracket, construction in place, and the deleting
// destructor convention (bit 0 of flags frees the storage with OnlineFree;
// containers destroy their elements in place with flags 0).
#pragma once

#include <cstdint>
#include <new>
#include <type_traits>
#include <utility>

#include "base/deleting_destructor.h"
#include "online/root/online_alloc.h"

// Sets the tag, allocates and constructs, sets the tag back to 0 whatever
// happened; null (nothing constructed) when the allocation fails. Whatever
// the constructor allocates is tagged alike.
template <typename T, typename... Args>
T* OnlineNew(uint32_t tag, Args&&... args) {
  static_assert(alignof(T) <= 16, "online objects come in 16-byte aligned blocks");
  SetOnlineAllocTag(tag);
  void* memory = OnlineAlloc(uint32_t(sizeof(T)));
  T* object = memory != nullptr ? new (memory) T(std::forward<Args>(args)...) : nullptr;
  SetOnlineAllocTag(0);
  return object;
}

// The deleting destructor: runs the whole destructor chain, then frees the
// complete object's block when bit 0 of flags is set. Answers the object.
template <typename T>
T* OnlineDelete(T* object, uint32_t flags) {
  return RunDeletingDestructor(object, flags, [](void* whole) { OnlineFree(whole); });
}

// The singleton pattern: destroys the slot's object with flag 1 and clears
// the slot; nothing when it is empty.
template <typename T>
void OnlineDestroySingleton(T*& slot) {
  if (T* object = slot) {
    slot = nullptr;
    OnlineDelete(object, 1);
  }
}
