#include "engine/containers/item_pool.h"

#include <gtest/gtest.h>

#include <set>

#include "engine/core/engine_heap.h"
#include "engine/core/tests/test_heaps.h"

namespace {

class ItemPoolTest : public ::testing::Test {
 protected:
  uint32_t FreeBytes() {
    HeapInfo info{};
    GetHeapInfo(0, &info);
    return info.freeBytes;
  }
  engine_test::ArenaHeaps heaps_{1u << 20};
};

TEST_F(ItemPoolTest, GivenBackItemsComeBackLastFirst) {
  ItemPool pool;
  InitItemPool(&pool, 68, 4, 0, 1);
  void* a = TakeItem(&pool);
  void* b = TakeItem(&pool);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(static_cast<uint8_t*>(b) - static_cast<uint8_t*>(a), 68);
  GiveBackItem(&pool, a);
  GiveBackItem(&pool, b);
  GiveBackItem(&pool, nullptr);  // ignored
  EXPECT_EQ(TakeItem(&pool), b);
  EXPECT_EQ(TakeItem(&pool), a);
  // The free list is empty: the next never-used item of the chunk.
  void* c = TakeItem(&pool);
  EXPECT_EQ(static_cast<uint8_t*>(c) - static_cast<uint8_t*>(b), 68);
}

TEST_F(ItemPoolTest, FullChunksChainAndDestructionFreesThemAll) {
  const uint32_t before = FreeBytes();
  {
    ItemPool pool;
    InitItemPool(&pool, 132, 3, 0, 0);
    std::set<void*> items;
    for (int i = 0; i < 10; ++i) {
      void* item = TakeItem(&pool);
      ASSERT_NE(item, nullptr) << i;
      items.insert(item);
    }
    EXPECT_EQ(items.size(), 10u);  // four chunks, no item twice
    EXPECT_LT(FreeBytes(), before);
  }  // items still handed out go with their chunks
  EXPECT_EQ(FreeBytes(), before);
  // A pool made again reuses its first chunk after a release.
  ItemPool pool;
  InitItemPool(&pool, 4, 2, 0, 1);  // raised to hold the link
  void* x = TakeItem(&pool);
  GiveBackItem(&pool, x);
  EXPECT_EQ(TakeItem(&pool), x);
  DestroyItemPool(&pool);
  EXPECT_EQ(pool.allocator.firstBlock, nullptr);
}

TEST_F(ItemPoolTest, NoChunkNoItem) {
  ItemPool pool;
  InitItemPool(&pool, 516, 0x7FFFFFFF, 0, 1);  // a chunk no heap holds
  EXPECT_EQ(TakeItem(&pool), nullptr);
  ItemPool wide;
  InitItemPool(&wide, 260, 16, 40, 1);  // a heap that does not exist
  EXPECT_EQ(TakeItem(&wide), nullptr);
}

}  // namespace
