// Per-thread heap selection: which heap a thread allocates from, and from
// which end. Registered threads have an entry of the 24-entry table
// (detail/thread_heap.h); entry 0 is shared by every thread that never
// registered.
#pragma once

#include <cstdint>

// Gives the thread an entry of its own; 1 when it has one. A thread that
// finds the table full gets a private entry of its own instead of sharing
// entry 0 (only for its own id).
uint32_t RegisterHeapThread(uint64_t threadId);
uint32_t GetThreadHeap();
// Selects the calling thread's heap; an index not below HeapCount is
// refused with a log line.
void SetThreadHeap(uint32_t heapIndex);
uint32_t GetThreadAllocFromTop();
uint32_t SetHeapAllocMode(uint32_t value);
uint32_t SetAllocFromTop();
uint32_t ClearAllocFromTop();
// 1 when the calling thread allocates from the bottom (allocate-from-top 0).
uint32_t HeapAllocMode();
uint32_t LastHeapIndex();

// Selects the calling thread's heap for the scope's lifetime and then
// restores the thread's previous selection: its heap and the end it
// allocates from (a scope body may switch to the top and need not switch
// back). Selected() says whether the heap was taken; a refused index (see
// SetThreadHeap) leaves the selection as it was.
class ScopedThreadHeap {
 public:
  explicit ScopedThreadHeap(uint32_t heapIndex);
  ~ScopedThreadHeap();
  ScopedThreadHeap(const ScopedThreadHeap&) = delete;
  ScopedThreadHeap& operator=(const ScopedThreadHeap&) = delete;

  bool Selected() const { return selected_; }

 private:
  uint32_t previousHeap_;
  uint32_t previousFromTop_;
  bool selected_;
};
