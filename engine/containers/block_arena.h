// A block arena hands out fixed-size items from a chain of equal blocks
// allocated on one heap and freed only all at once (the item pool puts its
// free list in front of one); and LinkBase, a polymorphic base with one link
// word.
#pragma once

#include <cstdint>

struct ArenaBlock {
  ArenaBlock* next;      // newer block
  ArenaBlock* previous;  // older block
  uint8_t* cursor;
  uint8_t* start;
  uint8_t* end;
};

class BlockArena {
 public:
  // BlockArenaInit.
  BlockArena(uint32_t itemSize, uint32_t itemsPerBlock, uint32_t heap, uint32_t allocateNow);
  // BlockArenaDestroy.
  virtual ~BlockArena();
  BlockArena(const BlockArena&) = delete;
  BlockArena& operator=(const BlockArena&) = delete;

  uint32_t blockCapacity;
  uint32_t itemSize;
  ArenaBlock* firstBlock = nullptr;
  ArenaBlock* currentBlock = nullptr;
  uint32_t heap;
};

// One item, or null when no block can hold it (no memory, or an item larger
// than a block).
void* BlockArenaAlloc(BlockArena* arena);
ArenaBlock* BlockArenaNextBlock(BlockArena* arena);
void BlockArenaFreeBlocks(BlockArena* arena);
void BlockArenaClear(BlockArena* arena);
BlockArena* BlockArenaDelete(BlockArena* arena, uint32_t flags);

// The item pool's names for its arena's operations (the arena is the
// pool's chunk allocator): made anew with the four values, one item, every
// block released, and the arena left empty for its destruction.
void InitChunkAllocator(BlockArena* allocator, uint32_t itemSize, uint32_t itemsPerChunk, int32_t heapIndex,
                        int32_t firstChunkNow);
void* ChunkAllocate(BlockArena* allocator);
void ChunkReleaseAll(BlockArena* allocator);
void DestroyChunkAllocator(BlockArena* allocator);

class LinkBase {
 public:
  LinkBase() = default;  // LinkBaseInit
  virtual ~LinkBase();   // LinkBaseDtor
  uint32_t link = 0;
};
LinkBase* LinkBaseDelete(LinkBase* object, uint32_t flags);
