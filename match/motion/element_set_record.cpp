/*
 * Manages the storage of an element-set record: an entry array and three parallel arrays that the
 * entries point into. Allocation links entry i to element i of each array, and compaction restores
 * that link after entries are dropped. Blocks come from the thread's current heap, so compaction
 * and creation select the motion heap first.
 */
#include "match/motion/element_set_record.h"

#include "engine/core/engine_heap.h"
#include "engine/core/heap_indices.h"
#include "engine/core/heap_object.h"
#include "engine/core/thread_heap.h"

namespace {

template <typename T>
T* NewArray(int32_t n) {
  // Null means either a count of 0 or less or a failed allocation, so callers have to tell the two
  // apart by the count.
  if (n <= 0) return nullptr;
  auto* block = static_cast<T*>(AllocHeapBlock(uint32_t(n) * uint32_t(sizeof(T)), kAllocArray));
  if (block != nullptr) {
    for (int32_t i = 0; i < n; ++i) new (&block[i]) T();
  }
  return block;
}

template <typename T>
void FreeElementSetArray(T*& block) {
  if (block != nullptr) HeapFree(block, kAllocArray);
  block = nullptr;
}

// Each array is checked on its own, so this also clears up a half-finished allocation or a record
// compacted down to no entries.
void FreeStorage(ElementSetRecord* r) {
  if (r->entries != nullptr) DeleteElementSetEntries(r->entries, int32_t(r->entryCount), 3);
  r->entries = nullptr;
  FreeElementSetArray(r->entryMatrices);
  FreeElementSetArray(r->entryVectors);
  FreeElementSetArray(r->entryFlags);
  r->entryCount = 0;
}

}  // namespace

void CopyElementSetEntry(ElementSetEntry* dst, const ElementSetEntry* src) {
  if (dst == nullptr || src == nullptr) return;
  *dst = *src;
}

ElementSetEntry* DeleteElementSetEntries(ElementSetEntry* entries, int32_t count, uint32_t flags) {
  if (entries == nullptr) return nullptr;
  if ((flags & 2) != 0) {
    // The count must be the number of entries constructed, as the array itself does not carry it.
    for (int32_t i = count - 1; i >= 0; --i) entries[i].~ElementSetEntry();
    if ((flags & 1) != 0) HeapFree(entries, kAllocArray);
    return entries;
  }
  entries->~ElementSetEntry();
  if ((flags & 1) != 0) HeapFree(entries, kAllocObject);
  return entries;
}

ElementSetRecord::~ElementSetRecord() { FreeStorage(this); }

int32_t ElementSetRecord::AllocateEntries(int32_t n) {
  FreeStorage(this);
  if (n <= 0) return 1;
  entries = NewArray<ElementSetEntry>(n);
  entryMatrices = NewArray<Matrix4>(n);
  entryVectors = NewArray<Vector4>(n);
  entryFlags = NewArray<uint16_t>(n);
  // One failed array gives up all four, so a record never keeps entries without their matrices,
  // vectors or flags.
  if (entries == nullptr || entryMatrices == nullptr || entryVectors == nullptr || entryFlags == nullptr) {
    FreeStorage(this);
    return 0;
  }
  entryCount = uint32_t(n);
  for (int32_t i = 0; i < n; ++i) {
    entries[i].matrixRef = &entryMatrices[i];
    entries[i].vectorRef = &entryVectors[i];
    entries[i].flagRef = &entryFlags[i];
  }
  return 1;
}

void CompactElementSet(ElementSetRecord* record) {
  if (record == nullptr || record->entries == nullptr) return;
  ScopedThreadHeap heap{uint32_t(MotionHeapIndex())};
  const int32_t n = int32_t(record->entryCount);
  int32_t removed = 0;
  for (int32_t i = 0; i < n; ++i) removed += (record->entryFlags[i] & kEntryRemoved) != 0;
  if (removed == 0) return;
  const int32_t m = n - removed;
  // With every entry removed, m is 0 and kept is null, which is no failure: the record goes on
  // with no entries and a count of 0.
  ElementSetEntry* kept = NewArray<ElementSetEntry>(m);
  if (m > 0 && kept == nullptr) return;  // the record keeps its old entries
  int32_t j = 0;
  for (int32_t i = 0; i < n; ++i) {
    if ((record->entryFlags[i] & kEntryRemoved) != 0) continue;
    CopyElementSetEntry(&kept[j], &record->entries[i]);
    kept[j].matrixRef = &record->entryMatrices[j];
    kept[j].vectorRef = &record->entryVectors[j];
    kept[j].flagRef = &record->entryFlags[j];
    // The move down works in place because j never passes i. With entry 1 of 3 removed, element 2
    // moves to 1 and element 0 is copied onto itself.
    record->entryVectors[j] = record->entryVectors[i];
    record->entryFlags[j] = record->entryFlags[i];
    ++j;
  }
  // The old entries are deleted with their old count n, before entryCount takes the new one. The
  // parallel arrays are kept at their old size.
  DeleteElementSetEntries(record->entries, n, 3);
  record->entries = kept;
  record->entryCount = uint32_t(m);
}

ElementSetRecord* CreateElementSetRecord(int32_t kind) {
  if (kind != 0) return nullptr;
  ScopedThreadHeap heap{uint32_t(MotionHeapIndex())};
  return NewHeapObject<ElementSetRecord>(0u);
}
