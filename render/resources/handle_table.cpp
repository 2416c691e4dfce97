/*
 * Maps 32-bit handles to object pointers, so that a handle whose object was freed resolves to
 * null. A live handle has its entry index in the low 16 bits and an odd serial in the high 16; a
 * free entry uses the same word as the index of the next free one. Allocating, freeing and tearing
 * down take the array's lock and move its change count, while LookupHandle first tries without the
 * lock and checks that count. The global tables must be installed before handles can be made or
 * resolved through them.
 */
#include "render/resources/handle_table.h"

#include <cstring>

#include "engine/core/heap_object.h"
#include "engine/core/log.h"
#include "engine/core/thread_heap.h"
#include "render/resources/resources_data.h"

std::atomic<RendererArray*> gRenderItemTable{nullptr};
std::atomic<RendererArray*> gEffectHandleTable{nullptr};
std::atomic<RendererArray*> gRegistryHandleTable{nullptr};

namespace {

// The words a lookup reads without the lock are read and written as atomics.
template <typename V>
V LoadWord(const V& word, std::memory_order order = std::memory_order_relaxed) {
  // atomic_ref needs a non-const word; the cast serves a load only and nothing is written.
  return std::atomic_ref<V>(const_cast<V&>(word)).load(order);
}
template <typename V>
void StoreWord(V& word, V value, std::memory_order order = std::memory_order_relaxed) {
  std::atomic_ref<V>(word).store(value, order);
}
void StoreEntry(RendererArrayEntry& entry, uint32_t handle, void* object) {
  StoreWord(entry.handle, handle);
  StoreWord(entry.object, object);
}

// A change under the lock: the count is odd while it runs.
struct ChangeScope {
  RendererArray* array;
  explicit ChangeScope(RendererArray* a) : array(a) {
    array->changes.fetch_add(1, std::memory_order_relaxed);
    // Keeps the odd count ahead of the entry writes: a lookup that sees one of those writes also
    // finds the count moved and discards its answer.
    std::atomic_thread_fence(std::memory_order_release);
  }
  // Each user declares the scope after taking the lock, so the count is even again before the lock
  // is released.
  ~ChangeScope() { array->changes.fetch_add(1, std::memory_order_release); }
};

void FreeRetired(RendererArray* array) {
  while (RendererArrayEntry* old = array->retired) {
    // Entry 0 of a retired vector carries the link to the next one, so it is read before the block
    // is freed.
    array->retired = static_cast<RendererArrayEntry*>(LoadWord(old[0].object));
    HeapFree(old, kAllocArray);
  }
}

// Grows the entry vector by `by` entries on the array's heap (the calling
// thread's selection is restored) and chains the new entries as free, each
// to the next. False when the array is at its limit or memory is short.
bool GrowEntries(RendererArray* array, uint32_t by) {
  const uint32_t count = array->EntryCount();
  if (by == 0 || count >= kMaxRendererArrayEntries) return false;
  uint32_t newCount = count + by;
  if (newCount > kMaxRendererArrayEntries) newCount = kMaxRendererArrayEntries;
  RendererArrayEntry* entries;
  {
    ScopedThreadHeap heap(array->heapCategory);
    entries = static_cast<RendererArrayEntry*>(
        AllocHeapBlock(newCount * uint32_t(sizeof(RendererArrayEntry)), kAllocArray));
  }
  if (!entries) {
    EngineLog().error("renderer array: no memory for {} entries", newCount);
    return false;
  }
  for (uint32_t i = 0; i < count; ++i)
    entries[i] = RendererArrayEntry{LoadWord(array->begin[i].handle), LoadWord(array->begin[i].object)};
  // The last entry links to newCount, one past the end, which means no free entry. When growth
  // follows, that index is the first new entry, so the chain continues without being patched.
  for (uint32_t i = count; i < newCount; ++i) entries[i] = RendererArrayEntry{i + 1, nullptr};
  // A lookup may still read the old vector: it is kept, chained to the
  // others, until the array goes.
  if (RendererArrayEntry* old = array->begin) {
    // This overwrites a pointer a lookup may be reading; the change count makes that lookup
    // discard it.
    StoreWord(old[0].object, static_cast<void*>(array->retired));
    array->retired = old;
  }
  // Released: a lookup that reads the new vector reads it filled.
  StoreWord(array->begin, entries, std::memory_order_release);
  array->end = array->capacityEnd = entries + newCount;
  // Stored after begin, so a lookup that reads the larger count also gets the larger vector and
  // its index stays inside it.
  array->readable.store(newCount, std::memory_order_release);
  return true;
}

void Install(std::atomic<RendererArray*>& global, RendererArray* array, uint32_t heapCategory,
             uint32_t capacity, uint32_t growth) {
  // The array is complete before it is published to other threads.
  InitRendererArray(array, heapCategory, capacity, growth);
  global.store(array);
}

// The global is cleared only while it still names this array.
void Remove(std::atomic<RendererArray*>& global, RendererArray* array) {
  RendererArray* expected = array;
  global.compare_exchange_strong(expected, nullptr);
  DestroyHandleTable(array);
}

}  // namespace

// Takes no lock and overwrites begin without freeing it, so the array must not be in use or hold a
// vector.
RendererArray* InitRendererArray(RendererArray* array, uint32_t heapCategory, uint32_t capacity,
                                 uint32_t growth) {
  array->serial = 1;
  array->firstFree = 0;
  array->begin = array->end = array->capacityEnd = nullptr;
  array->changes.store(0, std::memory_order_relaxed);
  array->readable.store(0, std::memory_order_relaxed);
  array->retired = nullptr;
  array->heapCategory = heapCategory;
  array->capacity = capacity;
  array->growth = growth;
  // A failure here only leaves the array without entries; AllocateHandle tries to grow it again.
  if (capacity) GrowEntries(array, capacity);
  return array;
}

// Frees the current and retired vectors but not the objects behind the handles, which their owners
// must delete.
void DestroyHandleTable(RendererArray* array) {
  if (!array) return;
  auto lock = array->Lock();
  const ChangeScope change(array);
  RendererArrayEntry* const vector = array->begin;
  array->readable.store(0, std::memory_order_relaxed);
  StoreWord(array->begin, static_cast<RendererArrayEntry*>(nullptr));
  array->end = array->capacityEnd = nullptr;
  array->firstFree = 0;
  HeapFree(vector, kAllocArray);
  FreeRetired(array);
}

void AllocateHandle(uint32_t* handle, RendererArray* array, void* object) {
  *handle = 0;
  if (!array) return;
  auto lock = array->Lock();
  const ChangeScope change(array);
  if (array->firstFree >= array->EntryCount()) {
    // The array's own growth counts only when it was set up with capacity 0; if both are 0, no
    // handle can be made.
    uint32_t by = array->capacity ? kRendererArrayGrowthWithCapacity : array->growth;
    if (!GrowEntries(array, by) || array->firstFree >= array->EntryCount()) return;
  }
  const uint32_t index = array->firstFree;
  RendererArrayEntry& entry = array->begin[index];
  array->firstFree = entry.handle & 0xFFFF;
  // The first two handles of a new array are 0x00010000 and 0x00030001. If the first is then
  // freed, entry 0 is reused under serial 5 as 0x00050000, and the old handle no longer matches.
  const uint32_t h = ((array->serial & 0xFFFF) << 16) | index;
  StoreEntry(entry, h, object);
  // Steps of 2 keep the serial odd even when its low 16 bits wrap, so a handle is never 0 and
  // never equals a free link.
  array->serial += 2;
  *handle = h;
}

void* FreeHandle(RendererArray* array, const uint32_t* handle) {
  if (!array || !handle) return nullptr;
  const uint32_t h = *handle;
  const uint32_t index = h & 0xFFFF;
  auto lock = array->Lock();
  // A stale handle leaves before the change scope opens, so it does not disturb lookups running
  // without the lock.
  if (index >= array->EntryCount() || array->begin[index].handle != h) return nullptr;
  const ChangeScope change(array);
  void* object = array->begin[index].object;
  // The freed entry becomes the head of the chain and is the next one handed out.
  StoreEntry(array->begin[index], array->firstFree & 0xFFFF, nullptr);
  array->firstFree = index;
  return object;
}

void* LookupHandle(const RendererArray* array, uint32_t handle) {
  if (!array) return nullptr;
  const uint32_t index = handle & 0xFFFF;
  // Without the lock: the answer stands when no change ran during the read.
  // An array whose vector was not laid by growth (none readable) is read
  // under the lock.
  const uint32_t before = array->changes.load(std::memory_order_acquire);
  const uint32_t readable = array->readable.load(std::memory_order_acquire);
  if ((before & 1) == 0 && readable != 0) {
    const RendererArrayEntry* begin = LoadWord(array->begin, std::memory_order_acquire);
    void* object = nullptr;
    if (begin != nullptr && index < readable && LoadWord(begin[index].handle) == handle)
      object = LoadWord(begin[index].object);
    std::atomic_thread_fence(std::memory_order_acquire);
    // An unchanged count proves that handle and object belong together. Otherwise the read is not
    // repeated; the lock below settles it.
    if (array->changes.load(std::memory_order_relaxed) == before) return object;
  }
  auto lock = array->Lock();
  if (index >= array->EntryCount() || array->begin[index].handle != handle) return nullptr;
  return array->begin[index].object;
}

void* ResolveHandleRef(const RendererArray* array, HandleRef* ref) {
  if (!ref) return nullptr;
  // The cached pointer is replaced on each call, with null for a stale handle; the handle itself
  // stays.
  ref->object = LookupHandle(array, ref->handle);
  return ref->object;
}

void* GetRendererArrayEntry(HandleRef* ref) { return ResolveHandleRef(gRenderItemTable.load(), ref); }
void* GetGraphicsArrayEntry(HandleRef* ref) { return ResolveHandleRef(gEffectHandleTable.load(), ref); }
void* ResolveHandle(HandleRef* ref) { return ResolveHandleRef(gRegistryHandleTable.load(), ref); }

void InstallRenderItemTable(RendererArray* array, uint32_t heapCategory, uint32_t capacity, uint32_t growth) {
  Install(gRenderItemTable, array, heapCategory, capacity, growth);
}
void InstallEffectHandleTable(RendererArray* array, uint32_t heapCategory, uint32_t capacity,
                              uint32_t growth) {
  Install(gEffectHandleTable, array, heapCategory, capacity, growth);
}
void InstallRegistryHandleTable(RendererArray* array, uint32_t heapCategory, uint32_t capacity,
                                uint32_t growth) {
  Install(gRegistryHandleTable, array, heapCategory, capacity, growth);
}

void RemoveRenderItemTable(RendererArray* array) { Remove(gRenderItemTable, array); }
void RemoveEffectHandleTable(RendererArray* array) { Remove(gEffectHandleTable, array); }
void RemoveRegistryHandleTable(RendererArray* array) { Remove(gRegistryHandleTable, array); }

// The growth of 0 is not consulted while the capacity is nonzero.
void CreateRendererArrayA(RendererArray* block) {
  InstallRenderItemTable(block, 0, kRendererArrayACapacity, 0);
}
void CreateRendererArrayB(RendererArray* block) {
  InstallEffectHandleTable(block, 0, kRendererArrayBCapacity, 0);
}
void DestroyRendererArrayA(RendererArray* array) { RemoveRenderItemTable(array); }
void DestroyRendererArrayB(RendererArray* array) { RemoveEffectHandleTable(array); }
