/*
 * Serves directory nodes and variable-size blocks from one chosen heap. A block request goes to
 * the smallest pool that fits, or straight to the heap above 512 bytes, and a word in front of the
 * block records which, so freeing needs only the address. The free functions at the end accept a
 * null allocator, so callers may run before it is created or after it is destroyed.
 */
#include "engine/files/index_node_allocator.h"

#include <cstring>
#include <new>

#include "base/blob.h"
#include "engine/core/heap_object.h"
#include "engine/core/thread_heap.h"
#include "engine/files/directory_index.h"

IndexNodeAllocator* gIndexNodeAllocator = nullptr;

namespace {

// A plain block of `heap` (by bytes or units as the thread's mode says);
// null when the heap has no room or does not exist.
void* AllocOn(uint32_t heap, size_t size) {
  // The header is added in size_t; where that is 64 bits wide, a request near 4 GB is refused here
  // instead of wrapping to a tiny block.
  if (size > UINT32_MAX) return nullptr;
  return HeapAllocOn(heap, uint32_t(size), 0, kAllocPlain);
}

}  // namespace

IndexNodeAllocator::IndexNodeAllocator(uint32_t heapIndex) : heap(heapIndex) {
  const int32_t onHeap = int32_t(heapIndex);
  // Item sizes are the class plus its 4-byte header, so 64 usable bytes need 68.
  InitItemPool(&pool64, 68, 1, onHeap, 1);
  InitItemPool(&pool128, 132, 1, onHeap, 1);
  InitItemPool(&pool256, 260, 1, onHeap, 1);
  InitItemPool(&pool512, 516, 1, onHeap, 1);
  InitItemPool(&nodePool, uint32_t(sizeof(DirectoryNode)), 1024, onHeap, 1);
}

void* IndexNodeAllocator::BlockAlloc(uint32_t size) {
  ItemPool* pool = nullptr;
  uint32_t cls = 0;
  if (size <= 64) {
    pool = &pool64;
    cls = 64;
  } else if (size <= 128) {
    pool = &pool128;
    cls = 128;
  } else if (size <= 256) {
    pool = &pool256;
    cls = 256;
  } else if (size <= 512) {
    pool = &pool512;
    cls = 512;
  }
  uint8_t* block;
  if (pool) {
    block = static_cast<uint8_t*>(TakeItem(pool));
  } else {
    block = static_cast<uint8_t*>(AllocOn(heap, size_t(size) + 4));
    cls = size;
  }
  if (!block) return nullptr;
  // A request for 100 bytes takes a 132-byte item, stores 128 and returns the address 4 bytes in.
  // Callers must leave that word intact, as BlockFree chooses the pool by it.
  StoreLE32(block, cls);
  return block + 4;
}

void IndexNodeAllocator::BlockFree(void* address) {
  if (!address) return;
  uint8_t* block = static_cast<uint8_t*>(address) - 4;
  switch (LoadLE32(block)) {
    case 64:
      GiveBackItem(&pool64, block);
      break;
    case 128:
      GiveBackItem(&pool128, block);
      break;
    case 256:
      GiveBackItem(&pool256, block);
      break;
    case 512:
      GiveBackItem(&pool512, block);
      break;
    // Heap blocks store their own size, which is above 512 and so cannot match a class.
    default:
      HeapFree(block, kAllocPlain);
      break;
  }
}

void CreateIndexNodeAllocator(uint32_t heapIndex) {
  if (gIndexNodeAllocator) return;
  // Selects the target heap for this thread, so the allocator object itself is created there too.
  ScopedThreadHeap heap(heapIndex);
  if (!heap.Selected()) return;
  CreateHeapSingleton(gIndexNodeAllocator,
                      [heapIndex](void* memory) { return new (memory) IndexNodeAllocator(heapIndex); });
}

void DestroyIndexNodeAllocator() {
  DestroyHeapSingleton(gIndexNodeAllocator, &DeleteHeapObject<IndexNodeAllocator>);
}

DirectoryNode* IndexNodeAlloc(IndexNodeAllocator* allocator) {
  if (!allocator) return nullptr;
  void* block = TakeItem(&allocator->nodePool);
  if (!block) return nullptr;
  // Nodes come back cleared, recycled or not.
  return new (block) DirectoryNode{};
}

void IndexNodeFree(IndexNodeAllocator* allocator, DirectoryNode* node) {
  if (allocator && node) GiveBackItem(&allocator->nodePool, node);
}

void* IndexBlockAlloc(IndexNodeAllocator* allocator, uint32_t size) {
  return allocator ? allocator->BlockAlloc(size) : nullptr;
}

void IndexBlockFree(IndexNodeAllocator* allocator, void* address) {
  if (allocator) allocator->BlockFree(address);
}

uint32_t IndexBlockHeader(const void* address) { return LoadLE32(static_cast<const uint8_t*>(address) - 4); }
