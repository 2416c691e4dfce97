/*
 * Reads, releases and tears down the records of one global holder; the teardown runs the same
 * per-record release that a single record gets.
 */
#include "match/actors/resource_record.h"

#include "engine/core/heap_object.h"

ActorResourceRecords* gActorResourceRecords = nullptr;

ActorResourceRecord* GetRecord96Entry(ActorResourceRecords* holder, int32_t i) {
  if (!holder || i < 0 || i >= kActorResourceRecords) return nullptr;
  return &holder->records[i];
}

void ReleaseActorResourceRecord(ActorResourceRecord* record) {
  if (!record) return;
  if (record->array) HeapFree(record->array, kAllocArray);
  // Nulling the pointer makes a second release skip the free. modelValue, targetValue and
  // PartCount keep their old values.
  record->array = nullptr;
  record->count = 0;
  record->EntryOffset = 0xFFFFFFFFu;
  record->SlotDrawSet = nullptr;
}

void CreateActorResourceRecords() { CreateHeapSingleton(gActorResourceRecords); }

void DestroyActorResourceRecordsSingleton() {
  DestroyHeapSingleton(gActorResourceRecords, [](ActorResourceRecords* holder) {
    for (ActorResourceRecord& r : holder->records) ReleaseActorResourceRecord(&r);
  });
}
