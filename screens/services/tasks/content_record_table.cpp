#include "screens/services/tasks/content_record_table.h"

#include "engine/core/heap_object.h"
#include "engine/core/thread_heap.h"
#include "screens/services/tasks/content_entry.h"

namespace {

// The kind a catalog item's type code stands for (0: none) and whether its
// sub-id is the item's value 1 (its second value).
struct ContentTypeMapping {
  uint32_t kind;
  bool subIdFromSecondValue;
};

ContentTypeMapping MapContentTypeCode(uint32_t typeCode) {
  switch (typeCode) {
    case 1:
    case 11:
      return {1, false};
    case 2:
    case 12:
      return {2, false};
    case 3:
    case 13:
      return {3, false};
    case 4:
    case 14:
      return {4, false};
    case 5:
    case 6:
    case 15:
      return {5, false};
    case 7:
    case 17:
      return {7, true};
    case 8:
      return {8, false};
    case 10:
    case 16:
      return {10, false};
    default:
      return {0, false};
  }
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

uint32_t RecordTableKind1Ready(const ContentRecordTable* table, uint32_t id) {
  return RecordTableQuery(table, 1, true, id);
}
uint32_t RecordTableKind3Ready(const ContentRecordTable* table, uint32_t id) {
  return RecordTableQuery(table, 3, true, id);
}
uint32_t RecordTableKind3Known(const ContentRecordTable* table, uint32_t id) {
  return RecordTableQuery(table, 3, false, id);
}
uint32_t RecordTableKind5Ready(const ContentRecordTable* table, uint32_t id) {
  return RecordTableQuery(table, 5, true, id);
}
uint32_t RecordTableKind5Known(const ContentRecordTable* table, uint32_t id) {
  return RecordTableQuery(table, 5, false, id);
}
