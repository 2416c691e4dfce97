#include "match/actors/param_record.h"

#include <new>

#include "engine/core/heap_object.h"

ActorSetupTableRecords* ActorSetupTable = nullptr;

void InitParamRecord(ParamRecord* record) {
  if (record == nullptr) return;
  *record = ParamRecord{};
  record->params[2] = 2;
}

ParamRecord* GetEntry80(ActorSetupTableRecords* table, int32_t i) {
  if (table == nullptr || i < 0 || i >= kActorSetupEntries) return nullptr;
  return &table->entries[i];
}

void InitParamRecordShort(ShortParamRecord* record) {
  if (record != nullptr) *record = ShortParamRecord{};
}

ShortParamRecord* GetEntry36(ActorSetupTableRecords* table, int32_t i) {
  if (table == nullptr || i < 0 || i >= kShortSetupEntries) return nullptr;
  return &table->shortEntries[i];
}

void CreateActorSetupTable() {
  CreateHeapSingleton(ActorSetupTable, [](void* memory) {
    auto* table = new (memory) ActorSetupTableRecords();
    for (ParamRecord& r : table->entries) InitParamRecord(&r);
    return table;
  });
}

void DestroyActorSetupTableSingleton() {
  DestroyHeapSingleton(ActorSetupTable, [](ActorSetupTableRecords*) {});
}
