// The heaps under several threads at once: allocations and frees on one
// shared heap (so its lock is contended), and blocks freed by a thread other
// than the one that allocated them.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/core/engine_heap.h"
#include "engine/core/tests/heap_test_support.h"
#include "engine/core/thread_heap.h"
#include "runtime/xapi/xthread.h"

namespace {

const uint32_t kSizes[] = {64, 512, kHeapSizeListEnd};
constexpr int kThreads = 6;
constexpr int kSteps = 4000;

class HeapThreadsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetHeapDebugFill(0, 0);
    CreateTestHeaps(kSizes);
  }
};

// Everything freed; without aligned blocks also merged back into the one
// free block after the anchor (aligned blocks at the bottom leave their
// slack to the anchor, which never merges).
void ExpectAllFree(uint32_t heap, bool alignedBlocks) {
  HeapInfo info{};
  ASSERT_EQ(GetHeapInfo(heap, &info), 1u);
  EXPECT_EQ(info.freeBytes, info.totalBytes) << "heap " << heap;
  if (!alignedBlocks) {
    EXPECT_EQ(info.largestFreeBytes, info.totalBytes - 32) << "heap " << heap;
  }
}

TEST_F(HeapThreadsTest, ThreadsSharingOneHeapNeverShareABlock) {
  std::atomic<int> damaged{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([t, &damaged] {
      RegisterHeapThread(GetCurrentThreadId());
      SetThreadHeap(1);
      struct Live {
        uint8_t* p;
        uint32_t size;
      };
      std::vector<Live> live;
      uint32_t seed = 17u + static_cast<uint32_t>(t);
      const auto tag = static_cast<uint8_t>(0x40 + t);
      for (int step = 0; step < kSteps; ++step) {
        seed = seed * 1664525u + 1013904223u;
        if (live.size() < 48 && (seed >> 28) < 10) {
          uint32_t size = 1 + (seed >> 8) % 500;
          auto* p =
              static_cast<uint8_t*>((seed & 1) != 0 ? HeapAlloc(size, 0) : HeapAllocAligned(size, 64, 0));
          if (p == nullptr) continue;
          std::memset(p, tag, size);
          live.push_back({p, size});
        } else if (!live.empty()) {
          size_t i = (seed >> 4) % live.size();
          for (uint32_t k = 0; k < live[i].size; ++k) {
            if (live[i].p[k] != tag) {
              ++damaged;
              break;
            }
          }
          HeapFree(live[i].p, 0);
          live[i] = live.back();
          live.pop_back();
        }
      }
      for (const Live& l : live) HeapFree(l.p, 0);
    });
  }
  for (auto& th : threads) th.join();
  EXPECT_EQ(damaged.load(), 0);
  ExpectAllFree(1, true);
}

TEST_F(HeapThreadsTest, BlocksFreedByAnotherThreadGoBackToTheirHeap) {
  std::mutex mutex;
  std::vector<void*> handed;
  std::atomic<bool> done{false};
  std::thread producer([&] {
    RegisterHeapThread(GetCurrentThreadId());
    for (int i = 0; i < kSteps; ++i) {
      SetThreadHeap(static_cast<uint32_t>(i % 2));
      void* p = HeapAlloc(16 + (i * 37) % 300, 0);
      if (p == nullptr) continue;
      std::lock_guard<std::mutex> lock(mutex);
      handed.push_back(p);
    }
    done = true;
  });
  std::thread consumer([&] {
    RegisterHeapThread(GetCurrentThreadId());
    SetThreadHeap(2);  // frees go by the block's own heap, not this one
    for (;;) {
      std::vector<void*> batch;
      {
        std::lock_guard<std::mutex> lock(mutex);
        batch.swap(handed);
      }
      for (void* p : batch) HeapFree(p, 0);
      if (batch.empty() && done) {
        std::lock_guard<std::mutex> lock(mutex);
        if (handed.empty()) break;
      }
      if (batch.empty()) std::this_thread::yield();
    }
  });
  producer.join();
  consumer.join();
  ExpectAllFree(0, false);
  ExpectAllFree(1, false);
}

}  // namespace
