#include "engine/containers/block_arena.h"

#include <new>

#include "engine/core/heap_object.h"
#include "engine/core/log.h"
#include "engine/core/thread_heap.h"

BlockArena::BlockArena(uint32_t size, uint32_t itemsPerBlock, uint32_t heapIndex, uint32_t allocateNow)
    // The 32-bit product, wrapped as the signed one would be (without the
    // signed overflow).
    : blockCapacity(size * itemsPerBlock), itemSize(size), heap(heapIndex) {
  if (allocateNow) BlockArenaNextBlock(this);
}

BlockArena::~BlockArena() { BlockArenaFreeBlocks(this); }

ArenaBlock* BlockArenaNextBlock(BlockArena* arena) {
  if (arena->currentBlock && arena->currentBlock->next) {
    arena->currentBlock = arena->currentBlock->next;
    arena->currentBlock->cursor = arena->currentBlock->start;
    return arena->currentBlock;
  }
  uint64_t bytes = uint64_t(arena->blockCapacity) + sizeof(ArenaBlock);
  if (bytes > 0xFFFFFFF0u) return nullptr;
  ArenaBlock* block;
  {
    // A heap that does not exist gives no block (not one of another heap).
    ScopedThreadHeap heap(arena->heap);
    block =
        heap.Selected() ? static_cast<ArenaBlock*>(AllocHeapBlock(uint32_t(bytes), kAllocArray)) : nullptr;
  }
  if (!block) {
    EngineLog().error("block arena: no memory for a block of {} bytes", bytes);
    return nullptr;
  }
  block->start = reinterpret_cast<uint8_t*>(block + 1);
  block->cursor = block->start;
  block->end = block->start + arena->blockCapacity;
  block->previous = arena->currentBlock;
  block->next = nullptr;
  if (arena->currentBlock) arena->currentBlock->next = block;
  arena->currentBlock = block;
  if (!arena->firstBlock) arena->firstBlock = block;
  return block;
}

void* BlockArenaAlloc(BlockArena* arena) {
  // An item larger than a whole block never fits; no block is made for it.
  if (arena->itemSize == 0 || arena->itemSize > arena->blockCapacity) return nullptr;
  if (!arena->firstBlock && !BlockArenaNextBlock(arena)) return nullptr;
  ArenaBlock* b = arena->currentBlock;
  if (uintptr_t(b->end) < uintptr_t(b->cursor) + arena->itemSize) {
    b = BlockArenaNextBlock(arena);
    if (!b) return nullptr;
  }
  void* item = b->cursor;
  b->cursor += arena->itemSize;
  return item;
}

void BlockArenaFreeBlocks(BlockArena* arena) {
  for (ArenaBlock* b = arena->firstBlock; b;) {
    ArenaBlock* next = b->next;
    HeapFree(b, kAllocArray);
    b = next;
  }
}

void BlockArenaClear(BlockArena* arena) {
  BlockArenaFreeBlocks(arena);
  arena->firstBlock = nullptr;
  arena->currentBlock = nullptr;
}

BlockArena* BlockArenaDelete(BlockArena* arena, uint32_t flags) { return DeleteHeapObject(arena, flags); }

void InitChunkAllocator(BlockArena* allocator, uint32_t itemSize, uint32_t itemsPerChunk, int32_t heapIndex,
                        int32_t firstChunkNow) {
  // The arena's blocks are its own: an earlier arena's are not freed here.
  new (allocator) BlockArena(itemSize, itemsPerChunk, uint32_t(heapIndex), uint32_t(firstChunkNow));
}

void* ChunkAllocate(BlockArena* allocator) { return BlockArenaAlloc(allocator); }

void ChunkReleaseAll(BlockArena* allocator) { BlockArenaClear(allocator); }

// What is left after the release is an empty arena, which its own
// destructor (run with its owner's) finds nothing to free in.
void DestroyChunkAllocator(BlockArena* allocator) { BlockArenaClear(allocator); }

LinkBase::~LinkBase() = default;

LinkBase* LinkBaseDelete(LinkBase* object, uint32_t flags) { return DeleteHeapObject(object, flags); }
