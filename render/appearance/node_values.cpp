/*
 * Manages heap arrays of node value records: sizing, access, sorting by group, loading from a pack
 * and merging. Each array owns its block, and every replacement goes through ClearNodeValueArray,
 * so entry pointers handed out earlier become invalid on a resize, load or merge. Loading and
 * merging both end with the sort, which gives readers the entries in group order.
 */
#include "render/appearance/node_values.h"

#include <algorithm>

#include "base/blob.h"
#include "engine/core/engine_heap.h"
#include "engine/core/heap_object.h"
#include "engine/files/pach.h"

namespace {

// The limit keeps the byte size within 32 bits: 214748364 * 20 is 4294967280, and one entry more
// would wrap to 4. The block arrives without constructors run, so the fill gives each entry its
// defaults (group and node -1).
NodeValueEntry* NewEntries(int32_t n) {
  if (n <= 0 || n > 214748364) return nullptr;
  auto* entries =
      static_cast<NodeValueEntry*>(AllocHeapBlock(uint32_t(n) * kNodeValueRecordBytes, kAllocArray));
  if (entries != nullptr) std::fill(entries, entries + n, NodeValueEntry{});
  return entries;
}

}  // namespace

static_assert(sizeof(NodeValueEntry) == kNodeValueRecordBytes);

NodeValueArray::~NodeValueArray() { DestroyNodeValueArray(this); }

int32_t ResizeNodeValueArray(NodeValueArray* array, int32_t n) {
  if (array == nullptr || n <= 0) return 0;
  // Old entries are freed before the new block is requested and are not carried over. If the
  // request fails, the array stays empty.
  ClearNodeValueArray(array);
  NodeValueEntry* entries = NewEntries(n);
  if (entries == nullptr) return 0;
  array->count = n;
  array->valueEntries = entries;
  return 1;
}

void ClearNodeValueArray(NodeValueArray* array) {
  if (array == nullptr) return;
  // The kind must match the one NewEntries allocates with. Resetting both members makes a second
  // clear harmless, which the destructor relies on after an explicit destroy.
  if (array->valueEntries != nullptr) HeapFree(array->valueEntries, kAllocArray);
  array->valueEntries = nullptr;
  array->count = 0;
}

NodeValueEntry* GetNodeValueEntry(NodeValueArray* array, int32_t i) {
  if (array == nullptr || array->valueEntries == nullptr || i < 0 || i >= array->count) return nullptr;
  return &array->valueEntries[i];
}

int32_t SetNodeValueEntry(NodeValueArray* array, int32_t i, const NodeValueEntry* source) {
  NodeValueEntry* entry = GetNodeValueEntry(array, i);
  if (entry == nullptr || source == nullptr) return 0;
  *entry = *source;
  return 1;
}

int32_t CompareNodeValueEntries(const NodeValueEntry& a, const NodeValueEntry& b) {
  return a.group < b.group ? -1 : a.group > b.group ? 1 : 0;
}

// Code that reads the entries of one group must not depend on their order within it.
void SortNodeValueArray(NodeValueArray* array) {
  if (array == nullptr || array->valueEntries == nullptr) return;
  // The C runtime's sort (`CrtSort`): equal groups keep no defined order.
  std::sort(
      array->valueEntries, array->valueEntries + array->count,
      [](const NodeValueEntry& a, const NodeValueEntry& b) { return CompareNodeValueEntries(a, b) < 0; });
}

int32_t LoadNodeValueArray(NodeValueArray* array, const PachHandle* pack, uint32_t key) {
  if (array == nullptr) return 0;
  // Clearing up front means each failure return below leaves an empty array.
  ClearNodeValueArray(array);
  if (pack == nullptr) return 0;
  const int32_t index = PachFindEntry(pack, key);
  if (index < 0) return 0;
  const uint32_t size = PachEntryUnpackedSize(pack, index);
  // Only whole records are accepted: 60 bytes give three, 50 are refused.
  if (size == 0 || size % kNodeValueRecordBytes != 0) return 0;
  const int32_t count = int32_t(size / kNodeValueRecordBytes);
  uint8_t* raw = PachExtractEntry(pack, index);
  if (raw == nullptr) return 0;
  NodeValueEntry* entries = NewEntries(count);
  // A failed allocation skips the loop but still reaches the release of raw.
  bool ok = entries != nullptr;
  for (int32_t i = 0; ok && i < count; ++i) {
    const uint8_t* r = raw + size_t(i) * kNodeValueRecordBytes;
    NodeValueEntry& e = entries[i];
    e.group = int32_t(LoadLE32(r));
    e.node = int32_t(LoadLE32(r + 4));
    e.valueA = LoadLEFloat(r + 8);
    e.valueB = LoadLEFloat(r + 12);
    e.valueC = LoadLEFloat(r + 16);
    // The first record out of range ends the loop, so later code can index by node and group
    // without checking again.
    ok = e.node >= 0 && e.node < kNodeNameCount && e.group >= 0 && e.group < kNodeValueGroups;
  }
  HeapFree(raw, kAllocPlain);
  if (!ok) {
    if (entries != nullptr) HeapFree(entries, kAllocArray);
    return 0;
  }
  // Ownership of the entries passes to the array only here, after all records have passed.
  array->count = count;
  array->valueEntries = entries;
  SortNodeValueArray(array);
  return 1;
}

void DestroyNodeValueArray(NodeValueArray* array) { ClearNodeValueArray(array); }

NodeValueArray* DeleteNodeValueArray(NodeValueArray* array, uint32_t flags) {
  return DeleteHeapObject(array, flags);
}

// Counts first, then copies. The merged object's own array must not be among the sources, as it is
// emptied before they are read. Source counts of 3 and 2 give a total of 5.
void MergeNodeValues(MergedNodeValues* merged, NodeValueArray* const sources[8]) {
  if (merged == nullptr) return;
  ClearNodeValueArray(&merged->values);
  merged->total = 0;
  if (sources == nullptr) return;
  for (int k = 0; k < 8; ++k) {
    if (sources[k] != nullptr) merged->total += sources[k]->count;
  }
  // total is the sum of the source counts, whether or not the block could be had; values.count
  // tells how many entries can be indexed.
  ResizeNodeValueArray(&merged->values, merged->total);
  int32_t out = 0;
  for (int k = 0; k < 8; ++k) {
    if (sources[k] == nullptr) continue;
    for (int32_t j = 0; j < sources[k]->count; ++j) {
      if (const NodeValueEntry* e = GetNodeValueEntry(sources[k], j))
        SetNodeValueEntry(&merged->values, out, e);
      // The position advances even when a source yields no entry, so that slot keeps group -1 and
      // sorts to the front.
      ++out;
    }
  }
  SortNodeValueArray(&merged->values);
}

// Placement new: the storage must be large enough and aligned for the class, and it still belongs
// to the caller.
NodeValueArray* ConstructNodeValueArray(void* storage) {
  return storage != nullptr ? new (storage) NodeValueArray() : nullptr;
}

MergedNodeValues* ConstructMergedNodeValues(void* storage) {
  return storage != nullptr ? new (storage) MergedNodeValues() : nullptr;
}

// Only the entries go; total keeps its last number.
void DestroyMergedNodeValues(MergedNodeValues* merged) {
  if (merged != nullptr) ClearNodeValueArray(&merged->values);
}

MergedNodeValues* DeleteMergedNodeValues(MergedNodeValues* merged, uint32_t flags) {
  return DeleteHeapObject(merged, flags);
}
