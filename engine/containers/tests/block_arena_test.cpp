#include "engine/containers/block_arena.h"

#include <gtest/gtest.h>

#include "engine/core/engine_heap.h"
#include "engine/core/tests/test_heaps.h"
#include "engine/core/thread_heap.h"

namespace {

class BlockArenaTest : public ::testing::Test {
 protected:
  uint32_t FreeBytes(uint32_t heap) {
    HeapInfo info{};
    GetHeapInfo(heap, &info);
    return info.freeBytes;
  }
  // Two heaps: 0 (sized) and 1 (the rest).
  engine_test::ArenaHeaps heaps_{1u << 20, 1, 256};
};

TEST_F(BlockArenaTest, ItemsComeFromBlocksOfEqualSize) {
  BlockArena arena(16, 4, 1, 0);
  EXPECT_EQ(arena.firstBlock, nullptr);  // nothing until the first item
  uint8_t* items[5];
  for (auto& p : items) p = static_cast<uint8_t*>(BlockArenaAlloc(&arena));
  EXPECT_EQ(items[1], items[0] + 16);
  EXPECT_NE(arena.firstBlock, arena.currentBlock);
  EXPECT_EQ(items[4], arena.currentBlock->start);
  EXPECT_EQ(HeapIndexOfBlock(arena.firstBlock), 1u);
  EXPECT_EQ(GetThreadHeap(), 0u);
  BlockArenaClear(&arena);
  EXPECT_EQ(arena.firstBlock, nullptr);
}

TEST_F(BlockArenaTest, AnItemLargerThanABlockIsRefused) {
  BlockArena arena(64, 0, 0, 1);
  EXPECT_EQ(BlockArenaAlloc(&arena), nullptr);
}

TEST_F(BlockArenaTest, AHeapThatDoesNotExistGivesNoBlockOfAnotherHeap) {
  const uint32_t before = FreeBytes(0);
  BlockArena arena(32, 4, 40, 1);
  EXPECT_EQ(arena.firstBlock, nullptr);
  EXPECT_EQ(BlockArenaAlloc(&arena), nullptr);
  EXPECT_EQ(FreeBytes(0), before);
  EXPECT_EQ(GetThreadHeap(), 0u);
}

TEST_F(BlockArenaTest, ACapacityPastThirtyTwoBitsWrapsAndNoBlockIsMade) {
  // 516 x 0x7FFFFFFF wraps to a capacity no heap holds.
  BlockArena arena(516, 0x7FFFFFFF, 0, 1);
  EXPECT_EQ(arena.firstBlock, nullptr);
  EXPECT_EQ(BlockArenaAlloc(&arena), nullptr);
}

TEST_F(BlockArenaTest, ARewoundChainReusesItsBlocksAndClearGivesThemBack) {
  const uint32_t before = FreeBytes(1);
  {
    BlockArena arena(8, 2, 1, 1);
    void* first = BlockArenaAlloc(&arena);
    BlockArenaAlloc(&arena);
    BlockArenaAlloc(&arena);  // the second block
    ArenaBlock* second = arena.currentBlock;
    EXPECT_NE(second, arena.firstBlock);
    // Back to the first block: the next step takes the newer block again
    // from its start instead of allocating.
    arena.currentBlock = arena.firstBlock;
    EXPECT_EQ(BlockArenaNextBlock(&arena), second);
    EXPECT_EQ(BlockArenaAlloc(&arena), second->start);
    EXPECT_NE(first, nullptr);
    EXPECT_LT(FreeBytes(1), before);
  }  // the destructor frees every block
  EXPECT_EQ(FreeBytes(1), before);
}

}  // namespace
