#include "match/actors/param_record.h"

ActorSetupTableRecords* ActorSetupTable = nullptr;

ParamRecord* GetEntry80(ActorSetupTableRecords* table, int32_t i) {
  if (table == nullptr || i < 0 || i >= kActorSetupEntries) return nullptr;
  return &table->entries[i];
}
