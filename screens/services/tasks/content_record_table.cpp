#include "screens/services/tasks/content_record_table.h"

#include <iterator>

#include "engine/core/heap_object.h"
#include "engine/core/thread_heap.h"
#include "screens/services/tasks/content_entry.h"

namespace {

// The record kinds the unlock store asks of: the item slots whose items
// the content may make available (slot 1) or list as well (slots 3 and 5).
constexpr uint32_t kReadySlot = 1;
constexpr uint32_t kListedSlotA = 3;
constexpr uint32_t kListedSlotB = 5;

// The kind a catalog item's type code stands for (0: none) and whether its
// sub-id is the item's value 1 (its second value).
struct ContentTypeMapping {
  uint32_t kind;
  bool subIdFromSecondValue;
};

// By type code: the codes from 11 on are the same kinds as those below
// them (6 is a second code of kind 5, 16 one of kind 10); 0, 9 and codes
// above 17 stand for none. Kind 7 takes its sub-id from the second value.
constexpr ContentTypeMapping kContentTypeMappings[18] = {
    {0, false}, {1, false}, {2, false}, {3, false}, {4, false},  {5, false},
    {5, false}, {7, true},  {8, false}, {0, false}, {10, false}, {1, false},
    {2, false}, {3, false}, {4, false}, {5, false}, {10, false}, {7, true},
};

ContentTypeMapping MapContentTypeCode(uint32_t typeCode) {
  return typeCode < std::size(kContentTypeMappings) ? kContentTypeMappings[typeCode]
                                                    : ContentTypeMapping{0, false};
}

void FreeContentRecords(ContentRecordTable* table) {
  if (table->records != nullptr) HeapFree(table->records, kAllocArray);
  table->records = nullptr;
  table->capacity = 0;
  table->count = 0;
}

}  // namespace

void InitContentRecordTable(ContentRecordTable* table) {
  table->records = nullptr;
  table->capacity = 0;
  table->count = 0;
}

void ResetContentRecordTable(ContentRecordTable* table) { FreeContentRecords(table); }

void BuildContentRecordTable(ContentRecordTable* table, ContentEntry* const entries[kMaxContentEntries]) {
  FreeContentRecords(table);
  uint64_t total = 0;
  for (uint32_t e = 0; e < kMaxContentEntries; ++e)
    if (entries[e] != nullptr) total += ContentEntryRecordCount(entries[e]);
  if (total == 0) return;
  {
    ScopedThreadHeap onHeapZero(0);
    // Sized in 64 bits: a size that does not fit is never requested.
    const uint64_t bytes = total * sizeof(ContentRecord);
    if (bytes <= 0xFFFFFFFFu)
      table->records = static_cast<ContentRecord*>(AllocHeapBlock(uint32_t(bytes), kAllocArray));
  }
  // Without the records nothing can be appended: the table lists nothing.
  if (table->records == nullptr) return;
  table->capacity = static_cast<uint32_t>(total);
  for (uint32_t e = 0; e < kMaxContentEntries; ++e) {
    const ContentEntry* entry = entries[e];
    if (entry == nullptr) continue;
    const uint32_t n = ContentEntryRecordCount(entry);
    for (uint32_t r = 0; r < n; ++r) {
      const CatalogItemRecord* source = ContentEntryRecord(entry, r);
      const ContentTypeMapping mapping = MapContentTypeCode(source->secondId);
      if (mapping.kind == 0) continue;
      const ContentRecordKey key{mapping.kind, source->values[0],
                                 mapping.subIdFromSecondValue ? source->values[1] : 0};
      const uint32_t state = source->availability == 0 ? kContentRecordAvailable : kContentRecordListed;
      bool found = false;
      for (int32_t i = 0; i < table->count; ++i) {
        ContentRecord& record = table->records[i];
        if (record.kind == key.kind && record.id == key.id && record.subId == key.subId) {
          if (state > record.state) record.state = state;
          found = true;
          break;
        }
      }
      if (found || static_cast<uint32_t>(table->count) >= table->capacity) continue;
      table->records[table->count++] = ContentRecord{key.kind, key.id, key.subId, state};
    }
  }
}

const ContentRecord* FindContentRecord(const ContentRecordTable* table, const ContentRecordKey& key) {
  if (table->records == nullptr) return nullptr;
  for (int32_t i = 0; i < table->count; ++i) {
    const ContentRecord& r = table->records[i];
    if (r.kind == key.kind && r.id == key.id && r.subId == key.subId) return &r;
  }
  return nullptr;
}

uint32_t RecordTableQuery(const ContentRecordTable* table, uint32_t kind, bool needAvailable, uint32_t id) {
  const ContentRecord* r = FindContentRecord(table, ContentRecordKey{kind, id, 0});
  if (r == nullptr) return 0;
  return needAvailable ? (r->state == kContentRecordAvailable ? 1 : 0)
                       : (r->state != kContentRecordUnlisted ? 1 : 0);
}

uint32_t RecordTableReadySlotAvailable(const ContentRecordTable* table, uint32_t id) {
  return RecordTableQuery(table, kReadySlot, true, id);
}
uint32_t RecordTableListedSlotAAvailable(const ContentRecordTable* table, uint32_t id) {
  return RecordTableQuery(table, kListedSlotA, true, id);
}
uint32_t RecordTableListedSlotAListed(const ContentRecordTable* table, uint32_t id) {
  return RecordTableQuery(table, kListedSlotA, false, id);
}
uint32_t RecordTableListedSlotBAvailable(const ContentRecordTable* table, uint32_t id) {
  return RecordTableQuery(table, kListedSlotB, true, id);
}
uint32_t RecordTableListedSlotBListed(const ContentRecordTable* table, uint32_t id) {
  return RecordTableQuery(table, kListedSlotB, false, id);
}
