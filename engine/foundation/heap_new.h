// Allocation wrappers: every game object and array goes through these to
// the engine heaps, tagged with its allocation kind; arrays of objects keep
// their element count in front and are built first to last, torn down last
// to first. The scope records below switch the calling thread's heap
// selection for a stretch of code and restore it from a record on the
// caller's stack; code of our own selects a heap with ScopedThreadHeap
// (engine/core/thread_heap.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>
#include <type_traits>
#include <utility>

#include "engine/core/engine_heap.h"
#include "engine/core/thread_heap.h"

// A block of size bytes: by bytes from the thread's current heap, or by
// 16-byte units ((size + 15) >> 4 in 32 bits) when the thread allocates
// from the top; null when the heap has no room.
void* NewObjectBlock(uint32_t size);  // kind 1, single object
void* NewArrayBlock(uint32_t size);   // kind 2, array
// Frees a single object's block (kind 1); null does nothing. Run the
// object's destructor first.
void HeapDelete(void* block);

// Calls op on each element, first to last (reverse: last to first); a
// count of 0 or less calls nothing.
void ArrayElementIterator(void* base, uint32_t elementSize, int32_t count, void (*op)(void*));
void ArrayElementIteratorReverse(void* base, uint32_t elementSize, int32_t count, void (*op)(void*));

// Array new: one NewArrayBlock block with the count in front of the elements,
// constructed first to last; null (nothing constructed) when the block
// cannot be had.
inline constexpr uint32_t kArrayCountBytes = 16;  // keeps the elements 16-byte aligned

template <typename T>
T* HeapNewArray(uint32_t count) {
  uint64_t bytes = uint64_t(kArrayCountBytes) + uint64_t(count) * sizeof(T);
  if (bytes > 0xFFFFFFFFu) return nullptr;
  void* block = NewArrayBlock(uint32_t(bytes));
  if (!block) return nullptr;
  *static_cast<uint32_t*>(block) = count;
  T* elements = reinterpret_cast<T*>(static_cast<uint8_t*>(block) + kArrayCountBytes);
  for (uint32_t i = 0; i < count; ++i) new (&elements[i]) T();
  return elements;
}

template <typename T>
uint32_t HeapArrayCount(const T* elements) {
  return elements ? *reinterpret_cast<const uint32_t*>(reinterpret_cast<const uint8_t*>(elements) -
                                                       kArrayCountBytes)
                  : 0;
}

// Array release: elements destroyed last to first, block freed with kind 2;
// a null array does nothing.
template <typename T>
void HeapDeleteArray(T* elements) {
  if (!elements) return;
  uint32_t count = HeapArrayCount(elements);
  if constexpr (!std::is_trivially_destructible_v<T>) {
    for (uint32_t i = count; i > 0; --i) elements[i - 1].~T();
  }
  HeapFree(reinterpret_cast<uint8_t*>(elements) - kArrayCountBytes, kAllocArray);
}

// Scope records. One-word form: the heap index on entry. Two-word form:
// the allocate-from-top mode on entry (0 or 1), then the heap index.
struct HeapStateSave {
  uint32_t first = 0;
  uint32_t second = 0;
};

// Saves the heap index, then selects the last heap.
HeapStateSave* EnterLastHeapScope(HeapStateSave* record);
// Saves the mode and heap index, then allocates from the top.
HeapStateSave* EnterTopAllocScope(HeapStateSave* record);
// Saves the mode and heap index; sets the mode when it is 0 or 1.
HeapStateSave* EnterAllocModeScope(HeapStateSave* record, uint32_t mode);
// The in-line restores of the two forms.
void LeaveLastHeapScope(const HeapStateSave* record);
void LeaveAllocScope(const HeapStateSave* record);
