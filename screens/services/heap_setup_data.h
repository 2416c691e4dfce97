// The title's memory layout: sizes of the memory system's parts, the heap
// size list, the physical pool partition and the allocator assignments.
#pragma once

#include <cstdint>

#include "engine/core/memory_system.h"

inline constexpr uint32_t kFileCacheBytes = 0x400000;
inline constexpr uint32_t kPoolCount = 48;
inline constexpr uint32_t kPoolRegionBytes = 0x10000000;
inline constexpr uint32_t kHeapBlockBytes = 0x0D400000;

// Heaps 0-46 in KB, from the top of the heap block down; heap 47 (the last
// heap, for loads and boot screens) takes the rest: 45 MB at full size.
// Heap 7 holds the online front end: the online library's 1 MiB block and
// the front end's objects beside it.
inline constexpr uint32_t kHeapSizeCount = 47;
inline constexpr uint32_t kHeapSizesKb[kHeapSizeCount + 1] = {
    32768,      16384, 24576, 8192, 8192, 2048, 1024, 2048, 4096, 2048,  // 0-9
    8192,       4096,  8192,  1024, 1024, 1024, 1024, 1024, 1024, 1024,  // 10-19
    1024,       1024,  1024,  1024, 1024, 1024, 1024, 1024, 1024, 1024,  // 20-29
    1024,       1024,  1024,  1024, 1024, 1024, 1024, 1024, 1024, 8192,  // 30-39
    2048,       1024,  4096,  1024, 4096, 1024, 1024,                    // 40-46
    0xFFFFFFFFu};
// The last heap must have at least this much room.
inline constexpr uint32_t kLastHeapMinimumBytes = 8u << 20;
// The bytes at the end of the heap block that no heap takes.
inline constexpr uint32_t kHeapRegionReserveBytes = 512;

// Physical pools by heap index, in KB (-1: the rest of the region).
inline constexpr int32_t kPoolPartition[kPoolCount] = {
    65536, 0, 131072, 16384, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    0,     0, 0,      0,     0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, -1};

// Console library allocations by allocator id: graphics on heap and pool 2,
// audio on 3; everything else on the calling thread's heap.
inline constexpr AllocatorAssignment kAllocatorAssignments[] = {
    {kTopDownAllocatorId, 2, 2},
    {0x21, 3, 3},
};

// The front end's layout of the heaps from 46 on: heap 46, then the rest.
inline constexpr uint32_t kFrontEndFirstHeap = 46;
inline constexpr uint32_t kFrontEndHeapSizesKb[] = {1024, 0xFFFFFFFFu};
