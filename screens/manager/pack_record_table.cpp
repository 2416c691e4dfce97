/*
 * Loads packed record files into lookup tables and answers searches by key, by group and sequence,
 * and by kind and tag. LoadPackRecordSet unpacks the file and ParsePackRecords builds complete
 * arrays aside, leaving them as pending under the table's lock. The searches first call
 * TakeOverPackRecords, which puts pending arrays in place and frees the old ones, so a record
 * pointer is good only until a later search takes over a new load. A search that finds nothing
 * answers the table's fallback record, and null is kept for a missing table or set. The search by
 * key relies on the file's records being in ascending key order, as nothing here sorts them.
 */
#include "screens/manager/pack_record_table.h"

#include <algorithm>
#include <new>
#include <vector>

#include "base/blob.h"
#include "engine/core/heap_object.h"
#include "engine/core/thread_heap.h"
#include "engine/files/pach.h"
#include "engine/records/unlock_store.h"

namespace {

// Resetting the struct at the end makes a second call on it harmless.
void FreeArrays(PackRecordArrays* a) {
  if (a->records != nullptr) HeapFree(a->records, kAllocArray);
  if (a->groups != nullptr) HeapFree(a->groups, kAllocArray);
  if (a->tagOrder != nullptr) HeapFree(a->tagOrder, kAllocArray);
  *a = PackRecordArrays{};
}

// Moves ownership out: the table is left empty and the caller must free the arrays or hand them
// on. The fallback and the pending arrays are not touched.
PackRecordArrays TakeArrays(PackRecordTable* table) {
  PackRecordArrays a{table->count, table->records, table->groupCount, table->groups, table->tagOrder};
  table->count = 0;
  table->records = nullptr;
  table->groupCount = 0;
  table->groups = nullptr;
  table->tagOrder = nullptr;
  return a;
}

// Reads of the file record at `at`; a read outside the data gives 0 (the
// caller has checked the size).
int32_t I32(ByteView v, size_t at) { return int32_t(v.BE32(at).value_or(0)); }
uint16_t U16(ByteView v, size_t at) { return v.BE16(at).value_or(0); }
uint8_t U8(ByteView v, size_t at) { return v.U8(at).value_or(0); }

PackRecord ConvertFileRecord(ByteView r, uint16_t sequence) {
  PackRecord out;
  out.key = I32(r, 28);
  out.kind = U8(r, 22);
  // The tag is read only for a record with a kind; with kind 0 it is -1 whatever the file holds.
  out.tag = out.kind != 0 ? I32(r, 56) : -1;
  out.groupKey = I32(r, 24);
  out.sequence = sequence;
  const uint8_t level = U8(r, 20);
  // Stored one lower, with 0 kept from wrapping to 255: file values 0 and 1 both give 0, and 5
  // gives 4.
  out.level = level == 0 ? 0 : uint8_t(level - 1);
  out.flagId = I32(r, 8);
  out.valueA = I32(r, 32);
  out.limitLow = I32(r, 0);
  out.limitHigh = I32(r, 4);
  out.valueB = I32(r, 12);
  out.valueC = I32(r, 16);
  // Gathers switches scattered over the file record into one word. The 16-bit fields count by
  // their lowest bit, while the byte at 21 counts only when it is 2. Options of 0x5, for example,
  // set 0x8 and 0x10. Option 0x2 is not kept here, as ParsePackRecords uses it to restart the
  // sequence.
  const uint32_t options = uint32_t(I32(r, 60));
  uint32_t flags = 0;
  if (U16(r, 68) & 1) flags |= 0x1;
  if (U8(r, 21) == 2) flags |= 0x2;
  if (U16(r, 66) & 1) flags |= 0x4;
  if (options & 0x1) flags |= 0x8;
  if (options & 0x4) flags |= 0x10;
  if (U16(r, 70) & 1) flags |= 0x20;
  if (U16(r, 72) & 1) flags |= 0x40;
  if (U16(r, 74) & 1) flags |= 0x80;
  if (U16(r, 76) & 1) flags |= 0x100;
  if (U16(r, 78) & 1) flags |= 0x200;
  if (U16(r, 80) & 1) flags |= 0x400;
  out.flags = flags;
  // The last of the eight is read at 84 + 28 = 112, so a file record is used up to its byte 115.
  for (int i = 0; i < 8; ++i) out.params[i] = I32(r, 84 + 4 * size_t(i));
  return out;
}

}  // namespace

// Frees nothing, so it is for a table that owns no arrays yet; a filled one goes through
// ClearPackRecordTable.
void PackRecordTableInit(PackRecordTable* table) {
  if (table == nullptr) return;
  table->count = 0;
  table->records = nullptr;
  table->fallback = PackRecord{};
  table->groupCount = 0;
  table->groups = nullptr;
  table->tagOrder = nullptr;
}

void ClearPackRecordTable(PackRecordTable* table) {
  if (table == nullptr) return;
  PackRecordArrays a = TakeArrays(table);
  FreeArrays(&a);
}

// Answers 1 even when no block could be had. The count is then set while records is null, which is
// why the readers test the pointer as well.
int32_t AllocPackRecords(PackRecordTable* table, int32_t count, int32_t heap) {
  if (table == nullptr || count < 1) return 0;
  ClearPackRecordTable(table);
  table->count = count;
  // Multiplied in 64 bits, so a large count cannot wrap to a small block that the loop below would
  // overrun.
  const uint64_t bytes = uint64_t(count) * sizeof(PackRecord);
  PackRecord* records = nullptr;
  if (bytes <= 0xFFFFFFF0u)
    records = static_cast<PackRecord*>(HeapAllocOn(uint32_t(heap), uint32_t(bytes), 0, kAllocArray));
  if (records != nullptr)
    for (int32_t i = 0; i < count; ++i) new (&records[i]) PackRecord();
  table->records = records;
  return 1;
}

void StorePackRecord(PackRecordTable* table, int32_t index, const PackRecord& record) {
  if (table == nullptr || table->records == nullptr || index < 0 || index >= table->count) return;
  table->records[index] = record;
}

void BuildPackRecordGroups(PackRecordTable* table, int32_t heap) {
  if (table == nullptr) return;
  if (table->groups != nullptr) HeapFree(table->groups, kAllocArray);
  if (table->tagOrder != nullptr) HeapFree(table->tagOrder, kAllocArray);
  table->groups = nullptr;
  table->tagOrder = nullptr;
  table->groupCount = 0;
  // The largest group key plus one, counted wide so that no key overflows.
  int64_t largest = -1;
  if (table->records != nullptr)
    for (int32_t i = 0; i < table->count; ++i)
      if (table->records[i].groupKey > largest) largest = table->records[i].groupKey;
  // Groups are indexed by key, so a largest key of 4 needs 5 of them. A table with no key of 0 or
  // more still gets one empty group.
  const int64_t groupCount = largest < 0 ? 1 : largest + 1;
  // More groups than a table holds records cannot all be used: built like
  // a size that cannot be allocated (none), so a stray key costs neither
  // the block nor every tag lookup's walk over it.
  if (groupCount > 0x15555555 || groupCount > kPackRecordGroupLimit) return;
  auto* groups = static_cast<PackRecordGroup*>(
      HeapAllocOn(uint32_t(heap), uint32_t(groupCount * int64_t(sizeof(PackRecordGroup))), 0, kAllocArray));
  if (groups == nullptr) return;
  for (int64_t g = 0; g < groupCount; ++g) new (&groups[g]) PackRecordGroup();
  // One pass: a group starts at its first record and runs while the
  // records that follow keep its key.
  if (table->records != nullptr) {
    // For group keys 2, 2, 5, 2, group 2 starts at record 0 with length 2 and group 5 at record 2
    // with length 1. The last record is not added, since 0 + 2 is not 3. Kind and tag come from
    // the group's first record alone.
    for (int32_t i = 0; i < table->count; ++i) {
      const PackRecord& r = table->records[i];
      if (r.groupKey < 0) continue;
      PackRecordGroup& g = groups[r.groupKey];
      if (g.runLength == 0) {
        g.first = uint32_t(i);
        g.runLength = 1;
        g.kind = r.kind;
        g.tag = r.tag;
      } else if (g.first + g.runLength == uint32_t(i) && g.runLength < 0xFFFF) {
        ++g.runLength;
      }
    }
  }
  // The groups are in place before the order is built, so if the order's block cannot be had, the
  // tag search still works by walking them.
  table->groups = groups;
  table->groupCount = int32_t(groupCount);
  // Walking every group at each call would take some 65,000 steps for a
  // table of many keys; it searches this order instead. Only
  // groups that hold records can be of a kind and tag but 0 and 0 (an
  // empty group is of those), so the order holds them and the first empty
  // group: the first of a kind and tag among them is the first of all.
  std::vector<uint32_t> listed;
  bool plainListed = false;
  for (int64_t g = 0; g < groupCount; ++g) {
    const bool empty = groups[g].runLength == 0;
    if (empty && plainListed) continue;
    plainListed = plainListed || empty;
    listed.push_back(uint32_t(g));
  }
  // The group number breaks ties, so among groups of equal kind and tag the lowest comes first,
  // the same one that a plain walk finds.
  const auto before = [groups](uint32_t a, uint32_t b) {
    if (groups[a].kind != groups[b].kind) return groups[a].kind < groups[b].kind;
    if (groups[a].tag != groups[b].tag) return groups[a].tag < groups[b].tag;
    return a < b;
  };
  std::sort(listed.begin(), listed.end(), before);
  // Its first word counts the groups that follow.
  auto* order = static_cast<uint32_t*>(
      HeapAllocOn(uint32_t(heap), uint32_t((listed.size() + 1) * sizeof(uint32_t)), 0, kAllocArray));
  if (order == nullptr) return;
  order[0] = uint32_t(listed.size());
  std::copy(listed.begin(), listed.end(), order + 1);
  table->tagOrder = order;
}

// Must run on the thread that does the searches, since it replaces the arrays they read without
// holding the lock for it.
void TakeOverPackRecords(const PackRecordTable* table) {
  // Tested without the lock, so a search with nothing pending costs one atomic read. The acquire
  // pairs with the release store in ParsePackRecords.
  if (table == nullptr || !table->pendingSet.load(std::memory_order_acquire)) return;
  auto* t = const_cast<PackRecordTable*>(table);
  PackRecordArrays fresh;
  {
    // The lock covers only the exchange of the pending pointers; freeing the old arrays waits
    // until it is released.
    std::lock_guard lock(t->lock);
    fresh = t->pending;
    t->pending = PackRecordArrays{};
    t->pendingSet.store(false, std::memory_order_relaxed);
  }
  PackRecordArrays old = TakeArrays(t);
  t->count = fresh.count;
  t->records = fresh.records;
  t->groupCount = fresh.groupCount;
  t->groups = fresh.groups;
  t->tagOrder = fresh.tagOrder;
  FreeArrays(&old);
}

// A binary search. With keys 10, 20, 30, 40 and 30 wanted, mid is 1 first, 20 is too small, lo
// becomes 2 and the next mid hits. Where a key occurs twice, either record may be the answer.
const PackRecord* FindPackRecord(const PackRecordTable* table, int32_t key) {
  if (table == nullptr) return nullptr;
  TakeOverPackRecords(table);
  if (table->records == nullptr || table->count <= 0) return &table->fallback;
  int32_t lo = 0, hi = table->count - 1;
  while (lo <= hi) {
    const int32_t mid = lo + (hi - lo) / 2;
    const int32_t k = table->records[mid].key;
    if (k == key) return &table->records[mid];
    if (k < key) {
      lo = mid + 1;
    } else {
      hi = mid - 1;
    }
  }
  return &table->fallback;
}

const PackRecord* FindPackRecordInGroup(const PackRecordTable* table, int32_t groupKey, uint16_t sequence) {
  if (table == nullptr) return nullptr;
  TakeOverPackRecords(table);
  if (table->records == nullptr) return &table->fallback;
  // With groups built, only the group's unbroken run is searched, and a miss there ends the search
  // without walking the whole table.
  if (table->groups != nullptr && groupKey >= 0 && groupKey < table->groupCount) {
    const PackRecordGroup& g = table->groups[groupKey];
    for (uint32_t i = g.first; i < uint32_t(g.first) + g.runLength && i < uint32_t(table->count); ++i) {
      const PackRecord& r = table->records[i];
      if (r.groupKey == groupKey && r.sequence == sequence) return &r;
    }
    return &table->fallback;
  }
  // Reached when there are no groups or the key lies outside them, as a negative key does.
  for (int32_t i = 0; i < table->count; ++i) {
    const PackRecord& r = table->records[i];
    if (r.groupKey == groupKey && r.sequence == sequence) return &r;
  }
  return &table->fallback;
}

int32_t TestPackRecordFlag(const PackRecord* record) {
  // A flagId of -1 marks a record without a flag, and the answer is then 0.
  if (record == nullptr || record->flagId == -1) return 0;
  return TestIdFlag(record->flagId, 1);
}

PackRecordSet::PackRecordSet() {
  PackRecordTableInit(&table);
  ResetPackRecordSlots(this);
}

PackRecordSet::~PackRecordSet() {
  // Pending arrays are brought into the table first, so the clear that follows frees them and no
  // load is left behind.
  TakeOverPackRecords(&table);
  ClearPackRecordTable(&table);
}

void ResetPackRecordSlots(PackRecordSet* set) {
  if (set == nullptr) return;
  for (PackRecordSelectionSlot& s : set->slots) s = PackRecordSelectionSlot{};
}

const PackRecord* FindPackRecordByTag(const PackRecordSet* set, uint8_t kind, uint16_t offset, int32_t tag) {
  if (set == nullptr) return nullptr;
  const PackRecordTable* table = &set->table;
  TakeOverPackRecords(table);
  if (table->groups == nullptr) return &table->fallback;
  // The first group of the kind and tag.
  const PackRecordGroup* found = nullptr;
  if (table->tagOrder != nullptr) {
    // The first word is the number of entries, so the search range starts one word later.
    const uint32_t* begin = table->tagOrder + 1;
    const uint32_t* end = begin + table->tagOrder[0];
    // The comparison uses the captured kind and tag; the 0 passed as the searched value is
    // ignored. It must order groups as BuildPackRecordGroups sorted them, by kind and then by tag.
    const uint32_t* at = std::lower_bound(begin, end, 0u, [&](uint32_t g, uint32_t) {
      const PackRecordGroup& group = table->groups[g];
      return group.kind != kind ? group.kind < kind : group.tag < tag;
    });
    // The lower bound is only the first group that is not smaller, so it still has to be checked
    // for equality.
    if (at != end && table->groups[*at].kind == kind && table->groups[*at].tag == tag)
      found = &table->groups[*at];
  } else {
    for (int32_t g = 0; g < table->groupCount && found == nullptr; ++g)
      if (table->groups[g].kind == kind && table->groups[g].tag == tag) found = &table->groups[g];
  }
  if (found == nullptr) return &table->fallback;
  // The offset is checked against the whole table, not the group's run: with first 10, length 2
  // and offset 3 the answer is record 13. The 64-bit sum cannot wrap.
  const uint64_t index = uint64_t(found->first) + offset;
  if (table->records != nullptr && index < uint64_t(table->count)) return &table->records[index];
  return &table->fallback;
}

int32_t ParsePackRecords(PackRecordSet* set, const uint8_t* data, uint32_t size) {
  if (set == nullptr || data == nullptr || size == 0) return 0;
  const ByteView file(data, size);
  const uint32_t fileCount = file.BE32(4).value_or(0);
  const uint32_t tableSize = file.BE32(8).value_or(0);
  // Both counts are limited before use: one gives the records to read from the file, the other the
  // slots to allocate. They may differ, because skipped records take no slot.
  if (fileCount < 1 || fileCount > uint32_t(kPackRecordLimit)) return 0;
  if (tableSize < 1 || tableSize > uint32_t(kPackRecordLimit)) return 0;
  // Every file record must be there: a shorter file is refused whole.
  if (!file.Has(kPackRecordFileHeader, size_t(fileCount) * kPackRecordFileRecord)) return 0;
  // Built aside, then handed over (see the header).
  PackRecordTable staging;
  AllocPackRecords(&staging, int32_t(tableSize), set->heap);
  int32_t out = 0;
  uint16_t sequence = 0;
  for (uint32_t i = 0; i < fileCount; ++i) {
    const ByteView r = file.From(kPackRecordFileHeader + size_t(i) * kPackRecordFileRecord);
    const uint32_t options = r.BE32(60).value_or(0);
    // A record with this bit is left out and takes no sequence number, but its option 0x2 still
    // restarts the numbering for the next one.
    if ((r.BE16(64).value_or(0) & 1) != 0) {
      if (options & 0x2) sequence = 0;
      continue;
    }
    if (out >= int32_t(tableSize)) break;
    StorePackRecord(&staging, out, ConvertFileRecord(r, sequence));
    ++out;
    // Option 0x2 closes a series after its own record. Of three records with the option on the
    // second, the sequences are 0, 1, 0.
    sequence = (options & 0x2) ? 0 : uint16_t(sequence + 1);
  }
  BuildPackRecordGroups(&staging, set->heap);
  PackRecordArrays fresh = TakeArrays(&staging);
  PackRecordArrays unseen;
  {
    std::lock_guard lock(set->table.lock);
    // A load the game thread never took over is nobody's: freed here.
    unseen = set->table.pending;
    // The arrays are stored before the flag is raised, so a thread that sees the flag also finds
    // them complete.
    set->table.pending = fresh;
    set->table.pendingSet.store(true, std::memory_order_release);
  }
  FreeArrays(&unseen);
  return 1;
}

// The last heap is the default until LoadPackRecordSetResource names another.
PackRecordSetResource::PackRecordSetResource() { heap = int32_t(LastHeapIndex()); }

PackRecordSetResource::~PackRecordSetResource() {
  // No completion may reach the records while they go.
  ResourceHandleDestroy(this);
  {
    std::lock_guard lock(table.lock);
    // Only a load that was never taken over is freed here; the arrays in use go with the set's own
    // destructor.
    FreeArrays(&table.pending);
    table.pendingSet.store(false);
  }
}

uint32_t PackRecordSetResource::OnData(uint8_t* buffer, uint32_t size) {
  LoadPackRecordSet(this, buffer, size);
  // The records were converted into their own arrays, so nothing points into the buffer once the
  // load returns.
  if (ownsLoadedBuffer != 0 && buffer != nullptr) HeapFree(buffer, kAllocPlain);
  return 0;
}

void LoadPackRecordSetResource(PackRecordSetResource* resource, const char* name, int32_t heap,
                               void* target) {
  if (resource == nullptr) return;
  // Set before the load starts, because the tables are allocated from this heap when the data
  // arrives.
  resource->heap = heap;
  ResourceHandleLoad(resource, name, target);
}

// Answers 0 on every path, so the result does not tell whether records were loaded.
uint32_t LoadPackRecordSet(PackRecordSetResource* resource, const uint8_t* pack, uint32_t size) {
  if (resource == nullptr || pack == nullptr) return 0;
  PachHandle handle;
  PachOpen(&handle, pack, size, 0);
  const int32_t index = PachFindEntry(&handle, 0);
  const uint32_t unpacked = index >= 0 ? PachEntryUnpackedSize(&handle, index) : 0;
  if (unpacked != 0) {
    uint8_t* scratch = nullptr;
    {
      // The scratch buffer comes from the top of the last heap.
      ScopedThreadHeap last(LastHeapIndex());
      SetAllocFromTop();
      scratch = static_cast<uint8_t*>(AllocHeapBlock(unpacked, kAllocPlain));
    }
    if (scratch != nullptr) {
      // If the entry cannot be unpacked, nothing is parsed and the set keeps the records it had.
      if (PachUnpackEntry(&handle, scratch, index, unpacked) != 0)
        ParsePackRecords(resource, scratch, unpacked);
      HeapFree(scratch, kAllocPlain);
    }
  }
  PachRelease(&handle);
  return 0;
}
