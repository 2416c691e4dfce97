/*
 * Takes the memory system through its life: reset, init, partition into pools, hook calls and
 * release. Init reserves the pool region and a heap block, and the fixture builds two engine heaps
 * over that block. Once a test has called PartitionPools, the hooks route a request by its
 * attribute word, to a pool if the top bit is set and to a heap otherwise. The state is global
 * (MemoryWords, MemoryPools, AllocatorRecords), so each test starts from
 * ResetMemorySystemForTests.
 */
#include "engine/core/memory_system.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/engine_heap.h"
#include "engine/core/thread_heap.h"
#include "runtime/xapi/xmemory.h"
#include "runtime/xapi/xmisc.h"

namespace {

// A small configuration: 16 MB of pools and an 8 MB heap block.
MemoryConfig SmallConfig() {
  MemoryConfig config{};
  // One byte over 4 MB, so the cache count has to round up: 0x400001 bytes need 0x401 elements of
  // 4096 bytes, where plain division would give 0x400.
  config.fileCacheBytes = 0x400001;
  config.poolCount = 4;
  config.poolRegionBytes = 0x1000000;
  config.heapBlockBytes = 0x800000;
  return config;
}

// Leaves the partition to the tests, because what the hooks do before it is under test too.
class MemorySystemTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetMemorySystemForTests();
    // Each triple is allocator id, heap, pool: id 5 goes to heap 1 and pool 2, the top-down id to
    // heap 0 with no pool. An id not listed keeps -1.
    const AllocatorAssignment triples[] = {{5, 1, 2}, {kTopDownAllocatorId, 0, -1}};
    ASSERT_EQ(MemorySystemInit(&config_, &block_, triples, 2), 1u);
    ASSERT_NE(block_.base, nullptr);
    const auto start = reinterpret_cast<uintptr_t>(block_.base);
    // In kilobytes: heap 0 gets 2 MB, and heap 1, being the last, what is left of the 8 MB block.
    static const uint32_t sizes[] = {2048, kHeapSizeListEnd};
    HeapRegion regions[] = {{start, start + block_.size, sizes}, kHeapRegionEnd};
    CreateHeaps(regions, 2);
    SetThreadHeap(0);
  }
  void TearDown() override {
    ResetMemorySystemForTests();
    // The fixture owns the block. Unless it is given back, the next init cannot place its own at
    // the same address, which the first test checks exactly.
    XPhysicalFree(block_.base);
  }
  MemoryConfig config_ = SmallConfig();
  MemoryHeapBlock block_{};
};

TEST_F(MemorySystemTest, InitPlacesTheHeapBlockBelowTheRegionAndSizesTheCache) {
  EXPECT_EQ(block_.size, 0x800000u);
  EXPECT_EQ(zorn::xapi::PhysicalAddressOf(block_.base), kPoolRegionTop - 0x1000000u - 0x800000u);
  EXPECT_EQ(MemoryWords.regionLow, kPoolRegionTop - 0x1000000u);
  EXPECT_EQ(MemoryWords.regionSize, 0x1000000u);
  EXPECT_EQ(zorn::xapi::FscCacheElementCount(), 0x401u);
  EXPECT_EQ(AllocatorRecords[5].virtualHeap, 1);
  EXPECT_EQ(AllocatorRecords[6].virtualHeap, -1);
}

TEST_F(MemorySystemTest, HooksForwardUntilPartitionedThenUsePoolsAndHeaps) {
  void* early = HookAlloc(100, 0);
  ASSERT_NE(early, nullptr);
  EXPECT_EQ(HeapIndexOfBlock(early), kNoHeapIndex);  // not an engine heap block
  HookFree(early, 0);

  // In kilobytes, with -1 for the rest: pool 0 gets 1 MB, pool 1 nothing and pool 2 the other 15
  // MB, which leaves no room for the 512.
  const int32_t table[] = {1024, 0, -1, 512};
  PartitionPools(table);
  EXPECT_EQ(MemoryPools[0].start, MemoryWords.regionLow);
  EXPECT_EQ(MemoryPools[0].end, MemoryWords.regionLow + 0x100000u);
  EXPECT_EQ(MemoryPools[1].inUse, 0u);
  EXPECT_EQ(MemoryPools[2].end, MemoryWords.regionEnd);  // the rest; pool 3 ignored
  EXPECT_EQ(MemoryPools[3].inUse, 0u);

  // Virtual, allocator 5 -> heap 1, zeroed, 16-aligned by default.
  void* v = HookAlloc(40, (5u << 16) | 0x40000000u);
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(HeapIndexOfBlock(v), 1u);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(v) % 16, 0u);
  EXPECT_EQ(HookSize(v, 5u << 16), HeapMemSize(v));
  HookFree(v, 5u << 16);

  // Physical, allocator 5 -> pool 2, alignment code 0 -> 4096.
  void* p = HookAlloc(5000, 0x80000000u | (5u << 16));
  ASSERT_NE(p, nullptr);
  const uintptr_t address = zorn::xapi::PhysicalAddressOf(p);
  EXPECT_GE(address, MemoryPools[2].start);
  EXPECT_LT(address, MemoryPools[2].end);
  EXPECT_EQ(address % 4096, 0u);
  HookFree(p, 0x80000000u | (5u << 16));

  // Physical with the id's pool unset: the calling thread's heap index (0).
  void* q = HookAlloc(4096, 0x80000000u | (9u << 16) | (13u << 24));
  ASSERT_NE(q, nullptr);
  // The alignment code is an exponent: 13 asks for 2^13 = 8192 bytes.
  EXPECT_EQ(zorn::xapi::PhysicalAddressOf(q) % 8192, 0u);
  EXPECT_LT(zorn::xapi::PhysicalAddressOf(q), MemoryPools[0].end);
  HookFree(q, 0x80000000u | (9u << 16));
}

// Both blocks carry id 5, whose word means heap 1 or pool 2 once the partition exists. Size and
// free must therefore go by the block itself, not by the word.
TEST_F(MemorySystemTest, BlocksGivenBeforeThePartitionGoBackToTheDefaultRoutines) {
  void* early = HookAlloc(100, 5u << 16);
  void* earlyPhysical = HookAlloc(100, 0x80000000u | (5u << 16));
  ASSERT_NE(early, nullptr);
  ASSERT_NE(earlyPhysical, nullptr);
  const int32_t table[] = {1024, 0, -1, 512};
  PartitionPools(table);
  HeapInfo before{};
  ASSERT_EQ(GetHeapInfo(1, &before), 1u);
  EXPECT_GE(HookSize(early, 5u << 16), 100u);
  EXPECT_GE(HookSize(earlyPhysical, 0x80000000u | (5u << 16)), 100u);
  HookFree(early, 5u << 16);
  HookFree(earlyPhysical, 0x80000000u | (5u << 16));
  // Neither the heap nor the pool took them.
  HeapInfo after{};
  ASSERT_EQ(GetHeapInfo(1, &after), 1u);
  EXPECT_EQ(after.freeBytes, before.freeBytes);
  EXPECT_EQ(after.largestFreeBytes, before.largestFreeBytes);
  // If pool 2 took nothing, its free total still equals its whole span.
  uint32_t measured[2] = {};
  MeasurePoolFree(2, measured);
  EXPECT_EQ(measured[0], MemoryPools[2].end - MemoryPools[2].start);
}

TEST_F(MemorySystemTest, LibraryCallsReachTheInstalledHooks) {
  const int32_t table[] = {1024, 0, -1, 512};
  PartitionPools(table);
  static constexpr XMemRoutines kHooks = {HookAlloc, HookFree, HookSize};
  XMemSetRoutines(&kHooks);
  const DWORD physical = XMemAttributes(5, 12, 0, true, true);
  void* p = XMemAlloc(5000, physical);
  ASSERT_NE(p, nullptr);
  const uintptr_t address = zorn::xapi::PhysicalAddressOf(p);
  EXPECT_GE(address, MemoryPools[2].start);
  EXPECT_LT(address, MemoryPools[2].end);
  EXPECT_EQ(XMemSize(p, physical), 8192u);  // whole pages
  const DWORD virtualWord = XMemAttributes(5, 0, 0, false, false);
  void* v = XMemAlloc(40, virtualWord);
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(HeapIndexOfBlock(v), 1u);
  EXPECT_EQ(XMemSize(v, virtualWord), HeapMemSize(v));
  XMemFree(v, virtualWord);
  XMemFree(p, physical);
  uint32_t measured[2] = {};
  MeasurePoolFree(2, measured);
  EXPECT_EQ(measured[0], MemoryPools[2].end - MemoryPools[2].start);  // the block is back
  // The routines are installed outside the fixture's state, so they are removed here, before a
  // later test resets what they depend on.
  XMemSetRoutines(nullptr);
}

// Id 7 has no record and uses the thread's heap 0, where the top-down id is assigned too.
// Addresses tell the two ends apart only because both blocks share a heap.
TEST_F(MemorySystemTest, TopDownAllocatorLeavesTheThreadModeAlone) {
  // Pool 0 takes the whole region. Four pools are configured, but nothing may be read past the -1.
  const int32_t table[] = {-1};
  PartitionPools(table);
  ASSERT_EQ(GetThreadAllocFromTop(), 0u);
  void* low = HookAlloc(64, 7u << 16);
  void* high = HookAlloc(64, kTopDownAllocatorId << 16);
  ASSERT_NE(low, nullptr);
  ASSERT_NE(high, nullptr);
  EXPECT_GT(high, low);
  EXPECT_EQ(GetThreadAllocFromTop(), 0u);
  HookFree(low, 7u << 16);
  HookFree(high, kTopDownAllocatorId << 16);
}

TEST_F(MemorySystemTest, MeasureAndRepartition) {
  const int32_t table[] = {2048, -1};
  PartitionPools(table);
  uint32_t result[2] = {};
  MeasurePoolFree(0, result);
  EXPECT_EQ(result[0], 0x200000u);
  EXPECT_EQ(result[1], 0x200000u);
  // Pool 1 now covers the second megabyte, which belonged to pool 0 before. No pool block is
  // outstanding when the bounds move.
  const int32_t second[] = {1024, 1024, 0, 0};
  RepartitionPools(second);
  EXPECT_EQ(MemoryPools[1].start, MemoryWords.regionLow + 0x100000u);
  EXPECT_EQ(MemoryPools[1].end, MemoryWords.regionLow + 0x200000u);
  SetMemoryUserWord(7);
  EXPECT_EQ(GetMemoryUserWord(), 7u);
}

// Stands outside the fixture, whose SetUp requires an init that succeeds.
TEST(MemorySystemFloor, AHeapBlockThatCannotBePlacedFailsAtTheFloor) {
  ResetMemorySystemForTests();
  const MemoryConfig config = SmallConfig();
  const uint32_t regionLow = kPoolRegionTop - config.poolRegionBytes;
  // Everything below the region is taken but half the floor.
  const uint32_t taken = regionLow - kHeapBlockFloor / 2;
  // The allowed range is exactly as long as the block, so it can only lie at the bottom, with the
  // gap directly under the region.
  void* occupier = XPhysicalAlloc(taken, 0, taken - 1, 0x1000, 4);
  ASSERT_NE(occupier, nullptr);
  MemoryHeapBlock block{};
  EXPECT_EQ(MemorySystemInit(&config, &block, nullptr, 0), 0u);
  EXPECT_EQ(block.base, nullptr);
  EXPECT_EQ(block.size, 0u);
  XPhysicalFree(occupier);
}

}  // namespace
