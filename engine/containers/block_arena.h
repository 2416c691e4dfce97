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

class LinkBase {
 public:
  LinkBase() = default;  // LinkBaseInit
  virtual ~LinkBase();   // LinkBaseDtor
  uint32_t link = 0;
};
LinkBase* LinkBaseDelete(LinkBase* object, uint32_t flags);
