#include "match/actors/param_record.h"

#include "engine/core/heap_object.h"

ActorParamTable* gActorParamTable = nullptr;

void InitParamRecord(ParamRecord* record) {
  if (!record) return;
  *record = ParamRecord{};
  record->buildId = 51200;
  record->paramIndex = 0xFF;
  record->jobGroupOffset = 0;
  record->furtherBytes[1] = 0xFF;
  record->scaleA = 1.0f;
  record->placementA = Vector4{0.0f, 0.0f, 0.0f, 1.0f};
  record->placementB = Vector4{0.0f, 0.0f, 0.0f, 1.0f};
  record->scaleB = 1.0f;
  record->trailingBytes[2] = 2;
}

ParamRecord* GetEntry80(ActorParamTable* table, int32_t i) {
  if (!table || i < 0 || i >= kActorParamEntries) return nullptr;
  return &table->entries[i];
}

void CreateActorParamTable() {
  CreateHeapSingleton(gActorParamTable, [](void* memory) {
    auto* table = new (memory) ActorParamTable();
    for (ParamRecord& r : table->entries) InitParamRecord(&r);
    return table;
  });
}

void DestroyActorParamTableSingleton() {
  DestroyHeapSingleton(gActorParamTable, [](ActorParamTable*) {});
}
