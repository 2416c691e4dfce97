/*
 * Picks a byte or unit allocation by the thread's mode, walks raw arrays through a callback, and
 * saves heap selection in caller-owned records.
 */
#include "engine/foundation/heap_new.h"

#include "engine/core/thread_heap.h"

namespace {

void* NewBlock(uint32_t size, uint32_t kind) {
  if (HeapAllocMode() != 0) return HeapAlloc(size, kind);
  // Rounds up to whole 16-byte units: 20 bytes give 35 >> 4 = 2.
  return HeapAllocUnits((size + 15u) >> 4, kind);
}

}  // namespace

void* NewObjectBlock(uint32_t size) { return NewBlock(size, kAllocObject); }
void* NewArrayBlock(uint32_t size) { return NewBlock(size, kAllocArray); }
void HeapDelete(void* block) { HeapFree(block, kAllocObject); }

void ArrayElementIterator(void* base, uint32_t elementSize, int32_t count, void (*op)(void*)) {
  uint8_t* p = static_cast<uint8_t*>(base);
  for (int32_t i = 0; i < count; ++i) op(p + size_t(i) * elementSize);
}

void ArrayElementIteratorReverse(void* base, uint32_t elementSize, int32_t count, void (*op)(void*)) {
  // A negative count would otherwise turn into a huge size_t offset.
  if (count <= 0) return;
  uint8_t* p = static_cast<uint8_t*>(base) + size_t(count) * elementSize;
  for (int32_t i = 0; i < count; ++i) {
    // Starts one past the end, so it steps back before each call: three 8-byte elements are
    // visited at 16, 8, 0.
    p -= elementSize;
    op(p);
  }
}

HeapStateSave* EnterLastHeapScope(HeapStateSave* record) {
  uint32_t last = LastHeapIndex();
  record->first = GetThreadHeap();
  SetThreadHeap(last);
  return record;
}

HeapStateSave* EnterTopAllocScope(HeapStateSave* record) {
  record->first = HeapAllocMode() == 0 ? 1 : 0;
  record->second = GetThreadHeap();
  SetHeapAllocMode(1);
  return record;
}

HeapStateSave* EnterAllocModeScope(HeapStateSave* record, uint32_t mode) {
  record->first = HeapAllocMode() == 0 ? 1 : 0;
  record->second = GetThreadHeap();
  if (mode == 0 || mode == 1) SetHeapAllocMode(mode);
  return record;
}

// The one-word form keeps the heap index in first, where the two-word form keeps a mode, so
// records must not be swapped between the two leave functions.
void LeaveLastHeapScope(const HeapStateSave* record) { SetThreadHeap(record->first); }

void LeaveAllocScope(const HeapStateSave* record) {
  if (record->first == 0 || record->first == 1) SetHeapAllocMode(record->first);
  SetThreadHeap(record->second);
}
