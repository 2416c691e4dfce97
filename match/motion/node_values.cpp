/*
 * Numbers model nodes through one static table of names and keeps arrays of float records
 * addressed by those numbers. The table is filled once during static initialisation, and the
 * lookups compare whole 16-byte names against it. An array's entry pointer and count are set and
 * cleared as a pair, and new entries come from one allocator helper. Loading and merging both
 * empty the target first and end by sorting it by group.
 */
#include "match/motion/node_values.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "base/blob.h"
#include "engine/core/engine_heap.h"
#include "engine/core/heap_object.h"
#include "engine/files/pach.h"

namespace {

uint64_t Word(const void* p, int half) {
  uint64_t w;
  std::memcpy(&w, static_cast<const uint8_t*>(p) + 8 * half, 8);
  return w;
}

// All 16 bytes count, also those after the terminator, so a name matches only when its tail is
// zero-padded like the table's. Both pointers must have 16 readable bytes; alignment does not
// matter.
bool SameName(const void* a, const void* b) { return Word(a, 0) == Word(b, 0) && Word(a, 1) == Word(b, 1); }

// The names: the bone map's names first, then numbered nodes.
struct NodeNameFill {
  NodeNameFill(NodeName* table) {
    for (int32_t k = 0; k < kNodeNameCount; ++k) {
      // snprintf leaves the bytes behind its terminator alone, so without this clearing a numbered
      // name could fail the 16-byte comparison.
      std::memset(table[k].bytes, 0, sizeof(table[k].bytes));
      if (k < int32_t(kBoneMapSlotCount)) {
        std::strncpy(table[k].bytes, kBoneNameTable[k], sizeof(table[k].bytes));
      } else {
        // The number is the table index itself, not a count from the first numbered node: entry
        // 192, when past the bone names, is "Node192".
        std::snprintf(table[k].bytes, sizeof(table[k].bytes), "Node%03d", k);
      }
    }
  }
};

NodeValueEntry* NewEntries(int32_t n) {
  // The limit keeps the byte size within 32 bits: 214748364 * 20 = 4294967280 fits, one entry more
  // would wrap to 4.
  if (n <= 0 || n > 214748364) return nullptr;
  auto* entries =
      static_cast<NodeValueEntry*>(AllocHeapBlock(uint32_t(n) * kNodeValueRecordBytes, kAllocArray));
  if (entries != nullptr) std::fill(entries, entries + n, NodeValueEntry{});
  return entries;
}

}  // namespace

static_assert(sizeof(NodeValueEntry) == kNodeValueRecordBytes);

NodeName NodeNameTable[kNodeNameCount];
// Runs before main; static initialisers in other source files may still see an all-zero table.
static NodeNameFill gNodeNameFill(NodeNameTable);

const NodeName* GetNodeNameEntry(int32_t k) {
  return k >= 0 && k < kNodeNameCount ? &NodeNameTable[k] : nullptr;
}

int32_t* InitNodeIndexMap(int32_t map[kNodeNameCount]) {
  std::fill(map, map + kNodeNameCount, -1);
  return map;
}

void BuildNodeIndexMap(int32_t map[kNodeNameCount], ModelNodeList* list) {
  // Count is asked only when there is a first entry; otherwise n stays 0 and the loop below just
  // writes -1 everywhere.
  const uint8_t* first = list != nullptr ? list->FirstEntry(0) : nullptr;
  const int32_t n = first != nullptr ? list->Count() : 0;
  for (int32_t k = 0; k < kNodeNameCount; ++k) {
    map[k] = -1;
    for (int32_t j = 0; j < n; ++j) {
      if (SameName(first + size_t(j) * kModelNodeEntryBytes, NodeNameTable[k].bytes)) {
        map[k] = j;
        break;
      }
    }
  }
}

int32_t FindNodeNameIndex(const uint8_t* name) {
  if (name == nullptr) return -1;
  for (int32_t k = 0; k < kNodeNameCount; ++k) {
    if (SameName(name, NodeNameTable[k].bytes)) return k;
  }
  return -1;
}

// The first record with the id wins, and out keeps its old contents when none matches.
int32_t FindPartRecord(int32_t out[6], int32_t id) {
  for (const auto& record : kPartRecordTable) {
    if (record[0] != id) continue;
    std::copy(record, record + 6, out);
    return 1;
  }
  return 0;
}

int32_t PartNodeIndex(int32_t part) {
  return part >= 0 && part < kPartCount ? kPartNodeTable[part] : kNoNode;
}

// The step to the parent comes before the comparison, so in a table without loops a part is not
// its own ancestor. If part 7 has parent 3 and 3 has none, (7, 3) gives 1 and (7, 7) gives 0.
// Asking for kNoPart gives 1 as soon as the chain ends, because the target is tested first.
int32_t IsPartAncestor(int32_t part, int32_t target) {
  int32_t a = part;
  // The chain is followed at most once around the table, so a table with a
  // loop ends too.
  for (int32_t step = 0; step <= kPartCount; ++step) {
    a = a >= 0 && a < kPartCount ? kPartParentTable[a] : kNoPart;
    if (a == target) return 1;
    if (a == kNoPart) return 0;
  }
  return 0;
}

int32_t IsMarkedNodeName(const uint8_t* n) {
  // Bytes 3 and 4 are free, so "cyB12_n" passes. Bytes 5 and 6 are read before byte 2, so a name
  // starting with "cy" needs at least 7 readable bytes.
  return n != nullptr && n[0] == 'c' && n[1] == 'y' && n[5] == '_' && n[6] == 'n' && n[2] == 'B' ? 1 : 0;
}

NodeValueArray::~NodeValueArray() { DestroyNodeValueArray(this); }

int32_t ResizeNodeValueArray(NodeValueArray* array, int32_t n) {
  if (array == nullptr || n <= 0) return 0;
  // The old entries go before the new ones are requested, so pointers from GetNodeValueEntry are
  // dead after this, even when the allocation fails.
  ClearNodeValueArray(array);
  NodeValueEntry* entries = NewEntries(n);
  if (entries == nullptr) return 0;
  array->count = n;
  array->valueEntries = entries;
  return 1;
}

void ClearNodeValueArray(NodeValueArray* array) {
  if (array == nullptr) return;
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

void SortNodeValueArray(NodeValueArray* array) {
  if (array == nullptr || array->valueEntries == nullptr) return;
  // The C runtime's sort (`CrtSort`): equal groups keep no defined order.
  std::sort(
      array->valueEntries, array->valueEntries + array->count,
      [](const NodeValueEntry& a, const NodeValueEntry& b) { return CompareNodeValueEntries(a, b) < 0; });
}

int32_t LoadNodeValueArray(NodeValueArray* array, const PachHandle* pack, uint32_t key) {
  if (array == nullptr) return 0;
  // Clearing ahead of the checks is what leaves the array empty on each later failure.
  ClearNodeValueArray(array);
  if (pack == nullptr) return 0;
  const int32_t index = PachFindEntry(pack, key);
  if (index < 0) return 0;
  const uint32_t size = PachEntryUnpackedSize(pack, index);
  // Only whole records are accepted: 60 bytes make 3 records, while 50 bytes leave a remainder of
  // 10 and are refused.
  if (size == 0 || size % kNodeValueRecordBytes != 0) return 0;
  const int32_t count = int32_t(size / kNodeValueRecordBytes);
  uint8_t* raw = PachExtractEntry(pack, index);
  if (raw == nullptr) return 0;
  NodeValueEntry* entries = NewEntries(count);
  bool ok = entries != nullptr;
  for (int32_t i = 0; ok && i < count; ++i) {
    const uint8_t* r = raw + size_t(i) * kNodeValueRecordBytes;
    NodeValueEntry& e = entries[i];
    e.group = int32_t(LoadLE32(r));
    e.node = int32_t(LoadLE32(r + 4));
    e.valueA = LoadLEFloat(r + 8);
    e.valueB = LoadLEFloat(r + 12);
    e.valueC = LoadLEFloat(r + 16);
    // The first record out of range ends the loop.
    ok = e.node >= 0 && e.node < kNodeNameCount && e.group >= 0 && e.group < kNodeValueGroups;
  }
  // The raw bytes are released on success and failure alike; the entries are released below only
  // when they were not handed to the array.
  HeapFree(raw, kAllocPlain);
  if (!ok) {
    if (entries != nullptr) HeapFree(entries, kAllocArray);
    return 0;
  }
  array->count = count;
  array->valueEntries = entries;
  SortNodeValueArray(array);
  return 1;
}

void DestroyNodeValueArray(NodeValueArray* array) { ClearNodeValueArray(array); }

NodeValueArray* DeleteNodeValueArray(NodeValueArray* array, uint32_t flags) {
  return DeleteHeapObject(array, flags);
}

void MergeNodeValues(MergedNodeValues* merged, NodeValueArray* const sources[8]) {
  if (merged == nullptr) return;
  ClearNodeValueArray(&merged->values);
  merged->total = 0;
  if (sources == nullptr) return;
  for (int k = 0; k < 8; ++k) {
    if (sources[k] != nullptr) merged->total += sources[k]->count;
  }
  ResizeNodeValueArray(&merged->values, merged->total);
  int32_t out = 0;
  for (int k = 0; k < 8; ++k) {
    if (sources[k] == nullptr) continue;
    for (int32_t j = 0; j < sources[k]->count; ++j) {
      if (const NodeValueEntry* e = GetNodeValueEntry(sources[k], j))
        SetNodeValueEntry(&merged->values, out, e);
      // Advances even when no entry was copied, which keeps the slots in step with total; a
      // skipped slot keeps group -1 and sorts to the front.
      ++out;
    }
  }
  SortNodeValueArray(&merged->values);
}

NodeValueArray* ConstructNodeValueArray(void* storage) {
  return storage != nullptr ? new (storage) NodeValueArray() : nullptr;
}

MergedNodeValues* ConstructMergedNodeValues(void* storage) {
  return storage != nullptr ? new (storage) MergedNodeValues() : nullptr;
}

void DestroyMergedNodeValues(MergedNodeValues* merged) {
  if (merged != nullptr) ClearNodeValueArray(&merged->values);
}

MergedNodeValues* DeleteMergedNodeValues(MergedNodeValues* merged, uint32_t flags) {
  return DeleteHeapObject(merged, flags);
}
