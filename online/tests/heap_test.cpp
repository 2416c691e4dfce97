// The library's block heap and its allocation hooks: statistics, splitting,
// alignment, coalescing, list order, tag routing and the refusals.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "online/root/framework_heap.h"
#include "online/root/online_alloc.h"

namespace {

constexpr uint32_t kMiB = 1u << 20;

uint32_t HeaderWord0(const void* user) {
  uint32_t w;
  std::memcpy(&w, static_cast<const uint8_t*>(user) - 16, 4);
  return w;
}

uint32_t PayloadUnitsOf(const void* user) { return (HeaderWord0(user) >> 7) & 0x3FFFFF; }

// A heap over its own 16-byte aligned region.
class HeapRegion {
 public:
  explicit HeapRegion(uint32_t bytes, uint32_t skew = 0) : storage_(bytes + 32) {
    auto base = reinterpret_cast<uintptr_t>(storage_.data());
    base = (base + 15) & ~uintptr_t(15);
    base_ = reinterpret_cast<uint8_t*>(base) + skew;
    size_ = bytes;
  }
  uint8_t* base() const { return base_; }
  uint32_t size() const { return size_; }

 private:
  std::vector<uint8_t> storage_;
  uint8_t* base_;
  uint32_t size_;
};

std::vector<uint32_t> FreeUnits(FrameworkHeap* heap) {
  std::vector<uint32_t> units(64);
  const uint32_t n = HeapFreeListUnits(heap, units.data(), uint32_t(units.size()));
  units.resize(n < units.size() ? n : units.size());
  return units;
}

TEST(FrameworkHeap, FreshHeapIsOneFreeBlockOfTheWholeRegion) {
  HeapRegion region(kMiB);
  FrameworkHeap heap;
  ASSERT_EQ(HeapCreate(&heap, region.base(), region.size()), 1u);
  EXPECT_EQ(heap.freeBytes, kMiB);
  EXPECT_EQ(heap.usedBytes, 0u);
  EXPECT_EQ(FreeUnits(&heap), std::vector<uint32_t>{65535});
  EXPECT_EQ(HeapLargestFreeBytes(&heap), kMiB);
  EXPECT_EQ(heap.lowestLargestFree, kMiB);
  // A second creation keeps the region.
  EXPECT_EQ(HeapCreate(&heap, region.base(), 4096), 0u);
  EXPECT_EQ(heap.regionSize, kMiB);
  EXPECT_EQ(HeapOwnsBlock(&heap, region.base()), 1u);
  EXPECT_EQ(HeapOwnsBlock(&heap, region.base() + kMiB), 0u);
  EXPECT_EQ(FrameworkHeapDestroy(&heap), region.base());
  EXPECT_EQ(FrameworkHeapDestroy(&heap), nullptr);
}

TEST(FrameworkHeap, UnalignedRegionLosesItsLeadingAndTrailingBytes) {
  HeapRegion region(1000, 5);
  FrameworkHeap heap;
  ASSERT_EQ(HeapCreate(&heap, region.base(), 1000), 1u);
  // 11 bytes to the next multiple of 16, then (1000 - 11) / 16 = 61 units.
  EXPECT_EQ(heap.regionUnits, 61u);
  EXPECT_EQ(heap.freeBytes, 61u * 16);
}

TEST(FrameworkHeap, RefusesRegionsTheSizeFieldsCannotDescribe) {
  FrameworkHeap heap;
  std::vector<uint8_t> small(8);
  EXPECT_EQ(HeapCreate(&heap, small.data(), 8), 0u);
  // 2^22 units is the most the 22-bit fields hold; one unit more is refused.
  HeapRegion big((1u << 22) * 16 + 16);
  EXPECT_EQ(HeapCreate(&heap, big.base(), big.size()), 0u);
  EXPECT_EQ(heap.created, 0u);
  EXPECT_EQ(HeapLockedAlloc(&heap, 16), nullptr);
}

TEST(FrameworkHeap, AllocationTakesWholeUnitsAndSplitsTheRest) {
  HeapRegion region(4096);
  FrameworkHeap heap;
  ASSERT_EQ(HeapCreate(&heap, region.base(), region.size()), 1u);
  void* one = HeapLockedAlloc(&heap, 1);
  ASSERT_NE(one, nullptr);
  EXPECT_EQ(static_cast<uint8_t*>(one), region.base() + 16);
  EXPECT_EQ(PayloadUnitsOf(one), 1u);
  EXPECT_EQ(heap.usedBytes, 32u);
  EXPECT_EQ(heap.freeBytes, 4096u - 32);
  EXPECT_EQ(heap.peakUsedBytes, 32u);
  EXPECT_EQ(HeapUsableSize(&heap, one), 16u);
  HeapLockedFree(&heap, one);
  EXPECT_EQ(heap.usedBytes, 0u);
  EXPECT_EQ(FreeUnits(&heap), std::vector<uint32_t>{255});
  EXPECT_EQ(heap.peakUsedBytes, 32u);
  EXPECT_EQ(HeapCheck(&heap), 1u);
}

TEST(FrameworkHeap, ASpareUnitStaysWithTheBlockTwoAreSplitOff) {
  HeapRegion region(4096);
  FrameworkHeap heap;
  ASSERT_EQ(HeapCreate(&heap, region.base(), region.size()), 1u);
  // Carve a free block of 4 payload units between two used blocks.
  void* a = HeapLockedAlloc(&heap, 16);
  void* hole = HeapLockedAlloc(&heap, 64);
  void* b = HeapLockedAlloc(&heap, 16);
  ASSERT_TRUE(a && hole && b);
  HeapLockedFree(&heap, hole);
  // 3 units asked: one unit more than needed stays with the block.
  void* three = HeapLockedAlloc(&heap, 48);
  EXPECT_EQ(three, hole);
  EXPECT_EQ(PayloadUnitsOf(three), 4u);
  HeapLockedFree(&heap, three);
  // 2 units asked: two more, split into the block and a free block of one unit.
  void* two = HeapLockedAlloc(&heap, 32);
  EXPECT_EQ(two, hole);
  EXPECT_EQ(PayloadUnitsOf(two), 2u);
  EXPECT_EQ(FreeUnits(&heap).front(), 1u);
  EXPECT_EQ(HeapCheck(&heap), 1u);
}

TEST(FrameworkHeap, AlignedBlocksHaveZeroPaddingAndFreeCleanly) {
  HeapRegion region(64 * 1024);
  FrameworkHeap heap;
  ASSERT_EQ(HeapCreate(&heap, region.base(), region.size()), 1u);
  for (uint32_t alignment : {64u, 1024u}) {
    void* first = HeapLockedAllocAligned(&heap, 10, 16);  // shifts the next block off any boundary
    auto* p = static_cast<uint8_t*>(HeapLockedAllocAligned(&heap, 100, alignment));
    ASSERT_NE(p, nullptr) << alignment;
    EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % alignment, 0u);
    std::memset(p, 0xAB, 100);
    HeapLockedFree(&heap, p);
    HeapLockedFree(&heap, first);
    EXPECT_EQ(heap.usedBytes, 0u) << alignment;
    EXPECT_EQ(HeapCheck(&heap), 1u);
  }
  // Alignments the header search cannot undo, or that are no power of two,
  // are refused.
  EXPECT_EQ(HeapLockedAllocAligned(&heap, 16, 2048), nullptr);
  EXPECT_EQ(HeapLockedAllocAligned(&heap, 16, 48), nullptr);
  EXPECT_EQ(HeapLockedAllocAligned(&heap, 16, 3), nullptr);
  EXPECT_EQ(heap.usedBytes, 0u);
}

TEST(FrameworkHeap, FreeingNeighboursInAnyOrderCoalesces) {
  HeapRegion region(4096);
  FrameworkHeap heap;
  ASSERT_EQ(HeapCreate(&heap, region.base(), region.size()), 1u);
  void* a = HeapLockedAlloc(&heap, 32);
  void* b = HeapLockedAlloc(&heap, 32);
  void* c = HeapLockedAlloc(&heap, 32);
  void* tail = HeapLockedAlloc(&heap, 32);
  HeapLockedFree(&heap, a);
  HeapLockedFree(&heap, c);
  EXPECT_EQ(FreeUnits(&heap).size(), 3u);  // a, c and the rest of the region
  HeapLockedFree(&heap, b);
  // a, b and c are one free block of 3 x 3 - 1 = 8 payload units.
  const auto units = FreeUnits(&heap);
  ASSERT_EQ(units.size(), 2u);
  EXPECT_EQ(units.front(), 8u);
  HeapLockedFree(&heap, tail);
  EXPECT_EQ(FreeUnits(&heap), std::vector<uint32_t>{255});
  EXPECT_EQ(HeapCheck(&heap), 1u);
}

TEST(FrameworkHeap, FreeListStaysInAscendingSizeOrderEqualSizesFirst) {
  HeapRegion region(8192);
  FrameworkHeap heap;
  ASSERT_EQ(HeapCreate(&heap, region.base(), region.size()), 1u);
  std::vector<void*> blocks;
  for (uint32_t size : {64u, 16u, 64u, 16u, 128u, 16u}) {
    blocks.push_back(HeapLockedAlloc(&heap, size));
    blocks.push_back(HeapLockedAlloc(&heap, 16));  // keeps the holes apart
  }
  for (size_t i = 0; i < blocks.size(); i += 2) HeapLockedFree(&heap, blocks[i]);
  const auto units = FreeUnits(&heap);
  ASSERT_EQ(units.size(), 7u);
  for (size_t i = 1; i < units.size(); ++i) EXPECT_LE(units[i - 1], units[i]);
  // First fit on the sorted list: a 16-byte request takes the first 1-unit hole.
  void* again = HeapLockedAlloc(&heap, 16);
  EXPECT_EQ(again, blocks[10]);  // the hole freed last went before the equal ones
}

TEST(FrameworkHeap, ASplitsRemainderIsFiledByItsOwnSize) {
  HeapRegion region(64 * 1024);
  FrameworkHeap heap;
  ASSERT_EQ(HeapCreate(&heap, region.base(), region.size()), 1u);
  // Free holes of 4, 10 and 20 payload units between used blocks.
  std::vector<void*> keep;
  void* holes[3];
  const uint32_t sizes[3] = {64, 160, 320};
  for (int i = 0; i < 3; ++i) {
    holes[i] = HeapLockedAlloc(&heap, sizes[i]);
    keep.push_back(HeapLockedAlloc(&heap, 16));
  }
  for (void* h : holes) HeapLockedFree(&heap, h);
  std::vector<uint32_t> units = FreeUnits(&heap);
  ASSERT_EQ(units.size(), 4u);
  EXPECT_EQ((std::vector<uint32_t>(units.begin(), units.begin() + 3)), (std::vector<uint32_t>{4, 10, 20}));
  // 128 bytes (8 units) take the 10-unit hole, the smallest that fits; its
  // remainder of one unit goes to the front, not to the hole's place.
  EXPECT_EQ(HeapLockedAlloc(&heap, 128), holes[1]);
  units = FreeUnits(&heap);
  EXPECT_EQ((std::vector<uint32_t>(units.begin(), units.begin() + 3)), (std::vector<uint32_t>{1, 4, 20}));
  EXPECT_EQ(HeapCheck(&heap), 1u);
}

TEST(FrameworkHeap, LargeFreeBlocksKeepTheirOrderAndTheLargestIsKnown) {
  HeapRegion region(1u << 20);
  FrameworkHeap heap;
  ASSERT_EQ(HeapCreate(&heap, region.base(), region.size()), 1u);
  // Free blocks above the per-size chains: 8 KB, 5 KB and 20 KB holes.
  std::vector<void*> keep;
  void* holes[3];
  const uint32_t sizes[3] = {8192, 5120, 20480};
  for (int i = 0; i < 3; ++i) {
    holes[i] = HeapLockedAlloc(&heap, sizes[i]);
    keep.push_back(HeapLockedAlloc(&heap, 16));
  }
  void* rest = HeapLockedAlloc(&heap, HeapLargestFreeBytes(&heap) - 16);  // the region's remainder
  ASSERT_NE(rest, nullptr);
  for (void* h : holes) HeapLockedFree(&heap, h);
  EXPECT_EQ(FreeUnits(&heap), (std::vector<uint32_t>{320, 512, 1280}));
  EXPECT_EQ(HeapLargestFreeBytes(&heap), 20496u);
  // 6 KB takes the 8 KB hole; its remainder (2 KB - 16) goes among the
  // small sizes, in front.
  EXPECT_EQ(HeapLockedAlloc(&heap, 6144), holes[0]);
  EXPECT_EQ(FreeUnits(&heap), (std::vector<uint32_t>{127, 320, 1280}));
  EXPECT_EQ(HeapCheck(&heap), 1u);
}

TEST(FrameworkHeap, ThousandsOfMixedOperationsKeepEveryInvariant) {
  HeapRegion region(1u << 20);
  FrameworkHeap heap;
  ASSERT_EQ(HeapCreate(&heap, region.base(), region.size()), 1u);
  std::vector<void*> live(300, nullptr);
  uint32_t seed = 7;
  for (int i = 0; i < 20000; ++i) {
    seed = seed * 1664525u + 1013904223u;
    void*& slot = live[(seed >> 8) % live.size()];
    if (slot != nullptr) {
      HeapLockedFree(&heap, slot);
      slot = nullptr;
    } else {
      const uint32_t size = (seed >> 16) % 3 == 0 ? 16 + (seed >> 4) % 9000 : (seed >> 4) % 1153;
      const uint32_t alignment = (seed & 3) == 0 ? 64u << ((seed >> 2) & 3) : 0;
      slot = HeapLockedAllocAligned(&heap, size, alignment);
      if (slot != nullptr) {
        EXPECT_EQ(reinterpret_cast<uintptr_t>(slot) % (alignment != 0 ? alignment : 16), 0u);
        EXPECT_GE(HeapUsableSize(&heap, slot), size);
      }
    }
    if (i % 500 == 0) {
      ASSERT_EQ(HeapCheck(&heap), 1u) << i;
    }
  }
  for (void*& p : live) HeapLockedFree(&heap, p);
  EXPECT_EQ(heap.usedBytes, 0u);
  EXPECT_EQ(FreeUnits(&heap), std::vector<uint32_t>{65535});
  EXPECT_EQ(HeapCheck(&heap), 1u);
}

TEST(FrameworkHeap, SecondFreeAndStrayPointersChangeNothing) {
  HeapRegion region(4096);
  FrameworkHeap heap;
  ASSERT_EQ(HeapCreate(&heap, region.base(), region.size()), 1u);
  void* a = HeapLockedAlloc(&heap, 64);
  void* b = HeapLockedAlloc(&heap, 2048);
  HeapLockedFree(&heap, a);
  const uint32_t used = heap.usedBytes;
  HeapLockedFree(&heap, a);  // a second free is logged and ignored
  // Deep inside a block: no header within the search window below it.
  HeapLockedFree(&heap, static_cast<uint8_t*>(b) + 1500);
  HeapLockedFree(&heap, region.base() + 8192);  // outside the region
  HeapLockedFree(&heap, nullptr);
  EXPECT_EQ(heap.usedBytes, used);
  EXPECT_EQ(HeapCheck(&heap), 1u);
  HeapLockedFree(&heap, b);
  EXPECT_EQ(heap.usedBytes, 0u);
}

TEST(FrameworkHeap, HugeSizesAreRefusedNotWrapped) {
  HeapRegion region(4096);
  FrameworkHeap heap;
  ASSERT_EQ(HeapCreate(&heap, region.base(), region.size()), 1u);
  EXPECT_EQ(HeapLockedAlloc(&heap, 0xFFFFFFFFu), nullptr);
  EXPECT_EQ(HeapLockedAllocAligned(&heap, 0xFFFFFFF0u, 1024), nullptr);
  EXPECT_EQ(HeapLockedAlloc(&heap, 4096), nullptr);  // no room: the header takes a unit
  EXPECT_EQ(heap.usedBytes, 0u);
  EXPECT_EQ(HeapCheck(&heap), 1u);
}

TEST(FrameworkHeap, LowWaterMarkFollowsTheLargestFreeBlock) {
  HeapRegion region(4096);
  FrameworkHeap heap;
  ASSERT_EQ(HeapCreate(&heap, region.base(), region.size()), 1u);
  void* big = HeapLockedAlloc(&heap, 2048);
  EXPECT_EQ(heap.lowestLargestFree, 4096u - 2064);
  HeapLockedFree(&heap, big);
  EXPECT_EQ(heap.lowestLargestFree, 4096u - 2064);  // a low-water mark only falls
  EXPECT_EQ(heap.peakUsedBytes, 2064u);
}

// ---------------------------------------------------------------------------
// Hooks, tags and slots

class OnlineHooks : public ::testing::Test {
 protected:
  OnlineHooks() : zero_(64 * 1024), one_(64 * 1024), six_(64 * 1024) {}
  ~OnlineHooks() override {
    for (uint32_t slot = 0; slot < kOnlineHeapSlotCount; ++slot) UnregisterOnlineHeap(slot);
    SetOnlineAllocTag(0);
  }
  void Create(FrameworkHeap* heap, HeapRegion* region) {
    ASSERT_EQ(HeapCreate(heap, region->base(), region->size()), 1u);
  }

  HeapRegion zero_, one_, six_;
  FrameworkHeap heap0_, heap1_, heap6_;
};

TEST_F(OnlineHooks, NothingIsServedBeforeTheFirstRegistration) {
  for (uint32_t slot = 0; slot < kOnlineHeapSlotCount; ++slot) UnregisterOnlineHeap(slot);
  EXPECT_EQ(OnlineAlloc(16), nullptr);
  EXPECT_EQ(OnlineAllocFlags(16, 16), nullptr);
  OnlineFree(zero_.base());  // does nothing
  OnlineFreeAlt(zero_.base());
}

TEST_F(OnlineHooks, TagsRouteToTheirSlotWithSlotZeroAsFallback) {
  Create(&heap0_, &zero_);
  Create(&heap1_, &one_);
  ASSERT_EQ(RegisterOnlineHeap(0, &heap0_), 1u);
  EXPECT_EQ(RegisterOnlineHeap(0, &heap0_), 0u);  // occupied
  struct Case {
    uint32_t tag;
    FrameworkHeap* expected;
  };
  for (const Case& c :
       {Case{0, &heap0_}, Case{1, &heap0_}, Case{5, &heap0_}, Case{8, &heap0_}, Case{6, nullptr}}) {
    SetOnlineAllocTag(c.tag);
    void* p = OnlineAlloc(32);
    SetOnlineAllocTag(0);
    if (c.expected == nullptr) {
      EXPECT_EQ(p, nullptr) << c.tag;
    } else {
      ASSERT_NE(p, nullptr) << c.tag;
      EXPECT_EQ(HeapOwnsBlock(c.expected, p), 1u) << c.tag;
      OnlineFree(p);
    }
  }
  ASSERT_EQ(RegisterOnlineHeap(1, &heap1_), 1u);
  EXPECT_EQ(heap1_.slot, 1u);
  SetOnlineAllocTag(1);
  void* p = OnlineAlloc(32);
  SetOnlineAllocTag(0);
  EXPECT_EQ(HeapOwnsBlock(&heap1_, p), 1u);
  OnlineFree(p);  // found through the ownership test
  EXPECT_EQ(heap1_.usedBytes, 0u);
  // A tag or slot beyond the table is refused, never indexed.
  SetOnlineAllocTag(9);
  EXPECT_EQ(OnlineAlloc(32), nullptr);
  SetOnlineAllocTag(0);
  EXPECT_EQ(RegisterOnlineHeap(9, &heap1_), 0u);
  EXPECT_EQ(UnregisterOnlineHeap(9), nullptr);
}

TEST_F(OnlineHooks, SlotSixHasNoFallback) {
  Create(&heap0_, &zero_);
  Create(&heap6_, &six_);
  ASSERT_EQ(RegisterOnlineHeap(0, &heap0_), 1u);
  SetOnlineAllocTag(6);
  EXPECT_EQ(OnlineAlloc(16), nullptr);
  ASSERT_EQ(RegisterOnlineHeap(6, &heap6_), 1u);
  void* p = OnlineAlloc(16);
  SetOnlineAllocTag(0);
  EXPECT_EQ(HeapOwnsBlock(&heap6_, p), 1u);
  OnlineFreeAlt(p);
  EXPECT_EQ(heap6_.usedBytes, 0u);
}

TEST_F(OnlineHooks, UnregisteringSlotZeroRemovesTheHooks) {
  Create(&heap0_, &zero_);
  Create(&heap1_, &one_);
  ASSERT_EQ(RegisterOnlineHeap(0, &heap0_), 1u);
  ASSERT_EQ(RegisterOnlineHeap(1, &heap1_), 1u);
  EXPECT_EQ(UnregisterOnlineHeap(0), &heap0_);
  SetOnlineAllocTag(1);
  EXPECT_EQ(OnlineAlloc(16), nullptr);
  SetOnlineAllocTag(0);
  EXPECT_EQ(UnregisterOnlineHeap(0), nullptr);  // empty: still clears the hooks
  EXPECT_EQ(UnregisterOnlineHeap(1), &heap1_);
}

TEST_F(OnlineHooks, ReallocationKeepsTheOldBlockWhenItCannotGrow) {
  Create(&heap0_, &zero_);
  ASSERT_EQ(RegisterOnlineHeap(0, &heap0_), 1u);
  auto* p = static_cast<uint8_t*>(OnlineAlloc(40));
  for (int i = 0; i < 40; ++i) p[i] = uint8_t(i);
  auto* grown = static_cast<uint8_t*>(OnlineRealloc(p, 100));
  ASSERT_NE(grown, nullptr);
  for (int i = 0; i < 40; ++i) EXPECT_EQ(grown[i], uint8_t(i));
  EXPECT_EQ(OnlineRealloc(grown, 1u << 30), nullptr);
  // The old block is still the caller's, its bytes intact.
  for (int i = 0; i < 40; ++i) EXPECT_EQ(grown[i], uint8_t(i));
  OnlineFree(grown);
  EXPECT_EQ(heap0_.usedBytes, 0u);
  // Without a reallocate hook the same rules hold.
  SetOnlineReallocHook(nullptr);
  p = static_cast<uint8_t*>(OnlineAlloc(24));
  p[23] = 7;
  grown = static_cast<uint8_t*>(OnlineRealloc(p, 48));
  ASSERT_NE(grown, nullptr);
  EXPECT_EQ(grown[23], 7);
  OnlineFree(grown);
  EXPECT_EQ(heap0_.usedBytes, 0u);
}

TEST(OnlineMemory, RoutinesTolerateNullPointers) {
  uint8_t a[4] = {1, 2, 3, 4};
  uint8_t b[4] = {1, 2, 3, 4};
  EXPECT_EQ(OnlineMemCompare(nullptr, b, 4), -1);
  EXPECT_EQ(OnlineMemCompare(a, b, 0), 0);
  EXPECT_EQ(OnlineMemCompare(a, b, 4), 0);
  uint8_t x[1] = {0x01};
  uint8_t y[1] = {0xFF};
  EXPECT_EQ(OnlineMemCompare(x, y, 1), -254);
  OnlineMemCopy(a, nullptr, 4);
  EXPECT_EQ(a[0], 1);
  OnlineMemSet(nullptr, 0, 4);
  OnlineMemZero(a, 2);
  EXPECT_EQ(a[1], 0);
  EXPECT_EQ(a[2], 3);
  uint8_t m[6] = {1, 2, 3, 4, 5, 6};
  OnlineMemMove(m + 1, m, 4);
  EXPECT_EQ(m[4], 4);
}

}  // namespace
