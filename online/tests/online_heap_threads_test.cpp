// Several threads allocate and free in one FrameworkHeap while a checker
// reads the statistics under the heap's lock: used + free always equals the
// region, and the region is intact at the end.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <cstring>
#include <thread>
#include <vector>

#include "online/root/framework_heap.h"
#include "online/root/online_alloc.h"

namespace {

// Real threads run against FrameworkHeap and against the tag-routed OnlineAlloc in front of it.
// Workers assert nothing themselves: a broken rule bumps an atomic counter, which the main thread
// checks after joining them. Each test ends by freeing what is still held, so a used count of zero
// shows that no block was lost.
TEST(FrameworkHeapThreads, UsedPlusFreeStaysTheRegionUnderContention) {
  constexpr uint32_t kRegion = 1u << 20;
  std::vector<uint8_t> region(kRegion);
  FrameworkHeap heap;
  ASSERT_EQ(HeapCreate(&heap, region.data(), kRegion), 1u);
  // The total comes from the units the heap recorded, not from kRegion, so the sum is compared
  // with what the heap really manages.
  const uint32_t total = heap.regionUnits * 16;
  std::atomic<bool> stop{false};
  std::atomic<uint32_t> violations{0};

  std::thread checker([&] {
    while (!stop.load()) {
      // Both counters must be read as a pair: without the lock an allocation between the two reads
      // would count as a violation.
      FwLockEnter(&heap.lock);
      if (heap.usedBytes + heap.freeBytes != total) violations.fetch_add(1);
      FwLockLeave(&heap.lock);
    }
  });

  std::vector<std::thread> workers;
  for (uint32_t t = 0; t < 4; ++t) {
    workers.emplace_back([&heap, t] {
      uint32_t seed = 0x9E3779B9u * (t + 1);
      std::vector<uint8_t*> held;
      for (int i = 0; i < 4000; ++i) {
        seed = seed * 1664525u + 1013904223u;
        // The top four bits give 0 to 15, so 11 draws in 16 allocate while fewer than 64 blocks
        // are held; otherwise one is freed, if there is one.
        if (held.size() < 64 && (seed >> 28) < 11) {
          // The remainder is 0 to 1136, so sizes run from 16 to 1152 bytes.
          const uint32_t size = 16 + (seed >> 8) % 1137;
          const uint32_t alignment = (seed & 3) == 0 ? 64 : 0;
          auto* p = static_cast<uint8_t*>(alignment ? HeapLockedAllocAligned(&heap, size, alignment)
                                                    : HeapLockedAlloc(&heap, size));
          if (p != nullptr) {
            std::memset(p, int(t), size);
            held.push_back(p);
          }
        } else if (!held.empty()) {
          const size_t at = (seed >> 4) % held.size();
          HeapLockedFree(&heap, held[at]);
          held[at] = held.back();
          held.pop_back();
        }
      }
      for (uint8_t* p : held) HeapLockedFree(&heap, p);
    });
  }
  // The workers end before the checker is stopped, so it samples through all of the contention;
  // after its join the counters need no lock.
  for (auto& w : workers) w.join();
  stop.store(true);
  checker.join();

  EXPECT_EQ(violations.load(), 0u);
  EXPECT_EQ(heap.usedBytes, 0u);
  EXPECT_EQ(heap.freeBytes, total);
  EXPECT_EQ(HeapSumFreeBytes(&heap), total);
  EXPECT_EQ(HeapCheck(&heap), 1u);
  EXPECT_GE(heap.peakUsedBytes, 16u);
}

// Each thread brackets its allocations with its own tag: a tag set by one
// thread never routes another thread's allocation to its heap.
TEST(FrameworkHeapThreads, AllocationTagsArePerThread) {
  constexpr uint32_t kRegion = 1u << 20;
  std::vector<uint8_t> regions[3] = {std::vector<uint8_t>(kRegion), std::vector<uint8_t>(kRegion),
                                     std::vector<uint8_t>(kRegion)};
  FrameworkHeap heaps[3];
  for (uint32_t slot = 0; slot < 3; ++slot) {
    ASSERT_EQ(HeapCreate(&heaps[slot], regions[slot].data(), kRegion), 1u);
    // The slot number is also the tag: an allocation made under tag t must land in heaps[t].
    ASSERT_EQ(RegisterOnlineHeap(slot, &heaps[slot]), 1u);
  }
  std::atomic<uint32_t> misrouted{0};
  std::vector<std::thread> workers;
  for (uint32_t t = 0; t < 3; ++t) {
    workers.emplace_back([&, t] {
      std::vector<void*> held;
      for (int i = 0; i < 3000; ++i) {
        SetOnlineAllocTag(t);
        void* p = OnlineAlloc(16 + uint32_t(i % 700));
        if (GetOnlineAllocTag() != t) misrouted.fetch_add(1);
        SetOnlineAllocTag(0);
        if (p == nullptr) continue;
        if (!HeapOwnsBlock(&heaps[t], p)) misrouted.fetch_add(1);
        held.push_back(p);
        if (held.size() > 32) {
          // The tag is back to 0 here, so for threads 1 and 2 the free has to find the owning heap
          // without its help.
          OnlineFree(held.front());
          held.erase(held.begin());
        }
      }
      for (void* p : held) OnlineFree(p);
    });
  }
  for (auto& w : workers) w.join();
  EXPECT_EQ(misrouted.load(), 0u);
  for (uint32_t slot = 3; slot-- > 0;) {
    EXPECT_EQ(heaps[slot].usedBytes, 0u) << slot;
    EXPECT_EQ(HeapCheck(&heaps[slot]), 1u) << slot;
    UnregisterOnlineHeap(slot);
  }
}

}  // namespace
