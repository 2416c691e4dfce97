/*
 * Sends each block request to the byte or the 16-byte-unit allocator.
 */
#include "engine/core/heap_object.h"

#include "engine/core/thread_heap.h"

void* AllocHeapBlock(uint32_t size, uint32_t kind) {
  if (HeapAllocMode() == 1) return HeapAlloc(size, kind);
  // Rounds up, so 17 bytes take 2 units; the 64-bit sum cannot wrap.
  return HeapAllocUnits(static_cast<uint32_t>((uint64_t(size) + 15) / 16), kind);
}
