// The online library's allocation layer: a current allocation tag that says
// on whose behalf memory is taken, four replaceable hooks (allocate,
// reallocate, free, second free), the table of nine heap slots that the game
// registers its FrameworkHeaps in, and the null-tolerant memory routines.
//
// Every allocating site brackets its allocation: SetOnlineAllocTag(tag),
// OnlineAlloc / OnlineAllocFlags, SetOnlineAllocTag(0). The tag is kept per
// thread, so allocations of other threads never see a bracket of this one.
#pragma once

#include <cstddef>
#include <cstdint>

class FrameworkHeap;

// Allocation tags (the tag is also the slot of the heap that serves it).
inline constexpr uint32_t kOnlineTagNone = 0;
inline constexpr uint32_t kOnlineTagLibrary = 1;     // root, first managers, operations, most values
inline constexpr uint32_t kOnlineTagRequests = 2;    // request, result and task objects
inline constexpr uint32_t kOnlineTagBridge = 3;      // the session transport group
inline constexpr uint32_t kOnlineTagPeer = 4;        // the peer transport's objects
inline constexpr uint32_t kOnlineTagNetwork = 5;     // the network core and its managers
inline constexpr uint32_t kOnlineTagPrivate = 6;     // served only by a heap in slot 6
inline constexpr uint32_t kOnlineHeapSlotCount = 9;  // tags and slots 0..8

using OnlineAllocHookFn = void* (*)(uint32_t tag, uint32_t size, uint32_t alignment);
using OnlineReallocHookFn = void* (*)(uint32_t tag, void* block, uint32_t size, uint32_t alignment);
using OnlineFreeHookFn = void (*)(void* block);

// Tag and hook setters: each stores its argument and answers it; a null hook
// removes it.
uint32_t SetOnlineAllocTag(uint32_t tag);
uint32_t GetOnlineAllocTag();
OnlineAllocHookFn SetOnlineAllocHook(OnlineAllocHookFn hook);
OnlineReallocHookFn SetOnlineReallocHook(OnlineReallocHookFn hook);
OnlineFreeHookFn SetOnlineFreeHook(OnlineFreeHookFn hook);
OnlineFreeHookFn SetOnlineFreeAltHook(OnlineFreeHookFn hook);

// Allocation entry points of the whole library. Null when no allocate hook
// is installed or the hook fails. The alignment is a power of two in bytes
// (0: the heap's default of 16).
void* OnlineAlloc(uint32_t size);
void* OnlineAllocFlags(uint32_t size, uint32_t alignment);
// A new block of `size` bytes holding the old block's contents (as many as
// both hold); the old block is freed only when the new one was had. Null on
// failure, with the old block still the caller's.
void* OnlineRealloc(void* block, uint32_t size);
// The free hook, then the second free hook; nothing when none is installed.
void OnlineFree(void* block);
void OnlineFreeAlt(void* block);

// Heap registration (the game's): 1 when stored, 0 when the slot is occupied
// or not one of 0..8. Registering slot 0 installs the default hooks.
uint32_t RegisterOnlineHeap(uint32_t slot, FrameworkHeap* heap);
// Empties the slot and answers the heap it held (null when empty); slot 0
// also removes all four hooks, whatever else is registered.
FrameworkHeap* UnregisterOnlineHeap(uint32_t slot);
// The heap in a slot, or null.
FrameworkHeap* GetOnlineHeap(uint32_t slot);

// The default hooks.
void* OnlineHeapAllocHook(uint32_t tag, uint32_t size, uint32_t alignment);
void* OnlineHeapReallocHook(uint32_t tag, void* block, uint32_t size, uint32_t alignment);
void OnlineHeapFreeHook(void* block);

// Memory routines; all tolerate null pointers.
void OnlineMemCopy(void* destination, const void* source, uint32_t count);
void OnlineMemMove(void* destination, const void* source, uint32_t count);
void OnlineMemSet(void* destination, uint8_t value, uint32_t count);
void OnlineMemZero(void* destination, uint32_t count);
// -1 when either pointer is null; 0 for a count of 0 or equal bytes; else
// first[i] - second[i] of the first differing bytes (unsigned bytes).
int32_t OnlineMemCompare(const void* first, const void* second, uint32_t count);
