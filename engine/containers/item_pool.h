// Fixed-size items handed out and taken back without giving memory back to
// the heap while the pool lives (`ItemPool`): items given back go onto a
// free list (last given back, first handed out); only when it is empty does
// the pool take a fresh item from its block arena, which carves items out of
// large blocks allocated from one heap. The file layer keeps pools for its
// fixed-size blocks. No lock: one owner thread at a time.
#pragma once

#include <cstdint>

#include "engine/containers/block_arena.h"

class ItemPool {
 public:
  ItemPool() = default;
  // The deleting destructor's body: DestroyItemPool.
  virtual ~ItemPool();
  ItemPool(const ItemPool&) = delete;
  ItemPool& operator=(const ItemPool&) = delete;

  void* freeHead = nullptr;
  BlockArena allocator{0, 0, 0, 0};
};

// freeHead null, the arena made anew with the four values (blocks of
// itemsPerChunk items). An item must hold the free list's link: a smaller
// item size is raised to it.
void InitItemPool(ItemPool* pool, uint32_t itemSize, uint32_t itemsPerChunk, int32_t heapIndex,
                  int32_t firstChunkNow);
// An item from the free list, else a fresh one; its contents are not
// cleared. Null when no chunk can be had.
void* TakeItem(ItemPool* pool);
// Puts the item on the free list; null is ignored.
void GiveBackItem(ItemPool* pool, void* item);
// Frees every block, items still handed out too.
void DestroyItemPool(ItemPool* pool);
