/*
 * Resolves the calling thread to a heap selection, meaning a heap index and an allocation end.
 * FindEntry picks the thread's table entry, else its private entry of the current epoch, else
 * shared entry 0, and caches the pointer per thread. The getters and setters go through it, so
 * they act only on the calling thread. Registration and table resets bump gGeneration, which makes
 * every thread look itself up again.
 */
#include "engine/core/thread_heap.h"

#include <algorithm>
#include <vector>

#include "engine/core/detail/engine_heap_internals.h"
#include "engine/core/detail/thread_heap_internals.h"
#include "engine/core/engine_heap.h"
#include "engine/core/log.h"
#include "runtime/xapi/xthread.h"

ThreadHeapEntry ThreadHeapTable[kThreadHeapEntries];

namespace {

// The table is reset by heap creation (epoch); any registration changes
// which entry a thread finds (generation), so cached look-ups are redone.
std::atomic<uint32_t> gEpoch{1};
// Starts at 1 while a new thread's cache holds 0, so the first look-up always scans.
std::atomic<uint32_t> gGeneration{1};

// A thread that registers when the table is full keeps its selection here,
// so that it never shares entry 0 with the unregistered threads.
struct PrivateEntry {
  ThreadHeapEntry entry;
  // 0 never matches gEpoch, which starts at 1, so an entry that was never filled is not used.
  uint32_t epoch = 0;
  bool listed = false;
  ~PrivateEntry();
};

// Private entries, for re-carving; guarded by HeapTableLock.
std::vector<PrivateEntry*>& PrivateEntries() {
  static std::vector<PrivateEntry*> entries;
  return entries;
}

// Runs at thread exit; the list holds raw pointers into thread storage, so a listed entry must
// leave it here.
PrivateEntry::~PrivateEntry() {
  if (!listed) return;
  RtlEnterCriticalSection(&HeapTableLock);
  auto& list = PrivateEntries();
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
  RtlLeaveCriticalSection(&HeapTableLock);
}

thread_local PrivateEntry tPrivate;

struct EntryCache {
  uint32_t generation = 0;
  ThreadHeapEntry* entry = nullptr;
};
thread_local EntryCache tCache;

// The generation is read before the scan: a registration during the scan leaves an old number in
// the cache, and the next call scans again. With an id registered twice, the lower entry wins.
ThreadHeapEntry* FindEntry() {
  uint32_t generation = gGeneration.load(std::memory_order_acquire);
  if (tCache.generation == generation) return tCache.entry;
  uint64_t id = GetCurrentThreadId();
  ThreadHeapEntry* found = &ThreadHeapTable[0];
  for (uint32_t i = 1; i < kThreadHeapEntries; ++i) {
    if (ThreadHeapTable[i].threadId.load(std::memory_order_relaxed) == id) {
      found = &ThreadHeapTable[i];
      break;
    }
  }
  if (found == &ThreadHeapTable[0] && tPrivate.epoch == gEpoch.load(std::memory_order_relaxed)) {
    found = &tPrivate.entry;
  }
  tCache = EntryCache{generation, found};
  return found;
}

// SetThreadHeap with an answer: true when the heap was selected.
bool SelectThreadHeap(uint32_t heapIndex) {
  if (heapIndex >= HeapCount.load(std::memory_order_acquire)) {
    EngineLog().warn("SetThreadHeap: heap {} does not exist ({} heaps); selection kept", heapIndex,
                     HeapCount.load());
    return false;
  }
  HeapLocks[heapIndex].Enter();
  FindEntry()->currentHeap.store(heapIndex, std::memory_order_relaxed);
  HeapLocks[heapIndex].Leave();
  return true;
}

}  // namespace

void InitThreadHeapTable() {
  for (auto& entry : ThreadHeapTable) {
    entry.threadId.store(0, std::memory_order_relaxed);
    entry.currentHeap.store(0, std::memory_order_relaxed);
    entry.allocFromTop.store(0, std::memory_order_relaxed);
    entry.flags.store(1, std::memory_order_relaxed);
  }
  // The new epoch retires all private entries, so their threads fall back to entry 0 until they
  // register again. The generation comes last, with release, so a thread that sees it also sees
  // the cleared table.
  gEpoch.fetch_add(1, std::memory_order_relaxed);
  gGeneration.fetch_add(1, std::memory_order_release);
}

// A table entry gets only its id here; its heap is whatever InitThreadHeapTable or
// SetRegisteredThreadHeaps last stored.
uint32_t RegisterHeapThread(uint64_t threadId) {
  RtlEnterCriticalSection(&HeapTableLock);
  uint32_t result = 0;
  for (uint32_t i = 1; i < kThreadHeapEntries; ++i) {
    if (ThreadHeapTable[i].threadId.load(std::memory_order_relaxed) == 0) {
      ThreadHeapTable[i].threadId.store(threadId, std::memory_order_relaxed);
      result = 1;
      break;
    }
  }
  // tPrivate belongs to the calling thread, so another thread's id cannot be served from it.
  if (result == 0 && threadId == GetCurrentThreadId()) {
    // Full table: the thread gets a selection of its own, starting like a
    // fresh table entry (the last heap, from the bottom).
    tPrivate.entry.threadId.store(threadId, std::memory_order_relaxed);
    tPrivate.entry.currentHeap.store(HeapCount.load() - 1, std::memory_order_relaxed);
    tPrivate.entry.allocFromTop.store(0, std::memory_order_relaxed);
    tPrivate.entry.flags.store(1, std::memory_order_relaxed);
    tPrivate.epoch = gEpoch.load(std::memory_order_relaxed);
    // After a reset the same entry is filled again but is still listed, so it is not added twice.
    if (!tPrivate.listed) {
      PrivateEntries().push_back(&tPrivate);
      tPrivate.listed = true;
    }
    EngineLog().info("Thread heap table full; thread {} keeps its heap selection privately", threadId);
    result = 1;
  } else if (result == 0) {
    EngineLog().warn("Thread heap table full; thread {} is not registered", threadId);
  }
  gGeneration.fetch_add(1, std::memory_order_release);
  RtlLeaveCriticalSection(&HeapTableLock);
  return result;
}

uint32_t GetThreadHeap() { return FindEntry()->currentHeap.load(std::memory_order_relaxed); }

void SetThreadHeap(uint32_t heapIndex) { SelectThreadHeap(heapIndex); }

// Both previous values are read before the selection, as members initialise in declaration order.
ScopedThreadHeap::ScopedThreadHeap(uint32_t heapIndex)
    : previousHeap_(GetThreadHeap()),
      previousFromTop_(GetThreadAllocFromTop()),
      selected_(SelectThreadHeap(heapIndex)) {}

// The heap index is checked again here: if a rebuild removed that heap, the current selection
// stays.
ScopedThreadHeap::~ScopedThreadHeap() {
  SetHeapAllocMode(previousFromTop_);
  SetThreadHeap(previousHeap_);
}

uint32_t GetThreadAllocFromTop() { return FindEntry()->allocFromTop.load(std::memory_order_relaxed); }

uint32_t SetHeapAllocMode(uint32_t value) {
  FindEntry()->allocFromTop.store(value, std::memory_order_relaxed);
  return 1;
}

uint32_t SetAllocFromTop() { return SetHeapAllocMode(1); }
uint32_t ClearAllocFromTop() { return SetHeapAllocMode(0); }

// Any nonzero value answers 0, including mode 2, which the tests show allocating from the bottom.
uint32_t HeapAllocMode() { return GetThreadAllocFromTop() == 0 ? 1 : 0; }

uint32_t LastHeapIndex() { return HeapCount.load(std::memory_order_acquire) - 1; }

// Takes no lock itself, so the caller must hold HeapTableLock for the private list. Unclaimed
// entries are set too, which gives later registrants their starting heap; entry 0 is left alone.
void SetRegisteredThreadHeaps(uint32_t heapIndex) {
  for (uint32_t i = 1; i < kThreadHeapEntries; ++i) {
    if ((ThreadHeapTable[i].flags.load(std::memory_order_relaxed) & kThreadHeapKeepOnRebuild) == 0) {
      ThreadHeapTable[i].currentHeap.store(heapIndex, std::memory_order_relaxed);
    }
  }
  uint32_t epoch = gEpoch.load(std::memory_order_relaxed);
  for (PrivateEntry* p : PrivateEntries()) {
    if (p->epoch == epoch &&
        (p->entry.flags.load(std::memory_order_relaxed) & kThreadHeapKeepOnRebuild) == 0) {
      p->entry.currentHeap.store(heapIndex, std::memory_order_relaxed);
    }
  }
}
