// The content record table: what the installed content packages provide,
// condensed from their catalogs' item records into unique {kind, id,
// sub-id, state} records (state 2 available, 1 listed only).
#pragma once

#include <cstdint>

#include "screens/services/service_data.h"

struct ContentEntry;

struct ContentRecord {
  uint32_t kind = 0;
  uint32_t id = 0;
  uint32_t subId = 0;
  uint32_t state = kContentRecordUnlisted;
};

struct ContentRecordTable {
  ContentRecord* records = nullptr;  // heap block (array kind), or null
  uint32_t capacity = 0;
  int32_t count = 0;
};

struct ContentRecordKey {
  uint32_t kind;
  uint32_t id;
  uint32_t subId;
};

void InitContentRecordTable(ContentRecordTable* table);
// Frees the records; everything 0.
void ResetContentRecordTable(ContentRecordTable* table);
// Rebuilds the table from the item records of the listed entries (nulls
// skipped), on heap 0. When the records cannot be allocated the table
// stays empty, with capacity 0.
void BuildContentRecordTable(ContentRecordTable* table, ContentEntry* const entries[kMaxContentEntries]);
const ContentRecord* FindContentRecord(const ContentRecordTable* table, const ContentRecordKey& key);
// The item's record of the kind with sub-id 0: with needAvailable, 1 only
// when it is available; otherwise 1 when it is listed at all.
uint32_t RecordTableQuery(const ContentRecordTable* table, uint32_t kind, bool needAvailable, uint32_t id);
uint32_t RecordTableReadySlotAvailable(const ContentRecordTable* table, uint32_t id);
uint32_t RecordTableListedSlotAAvailable(const ContentRecordTable* table, uint32_t id);
uint32_t RecordTableListedSlotAListed(const ContentRecordTable* table, uint32_t id);
uint32_t RecordTableListedSlotBAvailable(const ContentRecordTable* table, uint32_t id);
uint32_t RecordTableListedSlotBListed(const ContentRecordTable* table, uint32_t id);
