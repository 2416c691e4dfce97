/*
 * Allocates and frees the untyped chunks behind the list template, each linked to the previous one
 * through its first bytes.
 */
#include "engine/containers/list_object.h"

#include "engine/core/engine_heap.h"
#include "engine/core/heap_object.h"
#include "engine/core/thread_heap.h"

namespace list_object_detail {

void* AllocChunk(void** chunks, uint32_t heapIndex, uint64_t bytes) {
  // The size arrives in 64 bits, so a large node count is refused here instead of being cut short.
  if (bytes > 0xFFFFFFFFu) return nullptr;
  void* chunk;
  {
    ScopedThreadHeap heap(heapIndex);
    if (!heap.Selected()) return nullptr;
    chunk = AllocHeapBlock(uint32_t(bytes), kAllocArray);
  }
  if (!chunk) return nullptr;
  *static_cast<void**>(chunk) = *chunks;
  *chunks = chunk;
  return chunk;
}

void FreeChunks(void** chunks) {
  while (void* chunk = *chunks) {
    *chunks = *static_cast<void**>(chunk);
    // The link was read first because it lies in the block freed here.
    HeapFree(chunk, kAllocArray);
  }
}

}  // namespace list_object_detail
