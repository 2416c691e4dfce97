// The memory system behind the console libraries' allocation hooks: virtual
// requests go to the engine heaps, physical requests to one physical range
// reserved at start-up and divided into a pool per heap index. Which heap or
// pool serves a request is chosen by its allocator id (bits 16-23 of the
// attribute word). Until the pools are partitioned the hooks forward to the
// libraries' default routines (XMemAllocDefault and its pair); a block those
// gave is handed back to them when it is freed or sized later.
#pragma once

#include <atomic>
#include <cstdint>

#include "runtime/xapi/xcritical_section.h"

inline constexpr uint32_t kAllocatorIdCount = 256;
inline constexpr uint32_t kMemoryPoolSlots = 127;
// The allocator id whose virtual requests always come from the top of its heap.
inline constexpr uint32_t kTopDownAllocatorId = 151;
// The top of the reserved physical range (window address).
inline constexpr uint32_t kPoolRegionTop = 0x1FC00000u;
inline constexpr uint32_t kPoolRegionAlignment = 0x10000u;
inline constexpr uint32_t kReserveProtection = 0x20000004u;
// The heap block request shrinks by this much after each failure...
inline constexpr uint32_t kHeapBlockShrinkStep = 0x10000u;
// ...and gives up below this size.
inline constexpr uint32_t kHeapBlockFloor = 0x100000u;

// Attribute word fields.
inline constexpr uint32_t AllocAttrId(uint32_t attributes) { return (attributes >> 16) & 0xFF; }
inline constexpr uint32_t AllocAttrAlignCode(uint32_t attributes) { return (attributes >> 24) & 0xF; }
inline constexpr uint32_t AllocAttrProtectCode(uint32_t attributes) { return (attributes >> 28) & 0x3; }
inline constexpr bool AllocAttrZero(uint32_t attributes) { return (attributes & 0x40000000u) != 0; }
inline constexpr bool AllocAttrPhysical(uint32_t attributes) { return (attributes & 0x80000000u) != 0; }
uint32_t PhysicalAlignment(uint32_t alignCode);
uint32_t VirtualAlignment(uint32_t alignCode);

struct AllocatorRecord {
  int32_t virtualHeap;   // -1: the calling thread's current heap
  int32_t physicalHeap;  // -1: the calling thread's current heap index
  RTL_CRITICAL_SECTION lock;
};

struct MemoryPool {
  uint32_t inUse;
  uint32_t start;  // window addresses, end exclusive
  uint32_t end;
  RTL_CRITICAL_SECTION lock;
};

struct MemoryConfig {
  uint32_t fileCacheBytes;
  uint32_t spareWordA;
  uint32_t poolCount;
  uint32_t spareWordB;
  uint32_t spareWordC;
  uint32_t poolRegionBytes;  // P
  uint32_t heapBlockBytes;   // Q
  uint32_t spareWordD;
  uint32_t memoryUserWord;
  uint32_t extraA;
  uint32_t extraB;
};

struct AllocatorAssignment {
  uint32_t allocatorId;
  int32_t virtualHeap;
  int32_t physicalHeap;
};

// Where the engine heaps live: the block below the pool region.
struct MemoryHeapBlock {
  void* base;
  uint32_t size;
  uint32_t reserved[2];
};

struct MemorySystemWords {
  uint32_t regionLow;
  uint32_t regionEnd;
  uint32_t regionSize;
  uint32_t poolCount;
  std::atomic<uint32_t> memoryUserWord;
  uint32_t extraA;
  uint32_t extraB;
  std::atomic<uint32_t> ready;
};

extern AllocatorRecord AllocatorRecords[kAllocatorIdCount];
extern MemoryPool MemoryPools[kMemoryPoolSlots];
extern MemorySystemWords MemoryWords;

// 1 on success; 0 (logged) when not even the floor size of the heap block
// could be placed below the pool region (heap block out is then all 0).
uint32_t MemorySystemInit(const MemoryConfig* config, MemoryHeapBlock* heapBlockOut,
                          const AllocatorAssignment* triples, uint32_t tripleCount);
// Partition table: one signed value per pool: 0 no range, n > 0 n KB,
// negative the rest of the region (and the division stops).
uint32_t PartitionPools(const int32_t* table);
uint32_t RepartitionPools(const int32_t* table);
MemoryPool* PoolRecordAddress(uint32_t poolIndex);
// result[0]: largest single block; result[1]: total that could be allocated.
void MeasurePoolFree(uint32_t poolIndex, uint32_t* result);
uint32_t GetMemoryUserWord();
void SetMemoryUserWord(uint32_t value);

void* HookAlloc(uint32_t size, uint32_t attributes);
void HookFree(void* block, uint32_t attributes);
uint32_t HookSize(void* block, uint32_t attributes);

// Frees the pools' region and heap block bookkeeping so a test can set the
// system up again (the heap block itself stays with its owner).
void ResetMemorySystemForTests();
