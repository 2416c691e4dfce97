// The thread heap table behind the per-thread heap selection, and the two
// steps heap creation and re-carving take on it. Only the heap units of
// engine/core and their tests use these; everybody else goes through
// engine/core/thread_heap.h.
#pragma once

#include <atomic>
#include <cstdint>

#include "engine/core/thread_heap.h"

inline constexpr uint32_t kThreadHeapEntries = 24;
// Flags value of an entry that keeps its heap when the heaps are re-carved.
inline constexpr uint32_t kThreadHeapKeepOnRebuild = 2;

struct ThreadHeapEntry {
  std::atomic<uint64_t> threadId{0};  // 0 = entry not taken
  std::atomic<uint32_t> currentHeap{0};
  std::atomic<uint32_t> allocFromTop{0};  // 1: HeapAllocUnits takes from the top
  std::atomic<uint32_t> flags{0};
};

extern ThreadHeapEntry ThreadHeapTable[kThreadHeapEntries];

// All entries: id 0, heap 0, bottom, flags 1 (heap creation calls it).
void InitThreadHeapTable();

// Sets the current heap of every registered entry (1-23 and private ones)
// whose flags lack kThreadHeapKeepOnRebuild; used when heaps are carved.
// The caller holds HeapTableLock.
void SetRegisteredThreadHeaps(uint32_t heapIndex);
