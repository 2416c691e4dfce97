// The online library's block heap: allocate/free pairs with 1,000 live
// blocks of 16 to 1,152 bytes (the sizes of the library's messages, values
// and operation objects), through the library's allocation entry (tag,
// hook, heap slot) and on the heap directly, against the C library's malloc
// on the same sequence.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "online/root/framework_heap.h"
#include "online/root/online_alloc.h"

namespace {

// Three benchmarks replay one sequence of sizes and slots through three allocators, so their times
// differ only by the allocator and its entry. Each fills its table of live blocks outside the
// timing, then frees and refills one slot per iteration, and finally frees everything. The first
// two share the heap that Heap() sets up, so each must leave it empty for the other.
constexpr int kLive = 1000;
constexpr uint32_t kRegionBytes = 16u << 20;

uint32_t NextSize(uint32_t& seed) {
  // Unsigned overflow wraps and is part of the generator. The low 8 bits, which vary least in such
  // a generator, are dropped, and the remainder of 1137 gives 16 to 1152 inclusive.
  seed = seed * 1664525u + 1013904223u;
  return 16u + (seed >> 8) % (1152u - 16u + 1u);
}

FrameworkHeap* Heap() {
  static FrameworkHeap heap;
  static std::vector<uint8_t> region(kRegionBytes);
  // Creation and registration happen once, on the first call. If registration fails, every call
  // answers nullptr and the callers skip.
  static const bool ready = [] {
    HeapCreate(&heap, region.data(), kRegionBytes);
    return RegisterOnlineHeap(0, &heap) != 0;
  }();
  return ready ? &heap : nullptr;
}

void BM_OnlineAllocPairs(benchmark::State& state) {
  if (Heap() == nullptr) {
    state.SkipWithError("no heap");
    return;
  }
  std::vector<void*> live(kLive, nullptr);
  uint32_t seed = 12345;
  // Set before the first allocation and reset only after the last free.
  SetOnlineAllocTag(kOnlineTagLibrary);
  for (auto& p : live) p = OnlineAlloc(NextSize(seed));
  size_t slot = 0;
  for (auto _ : state) {
    // 97 shares no factor with 1000, so all slots are visited before one repeats: 97, 194, up to
    // 970, then 67.
    slot = (slot + 97) % kLive;
    OnlineFree(live[slot]);
    live[slot] = OnlineAlloc(NextSize(seed));
    benchmark::DoNotOptimize(live[slot]);
  }
  state.SetItemsProcessed(state.iterations());
  for (void* p : live) OnlineFree(p);
  SetOnlineAllocTag(kOnlineTagNone);
}
BENCHMARK(BM_OnlineAllocPairs);

void BM_FrameworkHeapPairs(benchmark::State& state) {
  FrameworkHeap* heap = Heap();
  if (heap == nullptr) {
    state.SkipWithError("no heap");
    return;
  }
  std::vector<void*> live(kLive, nullptr);
  // The same seed in each benchmark gives the same sizes in the same order.
  uint32_t seed = 12345;
  for (auto& p : live) p = HeapLockedAlloc(heap, NextSize(seed));
  size_t slot = 0;
  for (auto _ : state) {
    slot = (slot + 97) % kLive;
    HeapLockedFree(heap, live[slot]);
    live[slot] = HeapLockedAlloc(heap, NextSize(seed));
    benchmark::DoNotOptimize(live[slot]);
  }
  state.SetItemsProcessed(state.iterations());
  for (void* p : live) HeapLockedFree(heap, p);
}
BENCHMARK(BM_FrameworkHeapPairs);

void BM_OnlineMallocPairs(benchmark::State& state) {
  std::vector<void*> live(kLive, nullptr);
  uint32_t seed = 12345;
  for (auto& p : live) p = std::malloc(NextSize(seed));
  size_t slot = 0;
  for (auto _ : state) {
    slot = (slot + 97) % kLive;
    std::free(live[slot]);
    live[slot] = std::malloc(NextSize(seed));
    benchmark::DoNotOptimize(live[slot]);
  }
  state.SetItemsProcessed(state.iterations());
  for (void* p : live) std::free(p);
}
BENCHMARK(BM_OnlineMallocPairs);

}  // namespace

BENCHMARK_MAIN();
