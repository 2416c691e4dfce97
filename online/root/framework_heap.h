// FrameworkHeap: the online library's block heap over one region the game
// hands it. Blocks are measured in 16-byte units and start with a 16-byte
// header (size, flags, the size of the block before it, and the links of the
// list the block is on); free blocks sit on one list ordered by size,
// allocation takes the first block that is large enough (the smallest that
// fits) and splits off the rest, and freeing merges a block with its free
// neighbours. Every operation that changes the region, and every statistic,
// runs under the heap's lock.
//
// The list is kept in pieces so that neither allocation nor free walks it:
// one chain per payload size below kOnlineHeapBins units (the most recently
// freed first) with a bit per size that has one, then one chain of the
// larger blocks in size order. Read in that order the pieces are the one
// list in ascending size order, equal sizes most recent first. A split's
// remainder is filed by its own size, so the list is always in size order.
//
// The list links in the headers are unit offsets from the first block (plus
// one, 0 for none), never native pointers, so a header is exactly one unit.
#pragma once

#include <cstdint>

#include "online/fw_lock.h"

// Header word 0.
inline constexpr uint32_t kOnlineHeapMarker = 1u << 31;
inline constexpr uint32_t kOnlineHeapAllocated = 1u << 30;
inline constexpr uint32_t kOnlineHeapLast = 1u << 29;
inline constexpr uint32_t kOnlineHeapSizeShift = 7;
inline constexpr uint32_t kOnlineHeapSizeMask = 0x3FFFFF;  // 22 bits of payload units
// Header word 1: bits 10..31 hold the total units of the block before.
inline constexpr uint32_t kOnlineHeapPrevShift = 10;
inline constexpr uint32_t kOnlineHeapUnitBytes = 16;
// The size fields hold 22 bits: a region of more units cannot be described.
inline constexpr uint32_t kOnlineHeapMaxRegionUnits = 1u << 22;
// The free search looks this many units below a user pointer for its
// header, so alignments up to 1024 bytes can be freed; larger ones are
// refused at allocation.
inline constexpr uint32_t kOnlineHeapSearchUnits = 64;
inline constexpr uint32_t kOnlineHeapMaxAlignment = 1024;
// Payload sizes below this many units have their own entry in the index.
inline constexpr uint32_t kOnlineHeapBins = 256;

class FrameworkHeap {
 public:
  FrameworkHeap();
  // Runs FrameworkHeapDestroy (nothing when already destroyed).
  virtual ~FrameworkHeap();
  FrameworkHeap(const FrameworkHeap&) = delete;
  FrameworkHeap& operator=(const FrameworkHeap&) = delete;

  FwLock lock;
  uint32_t slot = 0;  // written by RegisterOnlineHeap
  uint8_t* regionBase = nullptr;
  uint32_t regionSize = 0;
  uint8_t* firstBlock = nullptr;  // region base rounded up to 16
  uint32_t regionUnits = 0;
  uint8_t* usedList = nullptr;  // most recently allocated block
  uint8_t* freeList = nullptr;  // free block with the smallest payload
  uint32_t inUseWord = 0;
  uint32_t created = 0;
  uint32_t usedBytes = 0;
  uint32_t freeBytes = 0;
  uint32_t peakUsedBytes = 0;
  uint32_t lowestLargestFree = 0;
  // The free list's pieces: the chain of blocks of kOnlineHeapBins units or
  // more (first and last), the chain of each smaller payload size and a bit
  // for each size that has one. `freeList` is the first block of them all.
  uint8_t* largeHead = nullptr;
  uint8_t* largeTail = nullptr;
  uint8_t* binHeads[kOnlineHeapBins] = {};
  uint64_t binMask[kOnlineHeapBins / 64] = {};
};

// Constructs a heap in the caller's memory (the game takes it from its engine
// heap): lock constructed, not initialised; every other field 0.
FrameworkHeap* FrameworkHeapCtor(void* memory);
// 1 created; 0 when already created, or when the region holds no whole unit
// or more units than the size fields can describe.
uint32_t HeapCreate(FrameworkHeap* heap, void* regionBase, uint32_t regionSize);
// A 16-byte aligned user pointer, or null.
void* HeapLockedAlloc(FrameworkHeap* heap, uint32_t size);
// alignment: a power of two up to 1024 (0 means 16); any other is refused.
void* HeapLockedAllocAligned(FrameworkHeap* heap, uint32_t size, uint32_t alignment);
// A pointer outside the region, one whose header is not found, or a block
// that is not allocated (a second free) is logged and left alone.
void HeapLockedFree(FrameworkHeap* heap, void* user);
// 1 when base <= address < base + size; takes no lock.
uint32_t HeapOwnsBlock(const FrameworkHeap* heap, const void* address);
// Bytes from a user pointer to the end of its block's payload; 0 for a
// pointer that names no allocated block.
uint32_t HeapUsableSize(FrameworkHeap* heap, const void* user);
// The region base when the heap was created (the caller frees that memory),
// else null.
void* FrameworkHeapDestroy(FrameworkHeap* heap);
// The deleting destructor: destroy, then free the heap object through the
// engine's HeapDelete when bit 0 of flags is set.
void FrameworkHeapDeletingDtor(FrameworkHeap* heap, uint32_t flags);

// Walks of the lists under the lock; 0 for a heap without a region.
uint32_t HeapSumUsedBytes(FrameworkHeap* heap);
uint32_t HeapSumFreeBytes(FrameworkHeap* heap);
uint32_t HeapLargestFreeBytes(FrameworkHeap* heap);
// The payload units of the free blocks in list order (at most `max` of
// them); answers the list's length.
uint32_t HeapFreeListUnits(FrameworkHeap* heap, uint32_t* units, uint32_t max);
// Checks the region under the lock: blocks tile it, every block is on the
// list its flag says, no two free blocks are neighbours and the statistics
// match the lists. 1 when all hold.
uint32_t HeapCheck(FrameworkHeap* heap);
