/*
 * Keeps returned items in a chain threaded through their own first bytes, so the free list needs
 * no memory of its own, and falls back to the arena when the chain is empty.
 */
#include "engine/containers/item_pool.h"

#include <cstring>

ItemPool::~ItemPool() { DestroyItemPool(this); }

void InitItemPool(ItemPool* pool, uint32_t itemSize, uint32_t itemsPerChunk, int32_t heapIndex,
                  int32_t firstChunkNow) {
  if (pool == nullptr) return;
  pool->freeHead = nullptr;
  // With 8-byte pointers, a 5-byte item becomes 8 bytes.
  if (itemSize < sizeof(void*)) itemSize = sizeof(void*);
  InitChunkAllocator(&pool->allocator, itemSize, itemsPerChunk, heapIndex, firstChunkNow);
}

void* TakeItem(ItemPool* pool) {
  if (pool == nullptr) return nullptr;
  if (void* item = pool->freeHead) {
    // The link sits in the item's first bytes (an item need not be aligned).
    std::memcpy(&pool->freeHead, item, sizeof(void*));
    return item;
  }
  return ChunkAllocate(&pool->allocator);
}

// An item must not be given back twice in a row: its link would then point to itself.
void GiveBackItem(ItemPool* pool, void* item) {
  if (pool == nullptr || item == nullptr) return;
  std::memcpy(item, &pool->freeHead, sizeof(void*));
  pool->freeHead = item;
}

void DestroyItemPool(ItemPool* pool) {
  if (pool == nullptr) return;
  // The links lie inside the blocks freed next, so the head must not outlive them.
  pool->freeHead = nullptr;
  ChunkReleaseAll(&pool->allocator);
  DestroyChunkAllocator(&pool->allocator);
}
