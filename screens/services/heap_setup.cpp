#include "screens/services/heap_setup.h"

#include "engine/core/engine_heap.h"
#include "engine/core/log.h"
#include "engine/core/memory_system.h"
#include "engine/core/thread_heap.h"
#include "engine/files/file_system.h"
#include "engine/game_root.h"
#include "screens/services/heap_setup_data.h"

namespace {

uint64_t FixedHeapBytes() {
  uint64_t total = 0;
  for (uint32_t i = 0; i < kHeapSizeCount; ++i) total += uint64_t(kHeapSizesKb[i]) * 1024;
  return total;
}

}  // namespace

uint32_t ConfigureMemorySystem() {
  MemoryConfig config{};
  config.fileCacheBytes = kFileCacheBytes;
  config.poolCount = kPoolCount;
  config.poolRegionBytes = kPoolRegionBytes;
  config.heapBlockBytes = kHeapBlockBytes;
  MemoryHeapBlock block{};
  const uint32_t assignments = sizeof(kAllocatorAssignments) / sizeof(kAllocatorAssignments[0]);
  if (MemorySystemInit(&config, &block, kAllocatorAssignments, assignments) == 0) return 0;
  // A block shrunk below the fixed heaps would carve heaps outside it.
  if (block.size < FixedHeapBytes() + kLastHeapMinimumBytes + kHeapRegionReserveBytes) {
    EngineLog().error("heap set-up: the heap block of {} bytes cannot hold the heaps", block.size);
    return 0;
  }
  const auto start = reinterpret_cast<uintptr_t>(block.base);
  // The region's size is taken in whole words and its last bytes are left
  // out of the heaps.
  const uintptr_t end = start + (block.size & ~uint64_t(3)) - kHeapRegionReserveBytes;
  // The block is new from the physical allocator, whose pages read as zero:
  // the heaps need not read all of it (hundreds of MB) at the boot.
  const HeapRegion regions[] = {{start, end, kHeapSizesKb, true}, kHeapRegionEnd};
  CreateHeaps(regions, kPoolCount);
  PartitionPools(kPoolPartition);
  SetThreadHeap(0);
  return 1;
}

void SetUpFrontEndHeap() {
  const HeapRegion regions[] = {{0, 0, kFrontEndHeapSizesKb}, kHeapRegionEnd};
  RebuildHeaps(kFrontEndFirstHeap, 0, regions, 1);
}

void EnsureGameStaticsReady(uint32_t) {
  GameStatics* statics = GetGameStatics();
  if (statics->U32(GameStaticsLayout::kMemoryLayoutWord) == 1) return;
  statics->SetU32(GameStaticsLayout::kMemoryLayoutWord, 1);
  FlushFileSystemCaches();
  SetUpFrontEndHeap();
  SetThreadHeap(0);
}
