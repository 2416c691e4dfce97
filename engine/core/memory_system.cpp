/*
 * Routes memory requests either to address ranges in physical memory (the pools) or to engine
 * heaps, by the allocator id and flags packed into each request's attributes. MemorySystemInit
 * must run first: it sets up the records and locks, measures the pool region and obtains the heap
 * block below it. PartitionPools then cuts the region into pools and sets the ready word; until
 * then the hooks pass everything to the default XMem routines. After that each hook takes its
 * allocator record's lock and, for physical allocations and frees, the pool's lock inside it.
 * RepartitionPools takes the two kinds in the same order, which keeps them from deadlocking
 * against each other.
 */
#include "engine/core/memory_system.h"

#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/core/engine_heap.h"
#include "engine/core/log.h"
#include "engine/core/thread_heap.h"
#include "runtime/xapi/xmemory.h"
#include "runtime/xapi/xmisc.h"

AllocatorRecord AllocatorRecords[kAllocatorIdCount];
// A pool is only an address range, start inclusive and end exclusive; it owns no memory. Equal
// bounds mean an empty pool, from which PoolPhysicalAlloc gives null.
MemoryPool MemoryPools[kMemoryPoolSlots];
MemorySystemWords MemoryWords;

namespace {

// Page protection of physical blocks by the attribute's protection code:
// read-write, read-write write-combined, read-write no-cache, read-write.
constexpr uint32_t kPhysicalProtectionTable[4] = {0x20000004u, 0x20000404u, 0x20000204u, 0x20000004u};
constexpr uint32_t kSpinCount = 1024;
// MeasurePoolFree counts one big block as 16 small ones, so the ratio of these two sizes must stay
// 16.
constexpr uint32_t kProbeBigBlock = 0x100000u;
constexpr uint32_t kProbeSmallBlock = 0x10000u;

RTL_CRITICAL_SECTION gTableLock;
RTL_CRITICAL_SECTION gGuardLock;
uint32_t gEntryCount = 0;

void EnterTable() {
  RtlEnterCriticalSection(&gGuardLock);
  if (++gEntryCount == 1) RtlEnterCriticalSection(&gTableLock);
  RtlLeaveCriticalSection(&gGuardLock);
}

void LeaveTable() {
  RtlEnterCriticalSection(&gGuardLock);
  if (--gEntryCount == 0) RtlLeaveCriticalSection(&gTableLock);
  RtlLeaveCriticalSection(&gGuardLock);
}

// A negative setting means the calling thread's current heap, so the result can differ from thread
// to thread. Zero is an ordinary number, not "unset".
uint32_t ResolveHeap(int32_t configured) {
  return configured < 0 ? GetThreadHeap() : static_cast<uint32_t>(configured);
}

// Cuts the region from its low end by a table of sizes in KB. Zero skips a pool and leaves its
// record untouched, so callers clear the bounds first; a negative entry takes the rest and ends
// the walk. For {2048, 0, -1}, pool 0 gets the first 2 MB, pool 1 nothing and pool 2 everything
// from there to regionEnd. Positive sizes are taken as given, so their sum must fit the region.
void DividePools(const int32_t* table) {
  uint32_t cur = MemoryWords.regionLow;
  for (uint32_t i = 0; i < MemoryWords.poolCount && i < kMemoryPoolSlots; ++i) {
    const int32_t v = table[i];
    if (v == 0) continue;
    MemoryPool& pool = MemoryPools[i];
    pool.inUse = 1;
    pool.start = cur;
    if (v > 0) {
      pool.end = cur + static_cast<uint32_t>(v) * 1024u;
      cur = pool.end;
    } else {
      pool.end = MemoryWords.regionEnd;
      break;
    }
  }
}

void LockAllocatorIds() {
  for (uint32_t id = 0; id < kAllocatorIdCount - 1; ++id) RtlEnterCriticalSection(&AllocatorRecords[id].lock);
}

void UnlockAllocatorIds() {
  for (uint32_t id = 0; id < kAllocatorIdCount - 1; ++id) RtlLeaveCriticalSection(&AllocatorRecords[id].lock);
}

// Confines the request to the pool by passing its bounds to XPhysicalAlloc, whose upper bound is
// inclusive, hence end - 1. Zeroing covers the size XPhysicalSize reports, which can exceed the
// size asked for.
void* PoolPhysicalAlloc(const MemoryPool& pool, uint32_t size, uint32_t attributes) {
  const uint32_t alignment = PhysicalAlignment(AllocAttrAlignCode(attributes));
  const uint32_t protectCode = AllocAttrProtectCode(attributes);
  if (pool.end <= pool.start) return nullptr;
  void* block =
      XPhysicalAlloc(size, pool.start, pool.end - 1, alignment, kPhysicalProtectionTable[protectCode]);
  if (block == nullptr) return nullptr;
  // A block that lies below the pool's start once reduced to its low 29 address bits is given
  // back, and the request fails.
  if ((zorn::xapi::PhysicalAddressOf(block) & 0x1FFFFFFFu) < pool.start) {
    XPhysicalFree(block);
    return nullptr;
  }
  // Both fills of the console (plain and block fill) are a plain fill here.
  if (AllocAttrZero(attributes)) std::memset(block, 0, XPhysicalSize(block));
  return block;
}

void* VirtualHookAlloc(uint32_t size, uint32_t attributes, const AllocatorRecord& record, uint32_t id) {
  // Resolved before the selection below changes the thread's heap, because a negative setting
  // refers to the heap the caller had selected.
  const uint32_t heap = ResolveHeap(record.virtualHeap);
  const uint32_t alignment = VirtualAlignment(AllocAttrAlignCode(attributes));
  ScopedThreadHeap selection(heap);
  if (id == kTopDownAllocatorId) SetHeapAllocMode(1);
  void* block = HeapAllocAligned(size, alignment, kAllocPlain);
  if (block != nullptr && AllocAttrZero(attributes)) std::memset(block, 0, size);
  return block;
}

// A block the default routines gave before the pools were ready: the pools
// and the heap block (so every engine heap) lie in the physical window, the
// default blocks outside it.
bool FromDefaultRoutines(const void* block) { return zorn::xapi::PhysicalAddressOf(block) == ~uintptr_t(0); }

}  // namespace

// Codes 0 and 1 give 4096; from 2 up the code is the power of two, so 4 gives 16 and 16 gives
// 65536.
uint32_t PhysicalAlignment(uint32_t alignCode) { return alignCode < 2 ? 4096u : (1u << alignCode); }

uint32_t VirtualAlignment(uint32_t alignCode) {
  if (alignCode == 1) return 4;
  if (alignCode == 2) return 8;
  return 16;
}

// Returns 1 on success, or 0 when no heap block could be had; in that case heapBlockOut still
// receives a null block of size 0. The ready word stays 0 either way, so the hooks keep to the
// default routines until PartitionPools runs.
uint32_t MemorySystemInit(const MemoryConfig* config, MemoryHeapBlock* heapBlockOut,
                          const AllocatorAssignment* triples, uint32_t tripleCount) {
  MemoryWords.regionLow = 0;
  MemoryWords.regionEnd = 0;
  MemoryWords.regionSize = 0;
  MemoryWords.poolCount = 0;
  MemoryWords.memoryUserWord = 0;
  MemoryWords.ready = 0;
  RtlInitializeCriticalSectionAndSpinCount(&gTableLock, kSpinCount);
  RtlInitializeCriticalSectionAndSpinCount(&gGuardLock, kSpinCount);
  gEntryCount = 0;
  RtlEnterCriticalSection(&gGuardLock);
  RtlEnterCriticalSection(&gTableLock);

  MemoryWords.poolCount = config->poolCount;
  MemoryWords.memoryUserWord = config->memoryUserWord;
  MemoryWords.extraA = config->extraA;
  MemoryWords.extraB = config->extraB;

  for (auto& record : AllocatorRecords) {
    RtlInitializeCriticalSectionAndSpinCount(&record.lock, kSpinCount);
    // -1 makes ResolveHeap fall back to the thread's heap for ids that no triple names.
    record.virtualHeap = -1;
    record.physicalHeap = -1;
  }
  for (uint32_t i = 0; i < tripleCount; ++i) {
    // Only the low byte counts, so 0x105 sets id 5. If an id appears twice, the later triple wins.
    const uint32_t id = triples[i].allocatorId & 0xFF;
    AllocatorRecord& record = AllocatorRecords[id];
    RtlEnterCriticalSection(&record.lock);
    record.virtualHeap = triples[i].virtualHeap;
    record.physicalHeap = triples[i].physicalHeap;
    RtlLeaveCriticalSection(&record.lock);
  }

  // Rounds up to whole 4096-byte elements: 10000 bytes give 3.
  FscSetCacheElementCount(0, (config->fileCacheBytes + 4095) / 4096);

  for (auto& pool : MemoryPools) {
    pool.inUse = 0;
    pool.start = 0;
    pool.end = 0;
  }

  const uint32_t p = config->poolRegionBytes;
  const uint32_t regionLow = kPoolRegionTop - p;
  // Held only for a while: the allocation shows how large the region really is, and it is freed
  // further down so that later pool allocations can use these addresses.
  void* region = XPhysicalAlloc(p, regionLow, kPoolRegionTop - 1, kPoolRegionAlignment, kReserveProtection);
  MemoryWords.regionLow = regionLow;
  MemoryWords.regionSize = static_cast<uint32_t>(XPhysicalSize(region));
  MemoryWords.regionEnd = regionLow + MemoryWords.regionSize;

  uint32_t q = config->heapBlockBytes;
  // Clamped to 0 so that the subtraction can't wrap. It stays fixed while the request shrinks, so
  // a smaller block may land anywhere from here up to the region.
  const uint32_t lowest = regionLow >= q ? regionLow - q : 0;
  void* heapBlock = nullptr;
  // The request shrinks step by step, but stops at a floor instead of
  // reaching (and wrapping below) zero.
  while (q >= kHeapBlockFloor) {
    if (q <= regionLow) {
      heapBlock = XPhysicalAlloc(q, lowest, regionLow - 1, kPoolRegionAlignment, kReserveProtection);
      if (heapBlock != nullptr) break;
    }
    // For this never to wrap, the floor must be no smaller than the step.
    q -= kHeapBlockShrinkStep;
  }
  if (heapBlock == nullptr) q = 0;
  *heapBlockOut = MemoryHeapBlock{heapBlock, q, {0, 0}};

  if (region != nullptr) XPhysicalFree(region);

  RtlLeaveCriticalSection(&gTableLock);
  RtlLeaveCriticalSection(&gGuardLock);
  if (heapBlock == nullptr) {
    EngineLog().error("MemorySystemInit: no heap block of at least {} bytes below the pool region",
                      kHeapBlockFloor);
    return 0;
  }
  return 1;
}

uint32_t PartitionPools(const int32_t* table) {
  EnterTable();
  for (auto& pool : MemoryPools) {
    pool.inUse = 0;
    pool.start = 0;
    pool.end = 0;
  }
  // Pools with a zero entry get their lock too: RepartitionPools may bring them into use later
  // without initialising it, and the hooks take a pool's lock without checking inUse.
  for (uint32_t i = 0; i < MemoryWords.poolCount && i < kMemoryPoolSlots; ++i) {
    RtlInitializeCriticalSectionAndSpinCount(&MemoryPools[i].lock, kSpinCount);
  }
  DividePools(table);
  // Set last because the hooks read it without a lock; from here on they use the records and
  // pools.
  MemoryWords.ready = 1;
  LeaveTable();
  return 1;
}

uint32_t RepartitionPools(const int32_t* table) {
  EnterTable();
  LockAllocatorIds();
  // Collected before DividePools runs, since that can mark further pools as in use. Releasing by
  // this list unlocks exactly the pools locked here.
  std::vector<MemoryPool*> used;
  for (uint32_t i = 0; i < MemoryWords.poolCount && i < kMemoryPoolSlots; ++i) {
    if (MemoryPools[i].inUse != 0) {
      RtlEnterCriticalSection(&MemoryPools[i].lock);
      used.push_back(&MemoryPools[i]);
    }
  }
  // A pool the new table leaves out keeps inUse but becomes empty, so allocations from it fail.
  // Blocks already handed out are not moved or freed.
  for (MemoryPool* pool : used) {
    pool->start = 0;
    pool->end = 0;
  }
  DividePools(table);
  for (MemoryPool* pool : used) RtlLeaveCriticalSection(&pool->lock);
  UnlockAllocatorIds();
  LeaveTable();
  return 1;
}

MemoryPool* PoolRecordAddress(uint32_t poolIndex) {
  return poolIndex < kMemoryPoolSlots ? &MemoryPools[poolIndex] : nullptr;
}

// Writes two words: the largest single block in result[0] and the total free space in result[1],
// both in whole 64 KB steps. It measures by really allocating until the pool refuses, while
// holding the allocator locks so that hook calls under those ids wait. An empty pool or an index
// out of range gives zeros.
void MeasurePoolFree(uint32_t poolIndex, uint32_t* result) {
  result[0] = 0;
  result[1] = 0;
  if (poolIndex >= kMemoryPoolSlots) return;
  const MemoryPool& pool = MemoryPools[poolIndex];
  LockAllocatorIds();
  if (pool.end > pool.start) {
    std::vector<void*> blocks;
    uint32_t big = 0;
    uint32_t small = 0;
    while (big < 512) {
      void* b = XPhysicalAlloc(kProbeBigBlock, pool.start, pool.end - 1, kPoolRegionAlignment, 4);
      if (b == nullptr) break;
      blocks.push_back(b);
      ++big;
    }
    if (big < 512) {
      while (small < 16) {
        void* b = XPhysicalAlloc(kProbeSmallBlock, pool.start, pool.end - 1, kPoolRegionAlignment, 4);
        if (b == nullptr) break;
        blocks.push_back(b);
        ++small;
      }
    }
    // With 37 big and 5 small blocks this is (37 * 16 + 5) * 64 KB, or 38208 KB. The probe limits
    // cap the total at 512 MB.
    result[1] = (big * 16 + small) * kProbeSmallBlock;
    // The probes must go back before the search below, which would otherwise find the pool full.
    for (void* b : blocks) XPhysicalFree(b);
    // Largest single block: a binary search over multiples of 64 KB.
    uint32_t lo = 0;
    uint32_t hi = (pool.end - pool.start) / kProbeSmallBlock;
    while (lo < hi) {
      // Rounded up so that the range always shrinks: with lo 4 and hi 5, mid is 5, while rounding
      // down would give 4 and repeat forever. It also keeps mid at 1 or more, so no zero-size
      // request is made.
      const uint32_t mid = lo + (hi - lo + 1) / 2;
      void* b = XPhysicalAlloc(mid * kProbeSmallBlock, pool.start, pool.end - 1, kPoolRegionAlignment, 4);
      if (b != nullptr) {
        XPhysicalFree(b);
        lo = mid;
      } else {
        hi = mid - 1;
      }
    }
    result[0] = lo * kProbeSmallBlock;
  }
  UnlockAllocatorIds();
}

uint32_t GetMemoryUserWord() { return MemoryWords.memoryUserWord; }

void SetMemoryUserWord(uint32_t value) {
  RtlEnterCriticalSection(&gGuardLock);
  RtlEnterCriticalSection(&gTableLock);
  MemoryWords.memoryUserWord = value;
  RtlLeaveCriticalSection(&gTableLock);
  RtlLeaveCriticalSection(&gGuardLock);
}

// For a physical request the resolved number is a pool index, and one at or above kMemoryPoolSlots
// gives null. Otherwise it names the engine heap to allocate from.
void* HookAlloc(uint32_t size, uint32_t attributes) {
  if (MemoryWords.ready == 0) return XMemAllocDefault(size, attributes);
  const uint32_t id = AllocAttrId(attributes);
  AllocatorRecord& record = AllocatorRecords[id];
  RtlEnterCriticalSection(&record.lock);
  void* block = nullptr;
  if (AllocAttrPhysical(attributes)) {
    const uint32_t h = ResolveHeap(record.physicalHeap);
    if (h < kMemoryPoolSlots) {
      MemoryPool& pool = MemoryPools[h];
      RtlEnterCriticalSection(&pool.lock);
      block = PoolPhysicalAlloc(pool, size, attributes);
      RtlLeaveCriticalSection(&pool.lock);
    }
  } else {
    block = VirtualHookAlloc(size, attributes, record, id);
  }
  RtlLeaveCriticalSection(&record.lock);
  return block;
}

// The attributes must carry the same id and physical flag as the allocation did, because they
// alone choose the lock and the routine that frees the block.
void HookFree(void* block, uint32_t attributes) {
  if (MemoryWords.ready == 0) {
    XMemFreeDefault(block, attributes);
    return;
  }
  if (block == nullptr) return;
  // Freeing such a block into a pool or heap would corrupt it.
  if (FromDefaultRoutines(block)) {
    XMemFreeDefault(block, attributes);
    return;
  }
  const uint32_t id = AllocAttrId(attributes);
  AllocatorRecord& record = AllocatorRecords[id];
  RtlEnterCriticalSection(&record.lock);
  if (AllocAttrPhysical(attributes)) {
    const uint32_t h = ResolveHeap(record.physicalHeap);
    if (h < kMemoryPoolSlots) {
      MemoryPool& pool = MemoryPools[h];
      RtlEnterCriticalSection(&pool.lock);
      XPhysicalFree(block);
      RtlLeaveCriticalSection(&pool.lock);
    }
  } else {
    HeapFree(block, kAllocPlain);
  }
  RtlLeaveCriticalSection(&record.lock);
}

uint32_t HookSize(void* block, uint32_t attributes) {
  if (MemoryWords.ready == 0) return XMemSizeDefault(block, attributes);
  // Blocks handed out before the pools were ready must still be measured by the routines that made
  // them.
  if (block != nullptr && FromDefaultRoutines(block)) return XMemSizeDefault(block, attributes);
  const uint32_t id = AllocAttrId(attributes);
  AllocatorRecord& record = AllocatorRecords[id];
  RtlEnterCriticalSection(&record.lock);
  const uint32_t size =
      AllocAttrPhysical(attributes) ? static_cast<uint32_t>(XPhysicalSize(block)) : HeapMemSize(block);
  RtlLeaveCriticalSection(&record.lock);
  return size;
}

// Sends the hooks back to the default routines and empties the pools. Allocator records, region
// words and locks stay as they are, so MemorySystemInit and PartitionPools must run again before
// pools are used.
void ResetMemorySystemForTests() {
  MemoryWords.ready = 0;
  MemoryWords.poolCount = 0;
  for (auto& pool : MemoryPools) {
    pool.inUse = 0;
    pool.start = 0;
    pool.end = 0;
  }
}
