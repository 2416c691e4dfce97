// Engine heaps: the memory manager behind every allocation of the game
// logic. Regions of host memory are carved into numbered heaps; each heap
// keeps a chain of blocks with 16-byte headers, counted in 16-byte units,
// and an address-ordered free list. Allocations take the calling thread's
// current heap (thread_heap.h), from the bottom (first fit) or the top.
// Beside each heap, in host memory of its own, a packed copy of the free
// list speeds up the search; it never changes which block is chosen.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

inline constexpr uint32_t kMaxHeaps = 64;
inline constexpr uint32_t kMaxHeapRegions = 4;
inline constexpr uint32_t kHeapUnitBytes = 16;
inline constexpr uint32_t kHeapSpinCount = 1024;
// Ends a heap size list.
inline constexpr uint32_t kHeapSizeListEnd = 0xFFFFFFFFu;
// SetHeapDebugFill flag: fill every heap with the fill byte when it is (re)initialised.
inline constexpr uint32_t kHeapDebugFillFlag = 2;
// Answer of the block queries for a null block.
inline constexpr uint32_t kNoHeapIndex = 0xFFFFFFFFu;

// Allocation kinds kept in a block's header.
inline constexpr uint32_t kAllocPlain = 0;
inline constexpr uint32_t kAllocObject = 1;
inline constexpr uint32_t kAllocArray = 2;

// Input of CreateHeaps and RebuildHeaps: a region of host memory and its
// heap size list (kilobytes per heap, ended by kHeapSizeListEnd; may be
// null). A list of regions ends with kHeapRegionEnd.
struct HeapRegion {
  uintptr_t start;
  uintptr_t end;
  const uint32_t* sizeList;
  // The region is known to read as zero (fresh pages): CreateHeaps then
  // leaves it untouched instead of reading every page to check.
  bool knownZero = false;
};
inline constexpr HeapRegion kHeapRegionEnd{~uintptr_t(0), ~uintptr_t(0), nullptr};

struct HeapInfo {
  uint32_t totalBytes;        // end - start
  uint32_t largestFreeBytes;  // largest free payload
  uint32_t freeBytes;         // bytes not in allocated payloads
  char name[8];
};

// Number of heaps carved; a heap index below it names a heap.
extern std::atomic<uint32_t> HeapCount;

// Creation and layout. The region list holds at most 4 regions and at most
// 64 heaps in all; regions and limits beyond that are refused with a log line.
void CreateHeaps(const HeapRegion* regions, uint32_t limit);
void RebuildHeaps(uint32_t first, uint32_t region, const HeapRegion* regions, uint32_t resetFirst);
void InitHeapLocks();
void LockAllHeaps();
void UnlockAllHeaps();

// Allocation from the calling thread's current heap; the payload address,
// or null when nothing is allocated. Payloads are 16-byte aligned.
void* HeapAlloc(uint32_t size, uint32_t kind);
void* HeapAllocUnits(uint32_t units, uint32_t kind);
void* HeapAllocFromTop(uint32_t units, uint32_t kind);
void* HeapAllocAligned(uint32_t size, uint32_t alignment, uint32_t kind);
void* AlignHeapBlock(void* block, uint32_t alignUnits);
// One allocation on the named heap instead of the thread's current one; the
// thread's selection is the same afterwards. alignment 0: by bytes or by
// 16-byte units as the thread's heap mode says (AllocHeapBlock); otherwise
// HeapAllocAligned with that alignment. Null when the heap does not exist
// (refused with a log line, as SetThreadHeap does) or has no room.
void* HeapAllocOn(uint32_t heapIndex, uint32_t size, uint32_t alignment, uint32_t kind);

// Returns a block to the heap that owns it; null does nothing. An address
// that is no allocated block of the heaps is refused with a log line.
void HeapFree(void* block, uint32_t kind);

// The owning heap of a block; kNoHeapIndex for null or a foreign address.
uint32_t HeapIndexOfBlock(const void* block);
// Usable bytes of a block (a multiple of 16); 0 for null or a foreign address.
uint32_t HeapBlockSize(const void* block);
// 1 when `block` starts an allocated block of a heap (the check HeapFree
// makes); 0 for null, an address inside a block, a freed block or a
// foreign address.
uint32_t HeapBlockAllocated(const void* block);
// 0xFFFFFFFF for null, else HeapBlockSize.
uint32_t HeapMemSize(const void* block);
// 1 and fills `out` for an existing heap; 0 for an index not below HeapCount.
uint32_t GetHeapInfo(uint32_t index, HeapInfo* out);

// 0 for a null name or an index not below HeapCount; else stores at most
// 7 characters and answers 1.
uint32_t SetHeapName(uint32_t index, const char* name);
void SetHeapDebugFill(uint32_t flags, uint32_t fill);
// What SetHeapDebugFill last set (so a caller can restore it).
void GetHeapDebugFill(uint32_t* flags, uint32_t* fill);

// Plain byte routines.
void* CopyBytes(void* dest, const void* src, size_t count);
void* CopyBytesSized(void* dest, size_t destSize, const void* src, size_t count);
int CompareBytes(const void* a, const void* b, size_t count);
void* FillBytes(void* dest, uint32_t value, size_t count);
