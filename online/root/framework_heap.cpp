#include "online/root/framework_heap.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "engine/foundation/heap_new.h"
#include "online/root/online_alloc.h"
#include "online/root/online_log.h"

namespace {

// Header words are the heap's own bookkeeping inside its own region, read
// and written whole.
uint32_t HeaderWord(const uint8_t* block, int index) {
  uint32_t value;
  std::memcpy(&value, block + 4 * index, 4);
  return value;
}

void SetHeaderWord(uint8_t* block, int index, uint32_t value) { std::memcpy(block + 4 * index, &value, 4); }

uint32_t PayloadUnits(const uint8_t* block) {
  return (HeaderWord(block, 0) >> kOnlineHeapSizeShift) & kOnlineHeapSizeMask;
}

void SetPayloadUnits(uint8_t* block, uint32_t units) {
  uint32_t word = HeaderWord(block, 0) & ~(kOnlineHeapSizeMask << kOnlineHeapSizeShift);
  SetHeaderWord(block, 0, word | ((units & kOnlineHeapSizeMask) << kOnlineHeapSizeShift));
}

bool HasFlag(const uint8_t* block, uint32_t flag) { return (HeaderWord(block, 0) & flag) != 0; }

void SetFlag(uint8_t* block, uint32_t flag, bool on) {
  uint32_t word = HeaderWord(block, 0);
  SetHeaderWord(block, 0, on ? (word | flag) : (word & ~flag));
}

uint32_t PrevTotalUnits(const uint8_t* block) { return HeaderWord(block, 1) >> kOnlineHeapPrevShift; }

void SetPrevTotalUnits(uint8_t* block, uint32_t units) {
  uint32_t word = HeaderWord(block, 1) & ((1u << kOnlineHeapPrevShift) - 1);
  SetHeaderWord(block, 1, word | (units << kOnlineHeapPrevShift));
}

uint32_t TotalBytes(const uint8_t* block) { return (PayloadUnits(block) + 1) * kOnlineHeapUnitBytes; }

// List links: unit index of the block from the first block, plus one.
uint8_t* LinkTarget(const FrameworkHeap* heap, uint32_t link) {
  return link == 0 ? nullptr : heap->firstBlock + size_t(link - 1) * kOnlineHeapUnitBytes;
}

uint32_t LinkOf(const FrameworkHeap* heap, const uint8_t* block) {
  return block == nullptr ? 0 : uint32_t((block - heap->firstBlock) / kOnlineHeapUnitBytes) + 1;
}

uint8_t* ListPrev(const FrameworkHeap* heap, const uint8_t* block) {
  return LinkTarget(heap, HeaderWord(block, 2));
}
uint8_t* ListNext(const FrameworkHeap* heap, const uint8_t* block) {
  return LinkTarget(heap, HeaderWord(block, 3));
}
void SetListPrev(const FrameworkHeap* heap, uint8_t* block, const uint8_t* prev) {
  SetHeaderWord(block, 2, LinkOf(heap, prev));
}
void SetListNext(const FrameworkHeap* heap, uint8_t* block, const uint8_t* next) {
  SetHeaderWord(block, 3, LinkOf(heap, next));
}

uint8_t* FollowingBlock(const uint8_t* block) {
  if (HasFlag(block, kOnlineHeapLast)) return nullptr;
  return const_cast<uint8_t*>(block) + TotalBytes(block);
}

uint8_t* PrecedingBlock(const uint8_t* block) {
  uint32_t units = PrevTotalUnits(block);
  return units == 0 ? nullptr : const_cast<uint8_t*>(block) - size_t(units) * kOnlineHeapUnitBytes;
}

// HeapSetNextPrevSize: the block after `block` records its total units.
void HeapSetNextPrevSize(uint8_t* block) {
  if (uint8_t* next = FollowingBlock(block)) SetPrevTotalUnits(next, PayloadUnits(block) + 1);
}

// The first size at or above `units` whose bin holds a block, or
// kOnlineHeapBins when none does.
uint32_t NextFilledBin(const FrameworkHeap* heap, uint32_t units) {
  if (units >= kOnlineHeapBins) return kOnlineHeapBins;
  uint32_t word = units / 64;
  uint64_t bits = heap->binMask[word] & (~uint64_t(0) << (units % 64));
  while (true) {
    if (bits != 0) return word * 64 + uint32_t(__builtin_ctzll(bits));
    if (++word == kOnlineHeapBins / 64) return kOnlineHeapBins;
    bits = heap->binMask[word];
  }
}

void SetBin(FrameworkHeap* heap, uint32_t units, uint8_t* block) {
  heap->binHeads[units] = block;
  const uint64_t bit = uint64_t(1) << (units % 64);
  if (block != nullptr)
    heap->binMask[units / 64] |= bit;
  else
    heap->binMask[units / 64] &= ~bit;
}

// The highest size below kOnlineHeapBins whose bin holds a block, or
// kOnlineHeapBins when none does.
uint32_t HighestFilledBin(const FrameworkHeap* heap) {
  for (uint32_t word = kOnlineHeapBins / 64; word-- > 0;) {
    if (heap->binMask[word] != 0) return word * 64 + 63 - uint32_t(__builtin_clzll(heap->binMask[word]));
  }
  return kOnlineHeapBins;
}

// The first block of the whole free list: the smallest, the most recent of
// its size.
uint8_t* FirstFree(const FrameworkHeap* heap) {
  const uint32_t bin = NextFilledBin(heap, 0);
  return bin < kOnlineHeapBins ? heap->binHeads[bin] : heap->largeHead;
}

// The block after `block` in the whole free list.
uint8_t* NextFree(const FrameworkHeap* heap, const uint8_t* block) {
  if (uint8_t* next = ListNext(heap, block)) return next;
  const uint32_t units = PayloadUnits(block);
  if (units >= kOnlineHeapBins) return nullptr;
  const uint32_t bin = NextFilledBin(heap, units + 1);
  return bin < kOnlineHeapBins ? heap->binHeads[bin] : heap->largeHead;
}

// Takes a free block off its chain; its payload size must be the one it was
// filed under.
void UnlinkFree(FrameworkHeap* heap, uint8_t* block) {
  uint8_t* prev = ListPrev(heap, block);
  uint8_t* next = ListNext(heap, block);
  const uint32_t units = PayloadUnits(block);
  const bool small = units < kOnlineHeapBins;
  if (prev != nullptr)
    SetListNext(heap, prev, next);
  else if (small)
    SetBin(heap, units, next);
  else
    heap->largeHead = next;
  if (next != nullptr)
    SetListPrev(heap, next, prev);
  else if (!small)
    heap->largeTail = prev;
  SetHeaderWord(block, 2, 0);
  SetHeaderWord(block, 3, 0);
  if (heap->freeList == block) heap->freeList = FirstFree(heap);
}

// Files a free block: at the head of its size's chain, or in size order
// among the large blocks before the first that is not smaller.
void InsertFree(FrameworkHeap* heap, uint8_t* block) {
  const uint32_t units = PayloadUnits(block);
  if (units < kOnlineHeapBins) {
    uint8_t* old = heap->binHeads[units];
    SetListPrev(heap, block, nullptr);
    SetListNext(heap, block, old);
    if (old != nullptr) SetListPrev(heap, old, block);
    SetBin(heap, units, block);
  } else {
    uint8_t* at = heap->largeHead;
    while (at != nullptr && PayloadUnits(at) < units) at = ListNext(heap, at);
    uint8_t* prev = at != nullptr ? ListPrev(heap, at) : heap->largeTail;
    SetListPrev(heap, block, prev);
    SetListNext(heap, block, at);
    if (prev != nullptr)
      SetListNext(heap, prev, block);
    else
      heap->largeHead = block;
    if (at != nullptr)
      SetListPrev(heap, at, block);
    else
      heap->largeTail = block;
  }
  if (heap->freeList == nullptr || units <= PayloadUnits(heap->freeList)) heap->freeList = block;
}

// The largest free block's total units (0 for none).
uint32_t LargestFreeUnitsLocked(const FrameworkHeap* heap) {
  if (heap->largeTail != nullptr) return PayloadUnits(heap->largeTail) + 1;
  const uint32_t bin = HighestFilledBin(heap);
  return bin < kOnlineHeapBins ? bin + 1 : 0;
}

// HeapBlockAlloc: the first free block that fits, split when two or more
// units are left over. Null when nothing fits or the request cannot be
// described (a size that would wrap, an alignment the free cannot find).
uint8_t* HeapBlockAlloc(FrameworkHeap* heap, uint32_t size, uint32_t alignment) {
  uint64_t a = alignment < kOnlineHeapUnitBytes ? kOnlineHeapUnitBytes : alignment;
  const uint64_t extra = a >= 17 ? a : 0;
  const uint64_t needed = (uint64_t(size) + a - 1 + extra) & ~(a - 1);
  const uint64_t neededUnits64 = (needed + kOnlineHeapUnitBytes - 1) / kOnlineHeapUnitBytes;
  if (neededUnits64 > kOnlineHeapSizeMask) return nullptr;
  const uint32_t neededUnits = uint32_t(neededUnits64);

  // The smallest block that fits: the first of the list's blocks that is
  // large enough.
  uint8_t* block = nullptr;
  const uint32_t bin = NextFilledBin(heap, neededUnits);
  if (bin < kOnlineHeapBins) {
    block = heap->binHeads[bin];
  } else {
    block = heap->largeHead;
    while (block != nullptr && PayloadUnits(block) < neededUnits) block = ListNext(heap, block);
  }
  if (block == nullptr) return nullptr;

  const uint32_t payload = PayloadUnits(block);
  const uint32_t remainder = payload - neededUnits;
  UnlinkFree(heap, block);
  if (remainder >= 2) {
    uint8_t* rest = block + size_t(neededUnits + 1) * kOnlineHeapUnitBytes;
    const bool last = HasFlag(block, kOnlineHeapLast);
    SetHeaderWord(
        rest, 0,
        kOnlineHeapMarker | (last ? kOnlineHeapLast : 0) | ((remainder - 1) << kOnlineHeapSizeShift));
    SetHeaderWord(rest, 1, (neededUnits + 1) << kOnlineHeapPrevShift);
    SetHeaderWord(rest, 2, 0);
    SetHeaderWord(rest, 3, 0);
    SetFlag(block, kOnlineHeapLast, false);
    SetPayloadUnits(block, neededUnits);
    HeapSetNextPrevSize(rest);
    // The rest is filed by its own size: the list stays in size order.
    InsertFree(heap, rest);
  }
  SetFlag(block, kOnlineHeapMarker, true);
  SetHeaderWord(block, 2, 0);
  SetHeaderWord(block, 3, 0);
  const uint32_t moved = TotalBytes(block);
  heap->freeBytes -= moved;
  heap->usedBytes += moved;
  return block;
}

bool ValidAlignment(uint32_t alignment) {
  if (alignment == 0) return true;
  return alignment <= kOnlineHeapMaxAlignment && (alignment & (alignment - 1)) == 0;
}

void* HeapAllocAligned(FrameworkHeap* heap, uint32_t size, uint32_t alignment) {
  if (!heap->created || heap->regionBase == nullptr) return nullptr;
  // An alignment the free's header search could not undo is refused.
  if (!ValidAlignment(alignment)) return nullptr;
  if (alignment < kOnlineHeapUnitBytes) alignment = kOnlineHeapUnitBytes;
  uint8_t* block = HeapBlockAlloc(heap, size, alignment);
  if (block == nullptr) return nullptr;
  SetFlag(block, kOnlineHeapAllocated, true);
  SetListPrev(heap, block, nullptr);
  SetListNext(heap, block, heap->usedList);
  if (heap->usedList != nullptr) SetListPrev(heap, heap->usedList, block);
  heap->usedList = block;
  std::memset(block + kOnlineHeapUnitBytes, 0, size_t(PayloadUnits(block)) * kOnlineHeapUnitBytes);
  const uintptr_t start = reinterpret_cast<uintptr_t>(block + kOnlineHeapUnitBytes);
  const uintptr_t user = (start + alignment - 1) & ~uintptr_t(alignment - 1);
  return reinterpret_cast<void*>(user);
}

// The header of an allocated block below a user pointer, or null. A block is
// accepted only when it is allocated and on the used list (its neighbours'
// links lead to it), so a stray pointer or a second free never touches the
// lists.
uint8_t* FindUsedHeader(FrameworkHeap* heap, const void* user, bool report) {
  const auto* p = static_cast<const uint8_t*>(user);
  if (!heap->created || heap->regionBase == nullptr || p == nullptr) return nullptr;
  const uint8_t* end = heap->firstBlock + size_t(heap->regionUnits) * kOnlineHeapUnitBytes;
  if (p < heap->firstBlock || p >= end) return nullptr;
  const size_t offset = size_t(p - heap->firstBlock);
  // Headers sit on unit boundaries: start at the unit below the pointer.
  size_t unit = offset / kOnlineHeapUnitBytes;
  if (offset % kOnlineHeapUnitBytes == 0) {
    if (unit == 0) return nullptr;
    --unit;
  }
  for (uint32_t step = 0; step < kOnlineHeapSearchUnits; ++step) {
    uint8_t* candidate = heap->firstBlock + unit * kOnlineHeapUnitBytes;
    if (HasFlag(candidate, kOnlineHeapMarker)) {
      const bool allocated = HasFlag(candidate, kOnlineHeapAllocated);
      uint8_t* prev = ListPrev(heap, candidate);
      const bool listed = prev != nullptr ? ListNext(heap, prev) == candidate : heap->usedList == candidate;
      const bool covers = p <= candidate + TotalBytes(candidate);
      if (allocated && listed && covers) return candidate;
      if (report) {
        if (!allocated)
          OnlineLog().warn("online heap: block at unit {} freed twice; ignored", unit);
        else
          OnlineLog().warn("online heap: pointer at offset {} names no allocated block; ignored", offset);
      }
      return nullptr;
    }
    if (unit == 0) break;
    --unit;
  }
  if (report) OnlineLog().warn("online heap: no block header below offset {}; ignored", offset);
  return nullptr;
}

void HeapUnlinkUsed(FrameworkHeap* heap, uint8_t* block) {
  uint8_t* prev = ListPrev(heap, block);
  uint8_t* next = ListNext(heap, block);
  if (prev != nullptr)
    SetListNext(heap, prev, next);
  else
    heap->usedList = next;
  if (next != nullptr) SetListPrev(heap, next, prev);
  const uint32_t moved = TotalBytes(block);
  heap->usedBytes -= moved;
  heap->freeBytes += moved;
  SetFlag(block, kOnlineHeapAllocated, false);
  SetHeaderWord(block, 2, 0);
  SetHeaderWord(block, 3, 0);
}

void HeapBlockFree(FrameworkHeap* heap, uint8_t* block) {
  SetFlag(block, kOnlineHeapAllocated, false);
  SetHeaderWord(block, 2, 0);
  SetHeaderWord(block, 3, 0);
  // A block of no payload still has a follower; merging it keeps the rule
  // that no two free blocks are neighbours.
  if (uint8_t* next = FollowingBlock(block); next != nullptr && !HasFlag(next, kOnlineHeapAllocated)) {
    UnlinkFree(heap, next);
    SetPayloadUnits(block, PayloadUnits(block) + PayloadUnits(next) + 1);
    SetFlag(block, kOnlineHeapLast, HasFlag(next, kOnlineHeapLast));
    HeapSetNextPrevSize(block);
  }
  if (uint8_t* prev = PrecedingBlock(block); prev != nullptr && !HasFlag(prev, kOnlineHeapAllocated)) {
    UnlinkFree(heap, prev);
    SetPayloadUnits(prev, PayloadUnits(prev) + PayloadUnits(block) + 1);
    SetFlag(prev, kOnlineHeapLast, HasFlag(block, kOnlineHeapLast));
    HeapSetNextPrevSize(prev);
    block = prev;
  }
  InsertFree(heap, block);
}

// Hands each block of a list, from its head on through `next`, to `visit`;
// the head is read under the heap's lock too. None without a region.
template <class Visit>
void ForEachListedBlock(FrameworkHeap* heap, uint8_t* FrameworkHeap::*head,
                        uint8_t* (*next)(const FrameworkHeap*, const uint8_t*), Visit visit) {
  FwLockGuard guard(&heap->lock);
  if (heap->regionBase == nullptr) return;
  for (uint8_t* b = heap->*head; b != nullptr; b = next(heap, b)) visit(b);
}

void UpdateAllocStatisticsLocked(FrameworkHeap* heap) {
  if (heap->usedBytes > heap->peakUsedBytes) heap->peakUsedBytes = heap->usedBytes;
  const uint32_t largest = LargestFreeUnitsLocked(heap) * kOnlineHeapUnitBytes;
  if (largest < heap->lowestLargestFree) heap->lowestLargestFree = largest;
}

}  // namespace

FrameworkHeap::FrameworkHeap() = default;

FrameworkHeap::~FrameworkHeap() { FrameworkHeapDestroy(this); }

FrameworkHeap* FrameworkHeapCtor(void* memory) { return new (memory) FrameworkHeap(); }

uint32_t HeapCreate(FrameworkHeap* heap, void* regionBase, uint32_t regionSize) {
  if (heap->created) return 0;
  auto* base = static_cast<uint8_t*>(regionBase);
  if (base == nullptr) return 0;
  const uintptr_t start = reinterpret_cast<uintptr_t>(base);
  const uintptr_t first = (start + kOnlineHeapUnitBytes - 1) & ~uintptr_t(kOnlineHeapUnitBytes - 1);
  const uint64_t skipped = first - start;
  if (skipped >= regionSize) return 0;
  const uint64_t units = (uint64_t(regionSize) - skipped) / kOnlineHeapUnitBytes;
  // A region the 22-bit size fields cannot describe, or one without a whole
  // unit, is refused.
  if (units == 0 || units > kOnlineHeapMaxRegionUnits) return 0;
  FwLockInit(&heap->lock);
  OnlineMemSet(base, 0, regionSize);
  heap->regionBase = base;
  heap->regionSize = regionSize;
  heap->firstBlock = reinterpret_cast<uint8_t*>(first);
  heap->regionUnits = uint32_t(units);
  uint8_t* block = heap->firstBlock;
  SetHeaderWord(block, 0,
                kOnlineHeapMarker | kOnlineHeapLast | ((uint32_t(units) - 1) << kOnlineHeapSizeShift));
  SetHeaderWord(block, 1, 0);
  SetHeaderWord(block, 2, 0);
  SetHeaderWord(block, 3, 0);
  heap->usedList = nullptr;
  heap->inUseWord = 1;
  heap->usedBytes = 0;
  heap->freeBytes = uint32_t(units) * kOnlineHeapUnitBytes;
  heap->peakUsedBytes = heap->usedBytes;
  heap->largeTail = nullptr;
  heap->largeHead = nullptr;
  for (uint8_t*& head : heap->binHeads) head = nullptr;
  for (uint64_t& word : heap->binMask) word = 0;
  heap->freeList = nullptr;
  InsertFree(heap, block);
  heap->lowestLargestFree = LargestFreeUnitsLocked(heap) * kOnlineHeapUnitBytes;
  heap->created = 1;
  return 1;
}

void* HeapLockedAlloc(FrameworkHeap* heap, uint32_t size) { return HeapLockedAllocAligned(heap, size, 0); }

void* HeapLockedAllocAligned(FrameworkHeap* heap, uint32_t size, uint32_t alignment) {
  FwLockGuard guard(&heap->lock);
  void* user = HeapAllocAligned(heap, size, alignment);
  // The statistics are updated under the lock: another thread's allocation
  // cannot interleave with them.
  if (heap->created) UpdateAllocStatisticsLocked(heap);
  return user;
}

void HeapLockedFree(FrameworkHeap* heap, void* user) {
  FwLockGuard guard(&heap->lock);
  uint8_t* block = FindUsedHeader(heap, user, true);
  if (block == nullptr) return;
  HeapUnlinkUsed(heap, block);
  HeapBlockFree(heap, block);
}

uint32_t HeapOwnsBlock(const FrameworkHeap* heap, const void* address) {
  const auto* p = static_cast<const uint8_t*>(address);
  if (heap->regionBase == nullptr || p == nullptr) return 0;
  return p >= heap->regionBase && size_t(p - heap->regionBase) < heap->regionSize ? 1 : 0;
}

uint32_t HeapUsableSize(FrameworkHeap* heap, const void* user) {
  FwLockGuard guard(&heap->lock);
  uint8_t* block = FindUsedHeader(heap, user, false);
  if (block == nullptr) return 0;
  const uint8_t* end = block + TotalBytes(block);
  return uint32_t(end - static_cast<const uint8_t*>(user));
}

void* FrameworkHeapDestroy(FrameworkHeap* heap) {
  if (!heap->created) return nullptr;
  void* base = heap->regionBase;
  FwLockDtor(&heap->lock);
  heap->inUseWord = 0;
  heap->created = 0;
  heap->peakUsedBytes = 0;
  heap->lowestLargestFree = 0;
  return base;
}

void FrameworkHeapDeletingDtor(FrameworkHeap* heap, uint32_t flags) {
  if (heap == nullptr) return;
  heap->~FrameworkHeap();
  if (flags & 1) HeapDelete(heap);
}

uint32_t HeapSumUsedBytes(FrameworkHeap* heap) {
  uint32_t sum = 0;
  ForEachListedBlock(heap, &FrameworkHeap::usedList, ListNext,
                     [&](const uint8_t* b) { sum += TotalBytes(b); });
  return sum;
}

uint32_t HeapSumFreeBytes(FrameworkHeap* heap) {
  uint32_t sum = 0;
  ForEachListedBlock(heap, &FrameworkHeap::freeList, NextFree,
                     [&](const uint8_t* b) { sum += TotalBytes(b); });
  return sum;
}

uint32_t HeapLargestFreeBytes(FrameworkHeap* heap) {
  uint32_t largest = 0;
  ForEachListedBlock(heap, &FrameworkHeap::freeList, NextFree,
                     [&](const uint8_t* b) { largest = std::max(largest, TotalBytes(b)); });
  return largest;
}

uint32_t HeapFreeListUnits(FrameworkHeap* heap, uint32_t* units, uint32_t max) {
  uint32_t count = 0;
  ForEachListedBlock(heap, &FrameworkHeap::freeList, NextFree, [&](const uint8_t* b) {
    if (units != nullptr && count < max) units[count] = PayloadUnits(b);
    ++count;
  });
  return count;
}

uint32_t HeapCheck(FrameworkHeap* heap) {
  FwLockGuard guard(&heap->lock);
  if (heap->regionBase == nullptr) return 1;
  uint64_t units = 0, used = 0, free = 0;
  uint32_t usedCount = 0, freeCount = 0;
  uint32_t prevTotal = 0;
  bool prevFree = false;
  uint8_t* b = heap->firstBlock;
  while (true) {
    if (!HasFlag(b, kOnlineHeapMarker) || PrevTotalUnits(b) != prevTotal) return 0;
    const bool allocated = HasFlag(b, kOnlineHeapAllocated);
    if (!allocated && prevFree) return 0;
    units += PayloadUnits(b) + 1;
    if (allocated) {
      used += TotalBytes(b);
      ++usedCount;
    } else {
      free += TotalBytes(b);
      ++freeCount;
    }
    if (units > heap->regionUnits) return 0;
    prevFree = !allocated;
    prevTotal = PayloadUnits(b) + 1;
    if (HasFlag(b, kOnlineHeapLast)) break;
    b = FollowingBlock(b);
  }
  if (units != heap->regionUnits || used != heap->usedBytes || free != heap->freeBytes) return 0;
  uint32_t listed = 0;
  uint32_t previousUnits = 0;
  for (uint8_t* f = heap->freeList; f != nullptr; f = NextFree(heap, f), ++listed) {
    // Every free block is listed once, in ascending size order.
    if (HasFlag(f, kOnlineHeapAllocated) || listed > freeCount || PayloadUnits(f) < previousUnits) return 0;
    previousUnits = PayloadUnits(f);
  }
  if (listed != freeCount || heap->freeList != FirstFree(heap)) return 0;
  uint32_t listedUsed = 0;
  for (uint8_t* u = heap->usedList; u != nullptr; u = ListNext(heap, u), ++listedUsed) {
    if (!HasFlag(u, kOnlineHeapAllocated) || listedUsed > usedCount) return 0;
  }
  return listed == freeCount && listedUsed == usedCount ? 1 : 0;
}
