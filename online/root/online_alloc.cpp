#include "online/root/online_alloc.h"

#include <algorithm>
#include <atomic>
#include <cstring>

#include "online/root/framework_heap.h"

namespace {

// The bracket's tag is the calling thread's own: a bracket on the game
// thread never tags an allocation another thread makes meanwhile.
thread_local uint32_t tOnlineAllocTag = 0;

// Hooks and slots are read by every allocating thread and written by the
// game thread's registration.
std::atomic<OnlineAllocHookFn> gAllocHook{nullptr};
std::atomic<OnlineReallocHookFn> gReallocHook{nullptr};
std::atomic<OnlineFreeHookFn> gFreeHook{nullptr};
std::atomic<OnlineFreeHookFn> gFreeAltHook{nullptr};
std::atomic<FrameworkHeap*> gHeapSlots[kOnlineHeapSlotCount] = {};

// Installs a hook; the setters answer the hook they set.
template <typename Fn>
Fn InstallHook(std::atomic<Fn>* slot, Fn hook) {
  slot->store(hook);
  return hook;
}
}  // namespace

uint32_t SetOnlineAllocTag(uint32_t tag) {
  tOnlineAllocTag = tag;
  return tag;
}

uint32_t GetOnlineAllocTag() { return tOnlineAllocTag; }

OnlineAllocHookFn SetOnlineAllocHook(OnlineAllocHookFn hook) { return InstallHook(&gAllocHook, hook); }

OnlineReallocHookFn SetOnlineReallocHook(OnlineReallocHookFn hook) {
  return InstallHook(&gReallocHook, hook);
}

OnlineFreeHookFn SetOnlineFreeHook(OnlineFreeHookFn hook) { return InstallHook(&gFreeHook, hook); }

OnlineFreeHookFn SetOnlineFreeAltHook(OnlineFreeHookFn hook) { return InstallHook(&gFreeAltHook, hook); }

void* OnlineAlloc(uint32_t size) {
  OnlineAllocHookFn hook = gAllocHook.load();
  return hook != nullptr ? hook(tOnlineAllocTag, size, 0) : nullptr;
}

void* OnlineAllocFlags(uint32_t size, uint32_t alignment) {
  OnlineAllocHookFn hook = gAllocHook.load();
  return hook != nullptr ? hook(tOnlineAllocTag, size, alignment) : nullptr;
}

void* OnlineRealloc(void* block, uint32_t size) {
  if (OnlineReallocHookFn hook = gReallocHook.load()) return hook(tOnlineAllocTag, block, size, 0);
  // Without a reallocate hook the old block's size is not known: a block of
  // the registered heaps tells it; any other block is refused (null, the old
  // block still the caller's) rather than read past its end.
  uint32_t oldSize = 0;
  if (block != nullptr) {
    bool known = false;
    for (uint32_t slot = 0; slot < kOnlineHeapSlotCount && !known; ++slot) {
      FrameworkHeap* heap = gHeapSlots[slot].load();
      if (heap != nullptr && HeapOwnsBlock(heap, block)) {
        oldSize = HeapUsableSize(heap, block);
        known = true;
      }
    }
    if (!known) return nullptr;
  }
  OnlineAllocHookFn alloc = gAllocHook.load();
  void* fresh = alloc != nullptr ? alloc(tOnlineAllocTag, size, 0) : nullptr;
  if (fresh == nullptr) return nullptr;  // the old block stays the caller's
  if (block != nullptr) {
    OnlineMemCopy(fresh, block, std::min(oldSize, size));
    if (OnlineFreeHookFn free = gFreeHook.load()) free(block);
  }
  return fresh;
}

void OnlineFree(void* block) {
  if (OnlineFreeHookFn hook = gFreeHook.load()) hook(block);
}

void OnlineFreeAlt(void* block) {
  if (OnlineFreeHookFn hook = gFreeAltHook.load()) hook(block);
}

uint32_t RegisterOnlineHeap(uint32_t slot, FrameworkHeap* heap) {
  // A slot outside the table is refused rather than written past it.
  if (slot >= kOnlineHeapSlotCount) return 0;
  FrameworkHeap* expected = nullptr;
  if (!gHeapSlots[slot].compare_exchange_strong(expected, heap)) return 0;
  if (heap != nullptr) heap->slot = slot;
  if (slot == 0) {
    SetOnlineAllocHook(OnlineHeapAllocHook);
    SetOnlineReallocHook(OnlineHeapReallocHook);
    SetOnlineFreeHook(OnlineHeapFreeHook);
    SetOnlineFreeAltHook(OnlineHeapFreeHook);
  }
  return 1;
}

FrameworkHeap* UnregisterOnlineHeap(uint32_t slot) {
  if (slot >= kOnlineHeapSlotCount) return nullptr;
  FrameworkHeap* heap = gHeapSlots[slot].exchange(nullptr);
  if (slot == 0) {
    SetOnlineAllocHook(nullptr);
    SetOnlineReallocHook(nullptr);
    SetOnlineFreeHook(nullptr);
    SetOnlineFreeAltHook(nullptr);
  }
  return heap;
}

FrameworkHeap* GetOnlineHeap(uint32_t slot) {
  return slot < kOnlineHeapSlotCount ? gHeapSlots[slot].load() : nullptr;
}

void* OnlineHeapAllocHook(uint32_t tag, uint32_t size, uint32_t alignment) {
  // Tags name slots: one beyond the table is refused, never read past it.
  if (tag >= kOnlineHeapSlotCount) return nullptr;
  FrameworkHeap* heap = gHeapSlots[tag].load();
  if (heap == nullptr) {
    if (tag == kOnlineTagNone || tag == kOnlineTagPrivate) return nullptr;
    heap = gHeapSlots[0].load();
    if (heap == nullptr) return nullptr;
  }
  return alignment == 0 ? HeapLockedAlloc(heap, size) : HeapLockedAllocAligned(heap, size, alignment);
}

void OnlineHeapFreeHook(void* block) {
  if (block == nullptr) return;
  for (uint32_t slot = 0; slot < kOnlineHeapSlotCount; ++slot) {
    FrameworkHeap* heap = gHeapSlots[slot].load();
    if (heap != nullptr && HeapOwnsBlock(heap, block)) {
      HeapLockedFree(heap, block);
      return;
    }
  }
}

void* OnlineHeapReallocHook(uint32_t tag, void* block, uint32_t size, uint32_t alignment) {
  void* fresh = OnlineHeapAllocHook(tag, size, alignment);
  // A failed growth keeps the old block: the caller's data is not lost and
  // its pointer stays valid.
  if (fresh == nullptr) return nullptr;
  if (block != nullptr) {
    uint32_t oldSize = 0;
    for (uint32_t slot = 0; slot < kOnlineHeapSlotCount; ++slot) {
      FrameworkHeap* heap = gHeapSlots[slot].load();
      if (heap != nullptr && HeapOwnsBlock(heap, block)) {
        oldSize = HeapUsableSize(heap, block);
        break;
      }
    }
    OnlineMemCopy(fresh, block, std::min(oldSize, size));
    OnlineHeapFreeHook(block);
  }
  return fresh;
}

void OnlineMemCopy(void* destination, const void* source, uint32_t count) {
  if (destination != nullptr && source != nullptr && count != 0) std::memcpy(destination, source, count);
}

void OnlineMemMove(void* destination, const void* source, uint32_t count) {
  if (destination != nullptr && source != nullptr && count != 0) std::memmove(destination, source, count);
}

void OnlineMemSet(void* destination, uint8_t value, uint32_t count) {
  if (destination != nullptr && count != 0) std::memset(destination, value, count);
}

void OnlineMemZero(void* destination, uint32_t count) { OnlineMemSet(destination, 0, count); }

int32_t OnlineMemCompare(const void* first, const void* second, uint32_t count) {
  if (first == nullptr || second == nullptr) return -1;
  const auto* a = static_cast<const uint8_t*>(first);
  const auto* b = static_cast<const uint8_t*>(second);
  for (uint32_t i = 0; i < count; ++i) {
    if (a[i] != b[i]) return int32_t(a[i]) - int32_t(b[i]);
  }
  return 0;
}
