// The actor parameter record (ActorParamRecord, the record of an actor slot
// in the boot-created parameter table, read with GetEntry80): what a build
// gives an actor: its build id, indexes, heap and placement. The character
// construction reads `jobGroupOffset` (the record's SlotIndex: the job
// handler runs in group 13 + it) and `heapIndex`.
#pragma once

#include <cstdint>

#include "engine/math/math_types.h"

struct ParamRecord {
  uint32_t buildId = 0;
  uint8_t paramIndex = 0;
  uint8_t jobGroupOffset = 0;  // SlotIndex
  uint8_t furtherBytes[4] = {};
  float scaleA = 0.0f;
  uint32_t word = 0;
  uint32_t heapIndex = 0;  // the heap the fighter set-up selects
  Vector4 placementA{};
  Vector4 placementB{};
  float scaleB = 0.0f;
  uint8_t trailingBytes[4] = {};
};

// The record's defaults: build id 51200, param index 0xFF, slot index 0,
// the bytes 0, 0xFF, 0, 0, scale A 1.0, word and heap 0, both placements
// (0, 0, 0, 1), scale B 1.0, the trailing bytes 0, 0, 2, 0.
void InitParamRecord(ParamRecord* record);

// The boot-created parameter table: one record per actor of the table.
inline constexpr int32_t kActorParamEntries = 9;
struct ActorParamTable {
  ParamRecord entries[kActorParamEntries];
};
// Null while the table does not exist.
extern ActorParamTable* gActorParamTable;
// Entry i; null without a table or for an i outside it.
ParamRecord* GetEntry80(ActorParamTable* table, int32_t i);
// Boot creator and shutdown step.
void CreateActorParamTable();
void DestroyActorParamTableSingleton();
