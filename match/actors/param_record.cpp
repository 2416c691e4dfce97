/*
 * Builds, looks up and tears down the table of set-up records, together with the slot map and the
 * two shared blocks that live and die with it. The map points into the table's own memory, so it
 * is set once the records exist and withdrawn before that memory is freed.
 */
#include "match/actors/param_record.h"

#include <new>

#include "engine/core/engine_heap.h"
#include "engine/core/heap_object.h"
#include "engine/records/slot_data.h"
#include "match/tasks/scene_hold.h"
#include "match/tasks/shared_record_block_b.h"

ParamRecordTable* ActorSetupTable = nullptr;

void InitParamRecord(ParamRecord* record) {
  if (record == nullptr) return;
  *record = ParamRecord{};
  // The field defaults leave all four parameters 0, so this one is set after the reset.
  record->params[2] = 2;
}

ParamRecord* FindParamRecord(ParamRecordTable* table, int32_t i) {
  if (table == nullptr || i < 0 || i >= kActorSetupEntries) return nullptr;
  return &table->entries[i];
}

void InitParamRecordShort(ShortParamRecord* record) {
  if (record != nullptr) *record = ShortParamRecord{};
}

ShortParamRecord* FindShortParamRecord(ParamRecordTable* table, int32_t i) {
  if (table == nullptr || i < 0 || i >= kShortSetupEntries) return nullptr;
  return &table->shortEntries[i];
}

void ReleaseRecordBlock(ShortParamRecord* record) {
  if (record == nullptr || record->flag != 0 || record->ownsMatchRecord == 0) return;
  HeapFree(record->matchRecord, kAllocArray);
  record->matchRecord = nullptr;
  // With ownership cleared, a second call returns early instead of freeing again.
  record->ownsMatchRecord = 0;
}

ParamRecordTable* ConstructParamRecordTable(void* memory) {
  auto* table = new (memory) ParamRecordTable();
  for (ShortParamRecord& r : table->shortEntries) InitParamRecordShort(&r);
  for (ParamRecord& r : table->entries) InitParamRecord(&r);
  table->trailingWords[0] = table->trailingWords[1] = 0;
  // The indices follow the initialisation because that resets them to 0.
  for (int32_t i = 0; i < kShortSetupEntries; ++i) table->shortEntries[i].slot = uint8_t(i);
  for (int32_t i = 0; i < kActorSetupEntries; ++i) table->entries[i].index = uint8_t(i);
  // The record slot resolution reads the actor records' slot bytes.
  SetParticipantSlotMap(&table->entries[0].rootSlotId, kActorSetupEntries, sizeof(ParamRecord));
  CreateHeapSingleton(gSharedRecordBlockA, &ConstructSharedRecordBlockA);
  CreateHeapSingleton(gSharedRecordBlockB, &ConstructSharedRecordBlockB);
  return table;
}

void DestroyParamRecordTable(ParamRecordTable*) {
  // Withdrawn first, while the table is still allocated, so slot resolution is not left with a
  // pointer into freed records.
  SetParticipantSlotMap(nullptr, 0);
  DestroyHeapSingleton(gSharedRecordBlockB, &DestroySharedRecordBlockB);
  DestroyHeapSingleton(gSharedRecordBlockA, &FreeHeldBlock);
}

void CreateActorSetupTable() { CreateHeapSingleton(ActorSetupTable, &ConstructParamRecordTable); }

void DestroyActorSetupTableSingleton() { DestroyHeapSingleton(ActorSetupTable, &DestroyParamRecordTable); }
