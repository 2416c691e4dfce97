#include "engine/core/engine_heap.h"

#include <algorithm>
#include <cstring>
#include <new>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/core/detail/engine_heap_internals.h"
#include "engine/core/detail/thread_heap_internals.h"
#include "engine/core/dispatcher.h"
#include "engine/core/heap_object.h"
#include "engine/core/heap_take_back.h"
#include "engine/core/log.h"
#include "engine/core/log_lines.h"
#include "engine/core/thread_heap.h"
#include "runtime/xapi/xthread.h"

HeapLock HeapLocks[kMaxHeaps];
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
  explicit SectionLock(RTL_CRITICAL_SECTION* section) : section_(section) {
    RtlEnterCriticalSection(section_);
  }
  ~SectionLock() { RtlLeaveCriticalSection(section_); }
  SectionLock(const SectionLock&) = delete;
  SectionLock& operator=(const SectionLock&) = delete;

 private:
  RTL_CRITICAL_SECTION* section_;
};

// Holds a heap's lock for a scope.
class HeapLockScope {
 public:
  __attribute__((always_inline)) explicit HeapLockScope(HeapLock* lock) : lock_(lock) { lock_->Enter(); }
  __attribute__((always_inline)) ~HeapLockScope() { lock_->Leave(); }
  HeapLockScope(const HeapLockScope&) = delete;
  HeapLockScope& operator=(const HeapLockScope&) = delete;

 private:
  HeapLock* lock_;
};

inline uint32_t NextOf(const BlockHeader* header) { return header->kindAndNext & kHeapNextMask; }

struct HeapView {
  uint8_t* start;
  uint32_t total;  // units

  BlockHeader* At(uint32_t unit) const {
    return reinterpret_cast<BlockHeader*>(start + size_t(unit) * kHeapUnitBytes);
  }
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

// The heap's free blocks in address order: a contiguous copy of the free
// list (header unit and payload units of each), so that the first fit is a
// vector scan over packed payloads, a block's predecessor in the list is
// the entry before it, and the list's place for a freed block is a vector
// scan (a binary search in long tables), instead of pointer walks through
// headers spread over the heap. Scans and moves still grow with the number
// of free blocks, but over packed words, not one cache miss per block.
// The list in the headers stays the authority; the table chooses exactly
// the blocks the list walks choose. Memory for it is taken from the host
// as the count of free blocks reaches new highs, never from the heaps.
class FreeTable {
 public:
  static constexpr uint32_t kNone = 0xFFFFFFFFu;

  void Reset() {
    for (uint32_t i = 0; i < count_; ++i) {
      units_[i] = kUnitPad;
      payloads_[i] = kPad;
    }
    count_ = 0;
  }
  uint32_t size() const { return count_; }
  uint32_t Unit(uint32_t i) const { return units_[i]; }
  uint32_t Payload(uint32_t i) const { return payloads_[i]; }
  void Set(uint32_t i, uint32_t unit, uint32_t payload) {
    units_[i] = unit;
    payloads_[i] = payload;
  }
  void SetPayload(uint32_t i, uint32_t payload) { payloads_[i] = payload; }

  // The first entry whose payload is at least `units`, or size().
  uint32_t FirstFit(uint32_t units) const {
#if defined(__SSE2__)
    // Payloads stay below 2^28 and the padding reads as -1, so signed
    // compares serve and the scan may run past the last entry. A short
    // table is looked at whole, without a branch per group.
    if (count_ == 0) return 0;  // a table that never had an entry has no slots
    const __m128i limit = _mm_set1_epi32(static_cast<int>(units - 1));
    if (count_ <= kWindow) {
      uint64_t mask = WindowMask(payloads_, limit, false);
      return mask == 0 ? count_ : static_cast<uint32_t>(__builtin_ctzll(mask)) / 2;
    }
    for (uint32_t i = 0; i < count_; i += 8) {
      uint32_t mask = GroupMask(payloads_ + i, limit, false);
      if (mask != 0) return std::min(count_, i + static_cast<uint32_t>(__builtin_ctz(mask)) / 2);
    }
    return count_;
#else
    uint32_t i = 0;
    while (i < count_ && payloads_[i] < units) ++i;
    return i;
#endif
  }

  // The last entry before `end` whose payload is at least `units`, or kNone.
  uint32_t LastFit(uint32_t units, uint32_t end) const {
    for (uint32_t i = end; i-- > 0;) {
      if (payloads_[i] >= units) return i;
    }
    return kNone;
  }

  // The number of entries below unit u: u's place in the table.
  uint32_t Rank(uint32_t u) const {
    if (count_ == 0) return 0;
#if defined(__SSE2__)
    if (count_ <= kShortTable) {
      // A short table is scanned: no chain of dependent loads. The units
      // ascend and the padding is above every unit, so the entries below u
      // are a run from the start. Units stay below 2^28: signed compares serve.
      const __m128i limit = _mm_set1_epi32(static_cast<int>(u));
      if (count_ < kWindow)
        return static_cast<uint32_t>(__builtin_ctzll(~WindowMask(units_, limit, true))) / 2;
      for (uint32_t i = 0;; i += 8) {
        uint32_t mask = GroupMask(units_ + i, limit, true);
        if (mask != 0xFFFFu) return i + static_cast<uint32_t>(__builtin_ctz(~mask)) / 2;
      }
    }
#endif
    const uint32_t* base = units_;
    for (uint32_t n = count_; n > 1;) {
      uint32_t half = n / 2;
      base = base[half] < u ? base + half : base;
      n -= half;
    }
    return static_cast<uint32_t>(base - units_) + (*base < u ? 1 : 0);
  }

  void Insert(uint32_t i, uint32_t unit, uint32_t payload) {
    if (count_ + 1 + kSlack > capacity_) Grow();
    std::memmove(units_ + i + 1, units_ + i, (count_ - i) * sizeof(uint32_t));
    std::memmove(payloads_ + i + 1, payloads_ + i, (count_ - i) * sizeof(uint32_t));
    units_[i] = unit;
    payloads_[i] = payload;
    ++count_;
  }
  void Erase(uint32_t i) {
    std::memmove(units_ + i, units_ + i + 1, (count_ - i - 1) * sizeof(uint32_t));
    std::memmove(payloads_ + i, payloads_ + i + 1, (count_ - i - 1) * sizeof(uint32_t));
    --count_;
    units_[count_] = kUnitPad;
    payloads_[count_] = kPad;
  }

 private:
  // Padding past the last entry, with room for a full vector read: never a
  // fit (-1 as a signed payload), and above every unit.
  static constexpr uint32_t kPad = 0xFFFFFFFFu;
  static constexpr uint32_t kUnitPad = 0x7FFFFFFFu;
  static constexpr uint32_t kSlack = 8;
  static constexpr uint32_t kShortTable = 64;
  // Entries looked at without a branch; the table never has fewer slots.
  static constexpr uint32_t kWindow = 32;
  static constexpr uint32_t kMinSlots = 64;
  static_assert(kMinSlots >= kWindow && kMinSlots > kSlack);
  static constexpr std::align_val_t kAlign{64};

#if defined(__SSE2__)
  // Two bits per entry of the 8 values at `values`: set when the value is
  // above `limit` (or below it, for `below`).
  static uint32_t GroupMask(const uint32_t* values, __m128i limit, bool below) {
    __m128i a = _mm_load_si128(reinterpret_cast<const __m128i*>(values));
    __m128i b = _mm_load_si128(reinterpret_cast<const __m128i*>(values + 4));
    a = below ? _mm_cmplt_epi32(a, limit) : _mm_cmpgt_epi32(a, limit);
    b = below ? _mm_cmplt_epi32(b, limit) : _mm_cmpgt_epi32(b, limit);
    return static_cast<uint32_t>(_mm_movemask_epi8(_mm_packs_epi32(a, b)));
  }
  // The same for the first kWindow values, in one word.
  static uint64_t WindowMask(const uint32_t* values, __m128i limit, bool below) {
    uint64_t mask = 0;
    for (uint32_t g = 0; g < kWindow / 8; ++g)
      mask |= uint64_t(GroupMask(values + 8 * g, limit, below)) << (16 * g);
    return mask;
  }
#endif

  void Grow() {
    uint32_t capacity = std::max(kMinSlots, capacity_ * 2);
    auto* units = static_cast<uint32_t*>(::operator new[](capacity * sizeof(uint32_t), kAlign));
    auto* payloads = static_cast<uint32_t*>(::operator new[](capacity * sizeof(uint32_t), kAlign));
    if (count_ != 0) {
      std::memcpy(units, units_, count_ * sizeof(uint32_t));
      std::memcpy(payloads, payloads_, count_ * sizeof(uint32_t));
    }
    std::fill(units + count_, units + capacity, kUnitPad);
    std::fill(payloads + count_, payloads + capacity, kPad);
    ::operator delete[](units_, kAlign);
    ::operator delete[](payloads_, kAlign);
    units_ = units;
    payloads_ = payloads;
    capacity_ = capacity;
  }

  uint32_t* units_ = nullptr;
  uint32_t* payloads_ = nullptr;
  uint32_t count_ = 0;
  uint32_t capacity_ = 0;
};

// One per heap slot; kept for the whole run like the heaps themselves.
FreeTable gFreeTables[kMaxHeaps];

bool HeapIndexValid(uint32_t index) { return index < HeapCount.load(std::memory_order_acquire); }

uint8_t* RoundUp16(uintptr_t address) { return reinterpret_cast<uint8_t*>((address + 15) & ~uintptr_t(15)); }
uint8_t* RoundDown16(uintptr_t address) { return reinterpret_cast<uint8_t*>(address & ~uintptr_t(15)); }

bool IsRegionEnd(const HeapRegion& region) {
  return region.start == kHeapRegionEnd.start && region.end == kHeapRegionEnd.end &&
         region.sizeList == nullptr;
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
  HeapLockScope heapLock(&HeapLocks[index]);
  SectionLock tableLock(&HeapTableLock);
  HeapDescriptor& d = HeapDescriptors[index];
  if (d.prepared == 0) return;
  std::memset(d.name, 0, sizeof(d.name));
  FreeTable& table = gFreeTables[index];
  table.Reset();
  if (d.start == nullptr || d.end <= d.start) return;
  uint64_t units = static_cast<uint64_t>(d.end - d.start) / kHeapUnitBytes;
  if (units > kHeapNextMask) {
    // Unit indices have 28 bits; a larger heap could not be addressed.
    EngineLog().error("Heap {} of {} bytes exceeds the heap size limit; it stays empty", index,
                      d.end - d.start);
    d.end = d.start;
    return;
  }
  if ((HeapDebugFlags.load(std::memory_order_relaxed) & kHeapDebugFillFlag) != 0) {
    std::memset(d.start, static_cast<int>(HeapFillByte.load(std::memory_order_relaxed) & 0xFF),
                d.end - d.start);
  }
  HeapView heap{d.start, static_cast<uint32_t>(units)};
  BlockHeader* anchor = heap.At(0);
  // A heap of a single unit is the anchor alone, with no free block.
  *anchor = BlockHeader{units > 1 ? 1u : heap.total, 0, units > 1 ? 1u : heap.total, 0};
  if (units > 1) {
    *heap.At(1) = BlockHeader{heap.total, 0, heap.total, 0};
    table.Insert(0, 1, heap.total - 2);
  }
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
    HeapCount.store(index + 1, std::memory_order_release);
    return true;
  };
  if (top < bottom) top = bottom;
  if (sizeList != nullptr && sizeList[0] != kHeapSizeListEnd) {
    for (const uint32_t* size = sizeList; *size != kHeapSizeListEnd; ++size) {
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
  FreeTable& table = gFreeTables[h];
  uint32_t i = table.FirstFit(units);
  if (i == table.size()) return nullptr;
  uint32_t u = table.Unit(i);
  uint32_t* link = &heap.At(i == 0 ? 0 : table.Unit(i - 1))->freeLink;
  BlockHeader* block = heap.At(u);
  uint32_t x = NextOf(block);
  uint32_t payload = x - u - 1;
  if (payload == units) {
    *link = block->freeLink;
    block->freeLink = 0;
    table.Erase(i);
  } else {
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
    table.Set(i, v, x - v - 1);  // the remainder keeps the block's place
  }
  block->heapIndex = h;
  block->kindAndNext = (kind << 28) | (block->kindAndNext & kHeapNextMask);
  return reinterpret_cast<uint8_t*>(block) + kHeapUnitBytes;
}

// From the top of heap h: the highest free block that can hold the units
// (the heap's last block keeps one unit back); the caller holds the lock.
void* AllocTop(uint32_t h, uint32_t units, uint32_t kind) {
  HeapView heap = ViewOf(h);
  if (heap.total == 0 || units >= heap.total) return nullptr;
  FreeTable& table = gFreeTables[h];
  uint32_t i = table.LastFit(units, table.size());
  if (i != FreeTable::kNone && NextOf(heap.At(table.Unit(i))) == heap.total && table.Payload(i) == units) {
    i = table.LastFit(units, i);
  }
  if (i == FreeTable::kNone) return nullptr;
  uint32_t u = table.Unit(i);
  BlockHeader* block = heap.At(u);
  uint32_t x = NextOf(block);
  uint32_t usable = x - u - 1 - (x == heap.total ? 1 : 0);
  BlockHeader* taken;
  if (usable == units) {
    heap.At(i == 0 ? 0 : table.Unit(i - 1))->freeLink = block->freeLink;
    block->freeLink = 0;
    block->heapIndex = h;
    table.Erase(i);
    taken = block;
  } else {
    uint32_t v = u + (usable - units);
    taken = heap.At(v);
    *taken = BlockHeader{x, u, 0, h};
    block->kindAndNext = v;
    if (x != heap.total) heap.At(x)->previous = v;
    table.SetPayload(i, v - u - 1);
  }
  taken->kindAndNext = (kind << 28) | (taken->kindAndNext & kHeapNextMask);
  return reinterpret_cast<uint8_t*>(taken) + kHeapUnitBytes;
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
  uintptr_t q = (address + alignBytes - 1) / alignBytes * alignBytes;
  BlockHeader* old = reinterpret_cast<BlockHeader*>(address - kHeapUnitBytes);
  BlockHeader* moved = reinterpret_cast<BlockHeader*>(q - kHeapUnitBytes);
  moved->kindAndNext = old->kindAndNext;
  moved->previous = old->previous;
  moved->freeLink = old->freeLink;
  moved->heapIndex = h;
  uint32_t newUnit = heap.UnitOf(moved);
  uint32_t p = moved->previous;
  BlockHeader* before = heap.At(p);
  before->kindAndNext = (before->kindAndNext & ~kHeapNextMask) | newUnit;
  // A free block below grows by the bytes left behind.
  if (p != 0 && before->freeLink != 0) {
    FreeTable& table = gFreeTables[h];
    table.SetPayload(table.Rank(p), newUnit - p - 1);
  }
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
  if (block->freeLink != 0 || x <= u || x > heap.total || block->previous >= u) return false;
  if (NextOf(heap.At(block->previous)) != u) return false;
  return x == heap.total || heap.At(x)->previous == u;
}

}  // namespace

void HeapLock::EnterContended() {
  uint32_t expected = 0;
  for (uint32_t spin = 0; spin < kHeapSpinCount; ++spin) {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#endif
    expected = 0;
    if (state_.load(std::memory_order_relaxed) == 0 &&
        state_.compare_exchange_weak(expected, 1, std::memory_order_acquire)) {
      return;
    }
  }
  // State 2 tells the holder that someone sleeps on the word.
  while (state_.exchange(2, std::memory_order_acquire) != 0) state_.wait(2, std::memory_order_relaxed);
}

void InitHeapLocks() {
  for (auto& lock : HeapLocks) lock.Init();
  RtlInitializeCriticalSectionAndSpinCount(&HeapTableLock, kHeapSpinCount);
}

void LockAllHeaps() {
  for (auto& lock : HeapLocks) lock.Enter();
}

void UnlockAllHeaps() {
  for (auto& lock : HeapLocks) lock.Leave();
}

void CreateHeaps(const HeapRegion* regions, uint32_t limit) {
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
    e.start = RoundUp16(regions[r].start);
    e.end = RoundDown16(regions[r].end);
    if (e.end < e.start) e.end = e.start;
    e.sizeList = regions[r].sizeList;
    if (!regions[r].knownZero) ZeroRegion(e.start, e.end);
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
  RtlEnterCriticalSection(&HeapTableLock);
  for (uint32_t i = 1; i < kThreadHeapEntries; ++i) {
    ThreadHeapTable[i].currentHeap.store(HeapCount.load() - 1, std::memory_order_relaxed);
  }
  RtlLeaveCriticalSection(&HeapTableLock);
  RegisterHeapThread(GetCurrentThreadId());
  RtlLeaveCriticalSection(&HeapTableLock);
}

namespace {
std::atomic<HeapTakeBackHook> gHeapTakeBackHook{nullptr};
}  // namespace

void SetHeapTakeBackHook(HeapTakeBackHook hook) { gHeapTakeBackHook.store(hook); }

void RebuildHeaps(uint32_t first, uint32_t region, const HeapRegion* regions, uint32_t resetFirst) {
  if (HeapTakeBackHook hook = gHeapTakeBackHook.load()) hook();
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
  // What the re-carved heaps held is gone: a handler still registered there
  // is named (it is a fault of its owner's release).
  for (uint32_t h = first; h < count; ++h)
    NameHandlersInRange(gEventDispatcher, HeapDescriptors[h].start, HeapDescriptors[h].end);
  if (resetFirst != 0 && first < count) {
    InitHeap(first);
    const uint32_t* sizes = regions[region].sizeList;
    for (uint32_t k = 0; sizes != nullptr && sizes[k] != kHeapSizeListEnd && first + k + 1 < count; ++k) {
      InitHeap(first + k + 1);
    }
  }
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
  HeapLockScope lock(&HeapLocks[h]);
  if (size == 0) return nullptr;
  return AllocBottom(h, static_cast<uint32_t>((uint64_t(size) + 15) / 16), kind & 0xF);
}

void* HeapAllocUnits(uint32_t units, uint32_t kind) {
  uint32_t h = CurrentHeapOrNone();
  if (h == kNoHeapIndex) return nullptr;
  HeapLockScope lock(&HeapLocks[h]);
  return AllocUnitsIn(h, units, kind & 0xF);
}

void* HeapAllocFromTop(uint32_t units, uint32_t kind) {
  uint32_t h = CurrentHeapOrNone();
  if (h == kNoHeapIndex) return nullptr;
  HeapLockScope lock(&HeapLocks[h]);
  return AllocTop(h, units, kind & 0xF);
}

void* HeapAllocAligned(uint32_t size, uint32_t alignment, uint32_t kind) {
  uint32_t h = CurrentHeapOrNone();
  if (h == kNoHeapIndex) return nullptr;
  HeapLockScope lock(&HeapLocks[h]);
  if (size == 0) return nullptr;
  uint64_t alignUnits = (uint64_t(alignment) + 15) / 16;
  uint64_t units = (uint64_t(size) + 15) / 16 + alignUnits;
  if (units > kHeapNextMask) return nullptr;
  void* block = AllocUnitsIn(h, static_cast<uint32_t>(units), kind & 0xF);
  if (block == nullptr) return nullptr;
  return AlignIn(h, block, static_cast<uint32_t>(alignUnits));
}

void* AlignHeapBlock(void* block, uint32_t alignUnits) {
  uint32_t h = CurrentHeapOrNone();
  if (h == kNoHeapIndex || block == nullptr) return block;
  HeapLockScope lock(&HeapLocks[h]);
  if (alignUnits == 0 || reinterpret_cast<uintptr_t>(block) % (uint64_t(alignUnits) * kHeapUnitBytes) == 0) {
    return block;
  }
  // The move rewrites the headers around the block: only an allocated block
  // of the current heap whose new header stays inside it is moved.
  HeapView heap = ViewOf(h);
  const HeapDescriptor& d = HeapDescriptors[h];
  auto* header = static_cast<uint8_t*>(block) - kHeapUnitBytes;
  bool inHeap = header > d.start && header < d.end && (header - d.start) % kHeapUnitBytes == 0;
  uint32_t u = inHeap ? heap.UnitOf(header) : 0;
  uint64_t alignBytes = uint64_t(alignUnits) * kHeapUnitBytes;
  uint64_t offset = reinterpret_cast<uintptr_t>(block) % alignBytes;
  uint64_t newUnit = uint64_t(u) + (alignBytes - offset) / kHeapUnitBytes;
  if (!AllocatedBlockValid(heap, u) || newUnit >= NextOf(heap.At(u))) {
    EngineLog().warn("AlignHeapBlock: {} " LOGLINE_NOT_AN_ALLOCATED_BLOCK
                     " of heap {} with room to align; unchanged",
                     block, h);
    return block;
  }
  return AlignIn(h, block, alignUnits);
}

void* HeapAllocOn(uint32_t heapIndex, uint32_t size, uint32_t alignment, uint32_t kind) {
  ScopedThreadHeap heap(heapIndex);
  if (!heap.Selected()) return nullptr;
  return alignment == 0 ? AllocHeapBlock(size, kind) : HeapAllocAligned(size, alignment, kind);
}

void HeapFree(void* block, uint32_t) {
  if (block == nullptr) return;
  uint32_t h = LocateBlock(block);
  if (h == kNoHeapIndex) {
    EngineLog().warn(LOGLINE_HEAP_FREE_REFUSED "{} " LOGLINE_NOT_AN_ENGINE_HEAP_BLOCK "; ignored", block);
    return;
  }
  HeapLockScope lock(&HeapLocks[h]);
  HeapView heap = ViewOf(h);
  auto* header = static_cast<uint8_t*>(block) - kHeapUnitBytes;
  // The heap may have been re-carved since the look-up: the address must
  // still lie inside it, and the header must agree with its neighbours.
  const HeapDescriptor& d = HeapDescriptors[h];
  uint32_t u = (header > d.start && header < d.end) ? heap.UnitOf(header) : 0;
  if (!AllocatedBlockValid(heap, u) || (heap.At(u)->heapIndex & 0xFF) != h) {
    EngineLog().warn(LOGLINE_HEAP_FREE_REFUSED "{} " LOGLINE_NOT_AN_ALLOCATED_BLOCK " of heap {}; ignored",
                     block, h);
    return;
  }
  FreeTable& table = gFreeTables[h];
  BlockHeader* self = heap.At(u);
  uint32_t x = NextOf(self);
  uint32_t p = self->previous;
  uint32_t current;
  uint32_t i;  // current's entry
  if (p != 0 && heap.At(p)->freeLink != 0) {
    heap.At(p)->kindAndNext = self->kindAndNext;
    if (x != heap.total) heap.At(x)->previous = p;
    std::memset(self, 0, sizeof(BlockHeader));
    current = p;
    i = table.Rank(p);
  } else {
    i = table.Rank(u);
    uint32_t* link = &heap.At(i == 0 ? 0 : table.Unit(i - 1))->freeLink;
    self->freeLink = *link;
    *link = u;
    table.Insert(i, u, 0);
    current = u;
  }
  BlockHeader* cur = heap.At(current);
  uint32_t y = NextOf(cur);
  if (y != heap.total && heap.At(y)->freeLink != 0) {
    BlockHeader* after = heap.At(y);
    uint32_t z = NextOf(after);
    cur->kindAndNext = after->kindAndNext;
    cur->freeLink = after->freeLink;
    std::memset(after, 0, sizeof(BlockHeader));
    if (z != heap.total) heap.At(z)->previous = current;
    table.Erase(i + 1);  // the next free block is the next entry
  }
  table.SetPayload(i, NextOf(cur) - current - 1);
}

uint32_t HeapIndexOfBlock(const void* block) {
  if (block == nullptr) return kNoHeapIndex;
  SectionLock lock(&HeapTableLock);
  return LocateBlock(block);
}

uint32_t HeapBlockSize(const void* block) {
  if (block == nullptr) return 0;
  uint32_t h = HeapIndexOfBlock(block);
  if (h == kNoHeapIndex) return 0;
  HeapLockScope lock(&HeapLocks[h]);
  HeapView heap = ViewOf(h);
  uint32_t u = heap.UnitOf(static_cast<const uint8_t*>(block) - kHeapUnitBytes);
  if (heap.total == 0 || u == 0 || u >= heap.total) return 0;
  uint32_t x = NextOf(heap.At(u));
  if (x <= u || x > heap.total) return 0;
  return (x - u - 1) * kHeapUnitBytes;
}

uint32_t HeapBlockAllocated(const void* block) {
  if (block == nullptr) return 0;
  const uint32_t h = LocateBlock(block);
  if (h == kNoHeapIndex) return 0;
  HeapLockScope lock(&HeapLocks[h]);
  HeapView heap = ViewOf(h);
  auto* header = static_cast<const uint8_t*>(block) - kHeapUnitBytes;
  const HeapDescriptor& d = HeapDescriptors[h];
  const uint32_t u = (header > d.start && header < d.end) ? heap.UnitOf(header) : 0;
  return AllocatedBlockValid(heap, u) && (heap.At(u)->heapIndex & 0xFF) == h ? 1 : 0;
}

uint32_t HeapMemSize(const void* block) {
  if (block == nullptr) return 0xFFFFFFFFu;
  return HeapBlockSize(block);
}

uint32_t GetHeapInfo(uint32_t index, HeapInfo* out) {
  if (out == nullptr || !HeapIndexValid(index)) return 0;
  HeapLockScope lock(&HeapLocks[index]);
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
  out->freeBytes = total - used * kHeapUnitBytes;
  std::memset(out->name, 0, sizeof(out->name));
  std::strncpy(out->name, d.name, 7);
  return 1;
}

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

void SetHeapDebugFill(uint32_t flags, uint32_t fill) {
  HeapDebugFlags.store(flags, std::memory_order_relaxed);
  HeapFillByte.store(fill & 0xFF, std::memory_order_relaxed);
}

void GetHeapDebugFill(uint32_t* flags, uint32_t* fill) {
  if (flags != nullptr) *flags = HeapDebugFlags.load(std::memory_order_relaxed);
  if (fill != nullptr) *fill = HeapFillByte.load(std::memory_order_relaxed);
}

void* CopyBytes(void* dest, const void* src, size_t count) {
  if (count != 0) std::memcpy(dest, src, count);
  return dest;
}

void* CopyBytesSized(void* dest, size_t, const void* src, size_t count) {
  return CopyBytes(dest, src, count);
}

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
