/*
 * Manages several heaps carved out of fixed memory regions, each a chain of blocks with a one-unit
 * header before the payload. Positions are unit indices from the heap's start: unit 0 is an anchor
 * that begins the free list, and the heap's total is the end mark of both the chain and that list.
 * A free link of 0 means allocated. CreateHeaps must run first, since it sets up the locks.
 * Allocation uses the calling thread's current heap, while HeapFree finds the heap from the
 * address.
 */
#include "engine/engine_heap.h"

#include <algorithm>
#include <cstring>

#include "engine/log.h"
#include "engine/thread_heap.h"
#include "runtime/xapi/xthread.h"

RTL_CRITICAL_SECTION HeapLocks[kMaxHeaps];
RTL_CRITICAL_SECTION HeapTableLock;
HeapDescriptor HeapDescriptors[kMaxHeaps];
std::atomic<uint32_t> HeapCount{0};
uint32_t HeapLimit = 0;
HeapRegionList HeapRegionTable;
std::atomic<uint32_t> HeapDebugFlags{0};
std::atomic<uint32_t> HeapFillByte{0};

namespace {

// Holds a critical section for a scope.
class SectionLock {
 public:
  explicit SectionLock(RTL_CRITICAL_SECTION* section) : section_(section) { RtlEnterCriticalSection(section_); }
  ~SectionLock() { RtlLeaveCriticalSection(section_); }
  SectionLock(const SectionLock&) = delete;
  SectionLock& operator=(const SectionLock&) = delete;

 private:
  RTL_CRITICAL_SECTION* section_;
};

inline uint32_t NextOf(const BlockHeader* header) { return header->kindAndNext & kHeapNextMask; }

// Turns unit indices into header addresses and back. The total is an end mark rather than a block,
// which is why neighbour updates test for it before calling At.
struct HeapView {
  uint8_t* start;
  uint32_t total;  // units

  BlockHeader* At(uint32_t unit) const { return reinterpret_cast<BlockHeader*>(start + size_t(unit) * kHeapUnitBytes); }
  uint32_t UnitOf(const void* header) const {
    return static_cast<uint32_t>((static_cast<const uint8_t*>(header) - start) / kHeapUnitBytes);
  }
};

// The heap's blocks, or total 0 for a heap without blocks (empty, or never
// prepared), which every allocation then refuses.
HeapView ViewOf(uint32_t index) {
  const HeapDescriptor& d = HeapDescriptors[index];
  if (d.prepared == 0 || d.start == nullptr || d.end <= d.start) return {d.start, 0};
  return {d.start, static_cast<uint32_t>((d.end - d.start) / kHeapUnitBytes)};
}

bool HeapIndexValid(uint32_t index) { return index < HeapCount.load(std::memory_order_acquire); }

uint8_t* RoundUp16(uintptr_t address) { return reinterpret_cast<uint8_t*>((address + 15) & ~uintptr_t(15)); }
uint8_t* RoundDown16(uintptr_t address) { return reinterpret_cast<uint8_t*>(address & ~uintptr_t(15)); }

bool IsRegionEnd(const HeapRegion& region) {
  return region.start == kHeapRegionEnd.start && region.end == kHeapRegionEnd.end && region.sizeList == nullptr;
}

// Zeroes a stretch, leaving pages that already read as zero untouched, so a
// large region costs memory only where it is used.
void ZeroRegion(uint8_t* start, uint8_t* end) {
  constexpr size_t kChunk = 4096;
  static const uint8_t kZeros[kChunk] = {};
  while (start < end) {
    size_t n = std::min(kChunk, static_cast<size_t>(end - start));
    if (std::memcmp(start, kZeros, n) != 0) std::memset(start, 0, n);
    start += n;
  }
}

// (Re)initialisation of heap i: the anchor and one free block over the rest.
void InitHeap(uint32_t index) {
  SectionLock heapLock(&HeapLocks[index]);
  SectionLock tableLock(&HeapTableLock);
  HeapDescriptor& d = HeapDescriptors[index];
  if (d.prepared == 0) return;
  std::memset(d.name, 0, sizeof(d.name));
  if (d.start == nullptr || d.end <= d.start) return;
  uint64_t units = static_cast<uint64_t>(d.end - d.start) / kHeapUnitBytes;
  if (units > kHeapNextMask) {
    // Unit indices have 28 bits; a larger heap could not be addressed.
    EngineLog().error("Heap {} of {} bytes exceeds the heap size limit; it stays empty", index, d.end - d.start);
    d.end = d.start;
    return;
  }
  if ((HeapDebugFlags.load(std::memory_order_relaxed) & kHeapDebugFillFlag) != 0) {
    std::memset(d.start, static_cast<int>(HeapFillByte.load(std::memory_order_relaxed) & 0xFF), d.end - d.start);
  }
  HeapView heap{d.start, static_cast<uint32_t>(units)};
  // With 100 units the anchor gets next 1 and free link 1, and the free block at unit 1 gets next
  // 100 and free link 100, which leaves 98 payload units.
  BlockHeader* anchor = heap.At(0);
  // A heap of a single unit is the anchor alone, with no free block.
  *anchor = BlockHeader{units > 1 ? 1u : heap.total, 0, units > 1 ? 1u : heap.total, 0};
  if (units > 1) *heap.At(1) = BlockHeader{heap.total, 0, heap.total, 0};
}

// Carves heaps from `top` downwards: one per size-list entry, then the
// remainder down to `bottom`. The caller holds HeapTableLock.
void CarveRegion(uint8_t* top, uint8_t* bottom, const uint32_t* sizeList) {
  auto addHeap = [](uint8_t* start, uint8_t* end) -> bool {
    uint32_t index = HeapCount.load(std::memory_order_relaxed);
    if (index >= kMaxHeaps) {
      EngineLog().error("Heap layout asks for more than {} heaps; the rest is not carved", kMaxHeaps);
      return false;
    }
    HeapDescriptors[index].start = start;
    HeapDescriptors[index].end = end;
    InitHeap(index);
    // The count is raised last. The release pairs with the acquire in HeapIndexValid, so a thread
    // that accepts the new index also sees the descriptor and headers behind it.
    HeapCount.store(index + 1, std::memory_order_release);
    return true;
  };
  if (top < bottom) top = bottom;
  if (sizeList != nullptr && sizeList[0] != kHeapSizeListEnd) {
    for (const uint32_t* size = sizeList; *size != kHeapSizeListEnd; ++size) {
      // Sizes are in KB, and the widening keeps a large entry from wrapping. A 1024 KB region with
      // the list 256, 128 gives heaps of 256, 128 and 640 KB from the top down. Multiples of 1024
      // also keep the starts on 16-byte boundaries.
      uint64_t bytes = uint64_t(*size) * 1024;
      uint8_t* start = top - std::min<uint64_t>(bytes, static_cast<uint64_t>(top - bottom));
      if (bytes > static_cast<uint64_t>(top - bottom)) {
        // A size list that does not fit its region would reach below it.
        EngineLog().error("Heap of {} KB does not fit the {} bytes left in its region; it is made smaller",
                          *size, top - bottom);
      }
      if (!addHeap(start, top)) return;
      top = start;
    }
  }
  // The remainder gets an index even when the list has used up the region. Such a heap is empty
  // and refuses allocations, but the heaps after it keep their expected numbers.
  addHeap(bottom, top);
}

uint32_t CurrentHeapOrNone() {
  uint32_t heap = GetThreadHeap();
  return HeapIndexValid(heap) ? heap : kNoHeapIndex;
}

// Bottom first fit in heap h; the caller holds the heap's lock.
void* AllocBottom(uint32_t h, uint32_t units, uint32_t kind) {
  HeapView heap = ViewOf(h);
  if (heap.total == 0 || units >= heap.total) return nullptr;
  // The link points at the word that leads to the current free block, in the anchor or in an
  // earlier free block, so unlinking or replacing that block takes one store.
  uint32_t* link = &heap.At(0)->freeLink;
  uint32_t u = *link;
  while (u != heap.total) {
    BlockHeader* block = heap.At(u);
    uint32_t x = NextOf(block);
    uint32_t payload = x - u - 1;
    if (payload >= units) {
      if (payload == units) {
        *link = block->freeLink;
        block->freeLink = 0;
      } else {
        // The block is split, and the rest needs a header of its own. Ten units from a free block
        // at 1 that ends at 100 make v 12, and the rest keeps 87 payload units. A rest without any
        // payload is possible; it stays on the free list until a neighbour's release merges it.
        uint32_t v = u + units + 1;
        BlockHeader* rest = heap.At(v);
        rest->kindAndNext = block->kindAndNext;
        rest->freeLink = block->freeLink;
        rest->previous = u;
        rest->heapIndex = block->heapIndex;
        block->kindAndNext = v;
        block->freeLink = 0;
        *link = v;
        if (x != heap.total) heap.At(x)->previous = v;
      }
      block->heapIndex = h;
      block->kindAndNext = (kind << 28) | (block->kindAndNext & kHeapNextMask);
      return reinterpret_cast<uint8_t*>(block) + kHeapUnitBytes;
    }
    link = &block->freeLink;
    u = *link;
  }
  return nullptr;
}

// From the top of heap h; the caller holds the heap's lock.
void* AllocTop(uint32_t h, uint32_t units, uint32_t kind) {
  HeapView heap = ViewOf(h);
  if (heap.total == 0) return nullptr;
  uint32_t u = heap.At(0)->freeLink;
  if (u == heap.total) return nullptr;
  while (heap.At(u)->freeLink != heap.total) u = heap.At(u)->freeLink;
  for (;;) {
    BlockHeader* block = heap.At(u);
    uint32_t x = NextOf(block);
    // One unit is held back in the block that reaches the heap's end. For a free block from 1 to
    // 100 usable is 97, and a request for ten units puts the new header at 88 with 11 payload
    // units. The signed type lets an empty last block come out as -1 instead of wrapping.
    int64_t usable = int64_t(x) - u - 1 - (x == heap.total ? 1 : 0);
    if (usable >= 0 && usable >= int64_t(units) && block->freeLink != 0) {
      BlockHeader* taken;
      if (usable == int64_t(units)) {
        // The block below may be allocated, so the walk goes down until a block's free link names
        // u. It can end at the anchor, which links the first free block.
        uint32_t p = block->previous;
        while (heap.At(p)->freeLink != u && p != 0) p = heap.At(p)->previous;
        heap.At(p)->freeLink = block->freeLink;
        block->freeLink = 0;
        block->heapIndex = h;
        taken = block;
      } else {
        uint32_t v = u + static_cast<uint32_t>(usable - units);
        taken = heap.At(v);
        *taken = BlockHeader{x, u, 0, h};
        block->kindAndNext = v;
        // The block above must learn its new lower neighbour, or freeing either of the two would
        // fail the check in AllocatedBlockValid.
        if (x != heap.total) heap.At(x)->previous = v;
      }
      taken->kindAndNext = (kind << 28) | (taken->kindAndNext & kHeapNextMask);
      return reinterpret_cast<uint8_t*>(taken) + kHeapUnitBytes;
    }
    if (block->previous == 0) return nullptr;
    u = block->previous;
  }
}

void* AllocUnitsIn(uint32_t h, uint32_t units, uint32_t kind) {
  if (GetThreadAllocFromTop() == 1) return AllocTop(h, units, kind);
  return AllocBottom(h, units, kind);
}

void* AlignIn(uint32_t h, void* block, uint32_t alignUnits) {
  uint64_t alignBytes = uint64_t(alignUnits) * kHeapUnitBytes;
  auto address = reinterpret_cast<uintptr_t>(block);
  if (alignUnits == 0 || address % alignBytes == 0) return block;
  HeapView heap = ViewOf(h);
  // The payload is rounded up, not the header. With 64-byte alignment a payload at 0x1010 moves to
  // 0x1040, its header goes to 0x1030, and the three skipped units fall to the block below, which
  // keeps the chain unbroken.
  uintptr_t q = (address + alignBytes - 1) / alignBytes * alignBytes;
  BlockHeader* old = reinterpret_cast<BlockHeader*>(address - kHeapUnitBytes);
  BlockHeader* moved = reinterpret_cast<BlockHeader*>(q - kHeapUnitBytes);
  moved->kindAndNext = old->kindAndNext;
  moved->previous = old->previous;
  moved->freeLink = old->freeLink;
  moved->heapIndex = h;
  uint32_t newUnit = heap.UnitOf(moved);
  BlockHeader* before = heap.At(moved->previous);
  before->kindAndNext = (before->kindAndNext & ~kHeapNextMask) | newUnit;
  uint32_t x = NextOf(moved);
  if (x != heap.total) heap.At(x)->previous = newUnit;
  return reinterpret_cast<void*>(q);
}

// The heap a payload address belongs to, judged by the address alone (the
// header is read only once the address is known to lie in a heap region);
// kNoHeapIndex for anything else.
uint32_t LocateBlock(const void* block) {
  auto* header = static_cast<const uint8_t*>(block) - kHeapUnitBytes;
  bool inRegion = false;
  for (uint32_t r = 0; r < HeapRegionTable.count && !inRegion; ++r) {
    const HeapRegionEntry& e = HeapRegionTable.entries[r];
    inRegion = header >= e.start && header + kHeapUnitBytes <= e.end;
  }
  if (!inRegion) return kNoHeapIndex;
  uint32_t index = reinterpret_cast<const BlockHeader*>(header)->heapIndex & 0xFF;
  if (!HeapIndexValid(index)) return kNoHeapIndex;
  const HeapDescriptor& d = HeapDescriptors[index];
  if (header < d.start + kHeapUnitBytes || header + kHeapUnitBytes > d.end) return kNoHeapIndex;
  if ((header - d.start) % kHeapUnitBytes != 0) return kNoHeapIndex;
  return index;
}

// Under the heap's lock: is this an allocated block whose links agree with
// its neighbours? Catches double frees and stale or foreign addresses.
bool AllocatedBlockValid(const HeapView& heap, uint32_t u) {
  if (heap.total == 0 || u == 0 || u >= heap.total) return false;
  const BlockHeader* block = heap.At(u);
  uint32_t x = NextOf(block);
  // These range checks come before the neighbours are read, since a damaged link would otherwise
  // lead At outside the heap.
  if (block->freeLink != 0 || x <= u || x > heap.total || block->previous >= u) return false;
  if (NextOf(heap.At(block->previous)) != u) return false;
  return x == heap.total || heap.At(x)->previous == u;
}

}  // namespace

void InitHeapLocks() {
  for (auto& lock : HeapLocks) RtlInitializeCriticalSectionAndSpinCount(&lock, kHeapSpinCount);
  RtlInitializeCriticalSectionAndSpinCount(&HeapTableLock, kHeapSpinCount);
}

// Takes the locks in ascending index order. RebuildHeaps and SetHeapName add HeapTableLock only
// afterwards, and a new caller has to keep to that order.
void LockAllHeaps() {
  for (auto& lock : HeapLocks) RtlEnterCriticalSection(&lock);
}

void UnlockAllHeaps() {
  for (auto& lock : HeapLocks) RtlLeaveCriticalSection(&lock);
}

void CreateHeaps(const HeapRegion* regions, uint32_t limit) {
  // The locks must exist before anything below enters them. They are set up afresh here, so no
  // other thread may be using the heaps during this call.
  InitHeapLocks();
  RtlEnterCriticalSection(&HeapTableLock);
  uint32_t count = 0;
  while (regions != nullptr && !IsRegionEnd(regions[count])) {
    if (count == kMaxHeapRegions) {
      EngineLog().error("Heap layout has more than {} regions; the rest are ignored", kMaxHeapRegions);
      break;
    }
    ++count;
  }
  HeapRegionTable = HeapRegionList{};
  HeapRegionTable.count = count;
  for (uint32_t r = 0; r < count; ++r) {
    HeapRegionEntry& e = HeapRegionTable.entries[r];
    // Bounds are rounded inwards so that the units stay inside the region: 0x1004 to 0x2FFC
    // becomes 0x1010 to 0x2FF0. A region that vanishes this way is made empty below.
    e.start = RoundUp16(regions[r].start);
    e.end = RoundDown16(regions[r].end);
    if (e.end < e.start) e.end = e.start;
    e.sizeList = regions[r].sizeList;
    ZeroRegion(e.start, e.end);
  }
  if (limit > kMaxHeaps) {
    EngineLog().error("Heap limit {} is above {}; {} are prepared", limit, kMaxHeaps, kMaxHeaps);
    limit = kMaxHeaps;
  }
  HeapLimit = limit;
  for (uint32_t i = 0; i < limit; ++i) {
    HeapDescriptors[i] = HeapDescriptor{};
    HeapDescriptors[i].prepared = 1;
  }
  HeapCount.store(0, std::memory_order_release);
  for (uint32_t r = 0; r < count; ++r) {
    HeapRegionEntry& e = HeapRegionTable.entries[r];
    CarveRegion(e.end, e.start, e.sizeList);
    e.sizeList = nullptr;
  }
  InitThreadHeapTable();
  // This thread already holds the lock. The owner of a critical section may enter it again, but
  // each entry needs its own leave.
  RtlEnterCriticalSection(&HeapTableLock);
  for (uint32_t i = 1; i < kThreadHeapEntries; ++i) {
    ThreadHeapTable[i].currentHeap.store(HeapCount.load() - 1, std::memory_order_relaxed);
  }
  RtlLeaveCriticalSection(&HeapTableLock);
  RegisterHeapThread(GetCurrentThreadId());
  RtlLeaveCriticalSection(&HeapTableLock);
}

// Carves the layout again from heap first downwards in the given region, then through the regions
// after it. Heaps numbered below first keep their blocks, while pointers into a re-carved heap are
// dead afterwards. Passing the present heap count as first is accepted; the carving then starts at
// the region's top.
void RebuildHeaps(uint32_t first, uint32_t region, const HeapRegion* regions, uint32_t resetFirst) {
  LockAllHeaps();
  RtlEnterCriticalSection(&HeapTableLock);
  const uint32_t count = HeapCount.load(std::memory_order_relaxed);
  if (first > count || first >= kMaxHeaps || region >= HeapRegionTable.count || regions == nullptr) {
    // Outside the present layout there is nothing to re-carve from.
    EngineLog().error("RebuildHeaps from heap {} in region {} refused ({} heaps, {} regions)", first, region,
                      count, HeapRegionTable.count);
    RtlLeaveCriticalSection(&HeapTableLock);
    UnlockAllHeaps();
    return;
  }
  if (resetFirst != 0 && first < count) {
    InitHeap(first);
    const uint32_t* sizes = regions[region].sizeList;
    for (uint32_t k = 0; sizes != nullptr && sizes[k] != kHeapSizeListEnd && first + k + 1 < count; ++k) {
      InitHeap(first + k + 1);
    }
  }
  // This is read before carving starts, because CarveRegion writes new bounds into the same
  // descriptor.
  const uint8_t* firstEnd = first < count ? HeapDescriptors[first].end : nullptr;
  HeapCount.store(first, std::memory_order_release);
  bool carved = false;
  for (uint32_t r = region; r < HeapRegionTable.count; ++r) {
    if (IsRegionEnd(regions[r])) {
      HeapCount.store(count, std::memory_order_release);
      break;
    }
    const HeapRegionEntry& e = HeapRegionTable.entries[r];
    uint8_t* top = (!carved && firstEnd != nullptr) ? const_cast<uint8_t*>(firstEnd) : e.end;
    if (top > e.end || top < e.start) top = e.end;
    CarveRegion(top, e.start, regions[r].sizeList);
    carved = true;
  }
  RtlEnterCriticalSection(&HeapTableLock);
  SetRegisteredThreadHeaps(HeapCount.load() - 1);
  RtlLeaveCriticalSection(&HeapTableLock);
  RtlLeaveCriticalSection(&HeapTableLock);
  UnlockAllHeaps();
}

void* HeapAlloc(uint32_t size, uint32_t kind) {
  uint32_t h = CurrentHeapOrNone();
  if (h == kNoHeapIndex) return nullptr;
  SectionLock lock(&HeapLocks[h]);
  if (size == 0) return nullptr;
  // A size of 100 bytes becomes 7 units of 16. The sum is widened so that a size near the 32-bit
  // limit can't wrap to a tiny request. This path searches from the bottom whatever the thread's
  // from-top setting is.
  return AllocBottom(h, static_cast<uint32_t>((uint64_t(size) + 15) / 16), kind & 0xF);
}

void* HeapAllocUnits(uint32_t units, uint32_t kind) {
  uint32_t h = CurrentHeapOrNone();
  if (h == kNoHeapIndex) return nullptr;
  SectionLock lock(&HeapLocks[h]);
  return AllocUnitsIn(h, units, kind & 0xF);
}

void* HeapAllocFromTop(uint32_t units, uint32_t kind) {
  uint32_t h = CurrentHeapOrNone();
  if (h == kNoHeapIndex) return nullptr;
  SectionLock lock(&HeapLocks[h]);
  return AllocTop(h, units, kind & 0xF);
}

void* HeapAllocAligned(uint32_t size, uint32_t alignment, uint32_t kind) {
  uint32_t h = CurrentHeapOrNone();
  if (h == kNoHeapIndex) return nullptr;
  SectionLock lock(&HeapLocks[h]);
  if (size == 0) return nullptr;
  uint64_t alignUnits = (uint64_t(alignment) + 15) / 16;
  // The extra units leave room to move the payload up: 100 bytes at 64-byte alignment ask for 7 +
  // 4 = 11 units. A sum that needs more than 28 bits is refused before it is narrowed.
  uint64_t units = (uint64_t(size) + 15) / 16 + alignUnits;
  if (units > kHeapNextMask) return nullptr;
  void* block = AllocUnitsIn(h, static_cast<uint32_t>(units), kind & 0xF);
  if (block == nullptr) return nullptr;
  return AlignIn(h, block, static_cast<uint32_t>(alignUnits));
}

// The block has to come from the calling thread's current heap, whose start is used to compute
// units. It also needs spare payload, since moving the start up shortens it.
void* AlignHeapBlock(void* block, uint32_t alignUnits) {
  uint32_t h = CurrentHeapOrNone();
  if (h == kNoHeapIndex || block == nullptr) return block;
  SectionLock lock(&HeapLocks[h]);
  return AlignIn(h, block, alignUnits);
}

void HeapFree(void* block, uint32_t) {
  if (block == nullptr) return;
  uint32_t h = LocateBlock(block);
  if (h == kNoHeapIndex) {
    EngineLog().warn("HeapFree: {} is not a block of the engine heaps; ignored", block);
    return;
  }
  SectionLock lock(&HeapLocks[h]);
  HeapView heap = ViewOf(h);
  auto* header = static_cast<uint8_t*>(block) - kHeapUnitBytes;
  // The heap may have been re-carved since the look-up: the address must
  // still lie inside it, and the header must agree with its neighbours.
  const HeapDescriptor& d = HeapDescriptors[h];
  uint32_t u = (header > d.start && header < d.end) ? heap.UnitOf(header) : 0;
  if (!AllocatedBlockValid(heap, u) || (heap.At(u)->heapIndex & 0xFF) != h) {
    EngineLog().warn("HeapFree: {} is not an allocated block of heap {}; ignored", block, h);
    return;
  }
  BlockHeader* self = heap.At(u);
  uint32_t x = NextOf(self);
  uint32_t p = self->previous;
  uint32_t current;
  // Merging into a free block below needs no list change, as that block is already linked. The
  // anchor is excluded: its free link is non-zero too, but it must stay a block of its own.
  if (p != 0 && heap.At(p)->freeLink != 0) {
    heap.At(p)->kindAndNext = self->kindAndNext;
    if (x != heap.total) heap.At(x)->previous = p;
    // A cleared header has next 0, so a second free of this address fails AllocatedBlockValid.
    std::memset(self, 0, sizeof(BlockHeader));
    current = p;
  } else {
    // The link to change belongs to the nearest free block below (or the
    // anchor). It is usually a few blocks down: look there first, and walk
    // the address-ordered list from the anchor only when it is not.
    uint32_t* link = nullptr;
    uint32_t below = p;
    for (int step = 0; step < 8; ++step) {
      if (below == 0 || heap.At(below)->freeLink != 0) {
        link = &heap.At(below)->freeLink;
        break;
      }
      below = heap.At(below)->previous;
    }
    if (link == nullptr) {
      link = &heap.At(0)->freeLink;
      while (*link <= u) link = &heap.At(*link)->freeLink;
    }
    // Taking over the old link keeps the list in address order and also marks the block free,
    // since the value is a higher unit or the total and never 0.
    self->freeLink = *link;
    *link = u;
    current = u;
  }
  BlockHeader* cur = heap.At(current);
  uint32_t y = NextOf(cur);
  // A free block above is absorbed as well, so the freed space forms one run. With free blocks at
  // 1 and 9 and an allocated one at 5, freeing 5 leaves a single free block from 1 to where the
  // one at 9 ended.
  if (y != heap.total && heap.At(y)->freeLink != 0) {
    BlockHeader* after = heap.At(y);
    uint32_t z = NextOf(after);
    cur->kindAndNext = after->kindAndNext;
    cur->freeLink = after->freeLink;
    std::memset(after, 0, sizeof(BlockHeader));
    if (z != heap.total) heap.At(z)->previous = current;
  }
}

uint32_t HeapIndexOfBlock(const void* block) {
  if (block == nullptr) return kNoHeapIndex;
  SectionLock lock(&HeapTableLock);
  return LocateBlock(block);
}

// Measures the payload up to the next header, so a 100-byte HeapAlloc reads back as 112. The
// answer can grow when AlignIn moves the block above and leaves its gap to this one.
uint32_t HeapBlockSize(const void* block) {
  if (block == nullptr) return 0;
  uint32_t h = HeapIndexOfBlock(block);
  if (h == kNoHeapIndex) return 0;
  SectionLock lock(&HeapLocks[h]);
  HeapView heap = ViewOf(h);
  uint32_t u = heap.UnitOf(static_cast<const uint8_t*>(block) - kHeapUnitBytes);
  if (heap.total == 0 || u == 0 || u >= heap.total) return 0;
  uint32_t x = NextOf(heap.At(u));
  if (x <= u || x > heap.total) return 0;
  return (x - u - 1) * kHeapUnitBytes;
}

uint32_t HeapMemSize(const void* block) {
  if (block == nullptr) return 0xFFFFFFFFu;
  return HeapBlockSize(block);
}

uint32_t GetHeapInfo(uint32_t index, HeapInfo* out) {
  if (out == nullptr || !HeapIndexValid(index)) return 0;
  SectionLock lock(&HeapLocks[index]);
  const HeapDescriptor& d = HeapDescriptors[index];
  HeapView heap = ViewOf(index);
  uint32_t used = 0;
  uint32_t largest = 0;
  for (uint32_t u = 0; u < heap.total;) {
    const BlockHeader* block = heap.At(u);
    uint32_t x = NextOf(block);
    if (x <= u || x > heap.total) break;  // never walk past a damaged chain
    uint32_t payload = x - u - 1;
    if (block->freeLink == 0) {
      used += payload;
    } else {
      largest = std::max(largest, payload);
    }
    u = x;
  }
  uint32_t total = (d.start != nullptr && d.end > d.start) ? static_cast<uint32_t>(d.end - d.start) : 0;
  out->totalBytes = total;
  out->largestFreeBytes = largest * kHeapUnitBytes;
  // Headers count as free here, since only allocated payload is subtracted. A 100-unit heap with
  // one 10-unit block reports 90 units free, but a largest free block of 87.
  out->freeBytes = total - used * kHeapUnitBytes;
  std::memset(out->name, 0, sizeof(out->name));
  std::strncpy(out->name, d.name, 7);
  return 1;
}

// At most seven characters are kept, so particles becomes particl. InitHeap clears the name, so it
// has to be set again after a heap is reset or re-carved.
uint32_t SetHeapName(uint32_t index, const char* name) {
  if (name == nullptr || !HeapIndexValid(index)) return 0;
  LockAllHeaps();
  RtlEnterCriticalSection(&HeapTableLock);
  HeapDescriptor& d = HeapDescriptors[index];
  std::memset(d.name, 0, sizeof(d.name));
  for (size_t i = 0; i < 7 && name[i] != '\0'; ++i) d.name[i] = name[i];
  RtlLeaveCriticalSection(&HeapTableLock);
  UnlockAllHeaps();
  return 1;
}

// InitHeap is where both values are read, so a change shows only in heaps created or reset
// afterwards.
void SetHeapDebugFill(uint32_t flags, uint32_t fill) {
  HeapDebugFlags.store(flags, std::memory_order_relaxed);
  HeapFillByte.store(fill & 0xFF, std::memory_order_relaxed);
}

void* CopyBytes(void* dest, const void* src, size_t count) {
  if (count != 0) std::memcpy(dest, src, count);
  return dest;
}

void* CopyBytesSized(void* dest, size_t, const void* src, size_t count) { return CopyBytes(dest, src, count); }

// Bytes compare as unsigned: 0x80 against 0x7F gives 1. A count of 0 gives 0 without reading
// either pointer.
int CompareBytes(const void* a, const void* b, size_t count) {
  auto* pa = static_cast<const uint8_t*>(a);
  auto* pb = static_cast<const uint8_t*>(b);
  for (size_t i = 0; i < count; ++i) {
    if (pa[i] != pb[i]) return int(pa[i]) - int(pb[i]);
  }
  return 0;
}

void* FillBytes(void* dest, uint32_t value, size_t count) {
  if (count != 0) std::memset(dest, static_cast<int>(value & 0xFF), count);
  return dest;
}
