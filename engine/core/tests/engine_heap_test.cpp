#include "engine/core/engine_heap.h"

#include <gtest/gtest.h>

#include <cstring>
#include <thread>
#include <vector>

#include "engine/core/detail/engine_heap_internals.h"
#include "engine/core/heap_take_back.h"
#include "engine/core/tests/heap_test_support.h"
#include "engine/core/thread_heap.h"
#include "runtime/xapi/xthread.h"

namespace {

// Heaps 0 (64 KB, top of the block), 1 (empty), 2 (128 KB) and 3 (the rest).
const uint32_t kSizes[] = {64, 0, 128, kHeapSizeListEnd};

class EngineHeapTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetHeapDebugFill(0, 0);
    CreateTestHeaps(kSizes);
  }
  void TearDown() override { ClearAllocFromTop(); }

  static uint8_t* Start(uint32_t heap) { return HeapDescriptors[heap].start; }
  static uint8_t* End(uint32_t heap) { return HeapDescriptors[heap].end; }
  static HeapInfo Info(uint32_t heap) {
    HeapInfo info{};
    EXPECT_EQ(GetHeapInfo(heap, &info), 1u);
    return info;
  }
};

// CreateHeaps zeroes its region, except one said to read as zero already
// (fresh pages), which it leaves untouched.
TEST_F(EngineHeapTest, TheRegionIsZeroedUnlessKnownToReadAsZero) {
  for (const bool knownZero : {false, true}) {
    uint8_t* memory = TestHeapMemory();
    // Inside heap 3's free space, away from any block header.
    uint8_t* marked = memory + kTestHeapBytes / 4;
    *marked = 0x5A;
    HeapRegion regions[] = {{reinterpret_cast<uintptr_t>(memory),
                             reinterpret_cast<uintptr_t>(memory + kTestHeapBytes), kSizes, knownZero},
                            kHeapRegionEnd};
    CreateHeaps(regions, 48);
    EXPECT_EQ(*marked, knownZero ? 0x5A : 0x00) << "knownZero " << knownZero;
    *marked = 0;
  }
  CreateTestHeaps(kSizes);
}

TEST_F(EngineHeapTest, CarvesHeapsFromTheTopOfTheRegion) {
  uint8_t* memory = TestHeapMemory();
  ASSERT_EQ(HeapCount.load(), 4u);
  EXPECT_EQ(End(0), memory + kTestHeapBytes);
  EXPECT_EQ(End(0) - Start(0), 64 * 1024);
  EXPECT_EQ(Start(1), End(1));  // a size of 0 makes an empty heap
  EXPECT_EQ(End(2), Start(0));
  EXPECT_EQ(End(2) - Start(2), 128 * 1024);
  EXPECT_EQ(Start(3), memory);
  EXPECT_EQ(End(3), Start(2));
  // The creating thread is registered with the last heap.
  EXPECT_EQ(GetThreadHeap(), LastHeapIndex());
  EXPECT_EQ(LastHeapIndex(), 3u);
}

TEST_F(EngineHeapTest, FreshHeapStatistics) {
  HeapInfo info = Info(2);
  EXPECT_EQ(info.totalBytes, 128u * 1024);
  EXPECT_EQ(info.largestFreeBytes, 128u * 1024 - 32);  // anchor and free block headers
  EXPECT_EQ(info.freeBytes, 128u * 1024);
  EXPECT_STREQ(info.name, "");
  HeapInfo empty = Info(1);
  EXPECT_EQ(empty.totalBytes, 0u);
  EXPECT_EQ(empty.largestFreeBytes, 0u);
}

TEST_F(EngineHeapTest, SizesAndQueries) {
  EXPECT_EQ(HeapAlloc(0, kAllocPlain), nullptr);
  void* zeroUnits = HeapAllocUnits(0, kAllocPlain);
  ASSERT_NE(zeroUnits, nullptr);
  EXPECT_EQ(HeapBlockSize(zeroUnits), 0u);
  void* p = HeapAlloc(20, kAllocObject);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % 16, 0u);
  EXPECT_EQ(HeapBlockSize(p), 32u);
  EXPECT_EQ(HeapMemSize(p), 32u);
  EXPECT_EQ(HeapIndexOfBlock(p), 3u);
  EXPECT_EQ(HeapMemSize(nullptr), 0xFFFFFFFFu);
  EXPECT_EQ(HeapIndexOfBlock(nullptr), 0xFFFFFFFFu);
  EXPECT_EQ(HeapBlockSize(nullptr), 0u);
  // The kind is kept in the header's top bits.
  auto* header = reinterpret_cast<BlockHeader*>(static_cast<uint8_t*>(p) - 16);
  EXPECT_EQ(header->kindAndNext >> 28, kAllocObject);
  EXPECT_EQ(header->heapIndex, 3u);
}

TEST_F(EngineHeapTest, FirstFitTakesExactBlocksAndLeavesHeaderOnlyRemainders) {
  SetThreadHeap(2);
  auto* a = static_cast<uint8_t*>(HeapAllocUnits(1, 0));
  auto* b = static_cast<uint8_t*>(HeapAllocUnits(4, 0));
  auto* c = static_cast<uint8_t*>(HeapAllocUnits(1, 0));
  ASSERT_TRUE(a && b && c);
  EXPECT_EQ(a, Start(2) + 32);  // right after the anchor
  EXPECT_EQ(b, a + 32);
  HeapFree(b, 0);
  EXPECT_EQ(HeapAllocUnits(4, 0), b);  // exact fit
  HeapFree(b, 0);
  EXPECT_EQ(HeapAllocUnits(3, 0), b);  // one unit less: remainder is a header only
  EXPECT_EQ(HeapBlockSize(b), 48u);
  EXPECT_EQ(HeapAllocUnits(0, 0), b + 64);  // the empty remainder is the first fit for 0 units
  (void)c;
}

TEST_F(EngineHeapTest, FreeMergesWithBothNeighbours) {
  SetThreadHeap(2);
  auto* a = static_cast<uint8_t*>(HeapAlloc(64, 0));
  auto* b = static_cast<uint8_t*>(HeapAlloc(64, 0));
  auto* c = static_cast<uint8_t*>(HeapAlloc(64, 0));
  auto* d = static_cast<uint8_t*>(HeapAlloc(64, 0));
  ASSERT_TRUE(a && b && c && d);
  HeapFree(a, 0);
  HeapFree(c, 0);
  HeapFree(b, 0);  // between two free blocks: one block covers all three
  EXPECT_EQ(HeapBlockSize(a), 3 * 64u + 2 * 16);
  EXPECT_EQ(HeapAlloc(3 * 64 + 2 * 16, 0), a);
  HeapFree(a, 0);
  HeapFree(d, 0);
  HeapInfo info = Info(2);
  EXPECT_EQ(info.freeBytes, info.totalBytes);
  EXPECT_EQ(info.largestFreeBytes, info.totalBytes - 32);  // everything merged back
}

TEST_F(EngineHeapTest, TopAllocationsEndAtTheHeapEnd) {
  SetThreadHeap(2);
  SetAllocFromTop();
  auto* p = static_cast<uint8_t*>(HeapAllocUnits(4, 0));
  ASSERT_NE(p, nullptr);
  // At the end of the heap the block is one unit larger than asked.
  EXPECT_EQ(HeapBlockSize(p), 5 * 16u);
  EXPECT_EQ(p + 5 * 16, End(2));
  auto* q = static_cast<uint8_t*>(HeapAllocFromTop(2, 0));
  ASSERT_NE(q, nullptr);
  EXPECT_EQ(q + 2 * 16 + 16, p);  // ends right below the first
  ClearAllocFromTop();
  auto* bottom = static_cast<uint8_t*>(HeapAllocUnits(1, 0));
  EXPECT_EQ(bottom, Start(2) + 32);
  HeapFree(p, 0);
  HeapFree(q, 0);
  HeapFree(bottom, 0);
  EXPECT_EQ(Info(2).freeBytes, 128u * 1024);
}

TEST_F(EngineHeapTest, AlignedAllocations) {
  SetThreadHeap(2);
  struct Case {
    uint32_t alignment;
    uint32_t modulus;
    uint32_t minimumSize;
  };
  const Case cases[] = {{0, 16, 32}, {16, 16, 48}, {100, 112, 32}, {4096, 4096, 32}};
  for (const Case& c : cases) {
    void* p = HeapAllocAligned(32, c.alignment, kAllocArray);
    ASSERT_NE(p, nullptr) << c.alignment;
    EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % c.modulus, 0u) << c.alignment;
    EXPECT_GE(HeapBlockSize(p), c.minimumSize) << c.alignment;
    EXPECT_EQ(HeapIndexOfBlock(p), 2u);
    HeapFree(p, kAllocArray);
  }
  EXPECT_EQ(HeapAllocAligned(0, 64, 0), nullptr);
  EXPECT_EQ(Info(2).freeBytes, 128u * 1024);
}

// One allocation on a named heap: the block lands there with its kind, as
// the thread's mode and the alignment say, and the thread keeps its heap.
TEST_F(EngineHeapTest, HeapAllocOnAllocatesOnTheNamedHeap) {
  ASSERT_EQ(GetThreadHeap(), 3u);
  auto* bottom = static_cast<uint8_t*>(HeapAllocOn(2, 16, 0, kAllocArray));
  EXPECT_EQ(bottom, Start(2) + 32);
  auto* header = reinterpret_cast<BlockHeader*>(bottom - 16);
  EXPECT_EQ(header->kindAndNext >> 28, kAllocArray);
  SetAllocFromTop();
  auto* top = static_cast<uint8_t*>(HeapAllocOn(2, 16, 0, kAllocPlain));
  EXPECT_EQ(top + 2 * 16, End(2));  // by units from the top, one unit larger at the end
  EXPECT_EQ(GetThreadAllocFromTop(), 1u);
  ClearAllocFromTop();
  auto* aligned = static_cast<uint8_t*>(HeapAllocOn(2, 32, 4096, kAllocObject));
  ASSERT_NE(aligned, nullptr);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(aligned) % 4096, 0u);
  EXPECT_EQ(HeapIndexOfBlock(aligned), 2u);
  EXPECT_EQ(GetThreadHeap(), 3u);
  for (void* p : {static_cast<void*>(bottom), static_cast<void*>(top), static_cast<void*>(aligned)})
    HeapFree(p, 0);
  EXPECT_EQ(Info(2).freeBytes, 128u * 1024);
}

// No block from a heap that does not exist or has no room; the thread's
// selection is untouched either way.
TEST_F(EngineHeapTest, HeapAllocOnFailsCleanly) {
  SetThreadHeap(2);
  struct Case {
    uint32_t heap;
    uint32_t size;
    uint32_t alignment;
  };
  const Case cases[] = {{4, 16, 0},  {40, 16, 64},     {0xFFFFFFFFu, 16, 0}, {1, 16, 0},
                        {1, 16, 64}, {0, 1u << 20, 0}, {0, 1u << 20, 64}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.heap);
    EXPECT_EQ(HeapAllocOn(c.heap, c.size, c.alignment, kAllocPlain), nullptr);
    EXPECT_EQ(GetThreadHeap(), 2u);
  }
}

TEST_F(EngineHeapTest, HeapFreeRefusesWhatIsNoAllocatedBlock) {
  SetThreadHeap(2);
  auto* p = static_cast<uint8_t*>(HeapAlloc(64, 0));
  auto* keep = static_cast<uint8_t*>(HeapAlloc(64, 0));
  HeapFree(p, 0);
  HeapInfo before = Info(2);
  HeapFree(p, 0);          // twice
  HeapFree(keep + 16, 0);  // inside a block
  int onStack = 0;
  HeapFree(&onStack, 0);  // not heap memory at all
  HeapInfo after = Info(2);
  EXPECT_EQ(after.freeBytes, before.freeBytes);
  EXPECT_EQ(after.largestFreeBytes, before.largestFreeBytes);
  EXPECT_EQ(HeapIndexOfBlock(&onStack), kNoHeapIndex);
  HeapFree(keep, 0);
  EXPECT_EQ(Info(2).freeBytes, 128u * 1024);
}

TEST_F(EngineHeapTest, EmptyHeapAndMissingHeapsFailCleanly) {
  SetThreadHeap(1);
  EXPECT_EQ(GetThreadHeap(), 1u);
  EXPECT_EQ(HeapAlloc(16, 0), nullptr);
  EXPECT_EQ(HeapAllocUnits(0, 0), nullptr);
  EXPECT_EQ(HeapAllocFromTop(1, 0), nullptr);
  SetThreadHeap(40);  // no such heap: refused
  EXPECT_EQ(GetThreadHeap(), 1u);
  HeapInfo info{};
  EXPECT_EQ(GetHeapInfo(4, &info), 0u);
  EXPECT_EQ(HeapAlloc(0x7FFFFFFF, 0), nullptr);  // larger than the heap
}

TEST_F(EngineHeapTest, NamesAreCutToSevenCharacters) {
  EXPECT_EQ(SetHeapName(2, "Textures"), 1u);
  EXPECT_STREQ(Info(2).name, "Texture");
  EXPECT_EQ(SetHeapName(2, nullptr), 0u);
  EXPECT_EQ(SetHeapName(4, "Nope"), 0u);
  EXPECT_STREQ(Info(2).name, "Texture");
}

TEST_F(EngineHeapTest, RebuildRecarvesFromAHeapOn) {
  SetThreadHeap(0);
  void* survivor = HeapAlloc(100, 0);
  ASSERT_NE(survivor, nullptr);
  SetHeapName(2, "Old");
  uint8_t* oldEnd2 = End(2);
  uint8_t* memory = TestHeapMemory();
  const uint32_t newSizes[] = {32, 32, 32, kHeapSizeListEnd};
  HeapRegion regions[] = {{0, 0, newSizes}, kHeapRegionEnd};
  RebuildHeaps(2, 0, regions, 1);
  ASSERT_EQ(HeapCount.load(), 6u);
  EXPECT_EQ(End(2), oldEnd2);
  for (uint32_t h = 2; h < 5; ++h) EXPECT_EQ(End(h) - Start(h), 32 * 1024) << h;
  EXPECT_EQ(End(3), Start(2));
  EXPECT_EQ(Start(5), memory);
  EXPECT_EQ(End(5), Start(4));
  EXPECT_STREQ(Info(2).name, "");
  // Heaps before the first keep their blocks; threads move to the new last heap.
  EXPECT_EQ(HeapIndexOfBlock(survivor), 0u);
  EXPECT_EQ(GetThreadHeap(), 5u);
  void* p = HeapAlloc(64, 0);
  EXPECT_EQ(HeapIndexOfBlock(p), 5u);
  HeapFree(survivor, 0);
}

namespace {
void* gDoomedBlock = nullptr;
uint32_t gDoomedBlockAllocated = 0;
int gTakeBackCalls = 0;
}  // namespace

// The take-back hook runs first, while what the heaps to be re-carved hold
// is still theirs: a block it frees there goes back to its own heap.
TEST_F(EngineHeapTest, TheTakeBackHookRunsBeforeTheHeapsAreRecarved) {
  SetThreadHeap(3);
  gDoomedBlock = HeapAlloc(100, 0);
  ASSERT_EQ(HeapIndexOfBlock(gDoomedBlock), 3u);
  gTakeBackCalls = 0;
  SetHeapTakeBackHook([] {
    ++gTakeBackCalls;
    gDoomedBlockAllocated = HeapBlockAllocated(gDoomedBlock);
    HeapFree(gDoomedBlock, 0);
  });
  const uint32_t newSizes[] = {32, 32, 32, kHeapSizeListEnd};
  HeapRegion regions[] = {{0, 0, newSizes}, kHeapRegionEnd};
  RebuildHeaps(2, 0, regions, 1);
  SetHeapTakeBackHook(nullptr);
  EXPECT_EQ(gTakeBackCalls, 1);
  EXPECT_NE(gDoomedBlockAllocated, 0u);
  RebuildHeaps(2, 0, regions, 1);  // without a hook: nothing is called
  EXPECT_EQ(gTakeBackCalls, 1);
}

TEST_F(EngineHeapTest, WholeRegionIsOneHeapWithoutASizeList) {
  CreateTestHeaps(nullptr);
  EXPECT_EQ(HeapCount.load(), 1u);
  const uint32_t onlyEnd[] = {kHeapSizeListEnd};
  CreateTestHeaps(onlyEnd);
  EXPECT_EQ(HeapCount.load(), 1u);
  EXPECT_EQ(Info(0).totalBytes, kTestHeapBytes);
}

TEST_F(EngineHeapTest, DebugFillAppliesWhenHeapsAreInitialised) {
  SetHeapDebugFill(kHeapDebugFillFlag, 0x1AB);
  CreateTestHeaps(kSizes);
  EXPECT_EQ(Start(2)[100], 0xAB);  // inside the free block's payload
  SetHeapDebugFill(0, 0xCC);
  CreateTestHeaps(kSizes);
  EXPECT_EQ(Start(2)[100], 0x00);
}

TEST_F(EngineHeapTest, AllocationRunsOnTheThreadsOwnHeap) {
  // Unregistered threads share entry 0 and its heap.
  void* fromUnregistered = nullptr;
  std::thread([&] { fromUnregistered = HeapAlloc(16, 0); }).join();
  EXPECT_EQ(HeapIndexOfBlock(fromUnregistered), 0u);
  std::thread([] { SetThreadHeap(2); }).join();
  uint32_t seen = 99;
  std::thread([&] { seen = GetThreadHeap(); }).join();
  EXPECT_EQ(seen, 2u);
  // A registered thread starts with the last heap and allocates from the bottom.
  uint32_t registeredHeap = 99, mode = 99;
  void* fromRegistered = nullptr;
  std::thread([&] {
    RegisterHeapThread(GetCurrentThreadId());
    registeredHeap = GetThreadHeap();
    mode = HeapAllocMode();
    fromRegistered = HeapAlloc(16, 0);
  }).join();
  EXPECT_EQ(registeredHeap, 3u);
  EXPECT_EQ(mode, 1u);
  EXPECT_EQ(HeapIndexOfBlock(fromRegistered), 3u);
  // A block is freed into its own heap whatever thread frees it.
  SetThreadHeap(3);
  HeapFree(fromUnregistered, 0);
  HeapFree(fromRegistered, 0);
  EXPECT_EQ(Info(0).freeBytes, 64u * 1024);
}

}  // namespace

namespace {

// Walks heap h and checks the chain and the free list against each other.
void ExpectHeapConsistent(uint32_t h) {
  const HeapDescriptor& d = HeapDescriptors[h];
  const uint32_t total = static_cast<uint32_t>((d.end - d.start) / 16);
  auto at = [&](uint32_t unit) { return reinterpret_cast<const BlockHeader*>(d.start + size_t(unit) * 16); };
  std::vector<uint32_t> freeBlocks;
  uint32_t previous = 0;
  bool previousFree = false;
  for (uint32_t u = at(0)->kindAndNext & kHeapNextMask; u != total;) {
    const BlockHeader* b = at(u);
    uint32_t next = b->kindAndNext & kHeapNextMask;
    ASSERT_GT(next, u);
    ASSERT_LE(next, total);
    ASSERT_EQ(b->previous, previous) << "unit " << u;
    bool isFree = b->freeLink != 0;
    if (isFree) {
      freeBlocks.push_back(u);
      ASSERT_FALSE(previousFree) << "adjacent free blocks at " << u;
    }
    previousFree = isFree;
    previous = u;
    u = next;
  }
  std::vector<uint32_t> listed;
  for (uint32_t u = at(0)->freeLink; u != total; u = at(u)->freeLink) {
    ASSERT_LT(listed.size(), freeBlocks.size() + 1);
    listed.push_back(u);
  }
  EXPECT_EQ(listed, freeBlocks);  // the free list holds every free block, in address order
}

TEST_F(EngineHeapTest, RandomWorkKeepsTheHeapConsistent) {
  SetThreadHeap(2);
  std::vector<void*> live;
  uint32_t seed = 99;
  auto next = [&] {
    seed = seed * 1103515245u + 12345u;
    return seed >> 8;
  };
  for (int step = 0; step < 4000; ++step) {
    uint32_t r = next();
    if (live.empty() || r % 3 != 0) {
      uint32_t size = 1 + next() % 700;
      void* p = nullptr;
      switch (r % 4) {
        case 0:
          p = HeapAlloc(size, 0);
          break;
        case 1:
          p = HeapAllocFromTop((size + 15) / 16, 0);
          break;
        case 2:
          p = HeapAllocAligned(size, 16u << (r % 5), 0);
          break;
        default:
          p = HeapAllocUnits((size + 15) / 16, 0);
          break;
      }
      if (p != nullptr) {
        std::memset(p, 0xEE, size);  // payloads never overlap headers
        live.push_back(p);
      }
    } else {
      size_t i = next() % live.size();
      HeapFree(live[i], 0);
      live[i] = live.back();
      live.pop_back();
    }
    if (step % 50 == 0) ExpectHeapConsistent(2);
  }
  for (void* p : live) HeapFree(p, 0);
  ExpectHeapConsistent(2);
  HeapInfo info = Info(2);
  EXPECT_EQ(info.freeBytes, info.totalBytes);
}

}  // namespace
