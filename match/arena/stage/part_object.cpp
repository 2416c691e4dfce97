#include "match/arena/stage/part_object.h"

#include "engine/core/engine_heap.h"
#include "match/arena/arena_data.h"

void InitPartObject(PartObject* record) {
  record->paramTargets = nullptr;
  record->paramCount = 0;
  record->paramValue = kPartObjectInitialValue;
}

void SetPartObjectValue(PartObject* record, float value) {
  if (record == nullptr || value == record->paramValue) return;
  for (uint32_t i = 0; i < record->paramCount; ++i)
    if (record->paramTargets[i] != nullptr) *record->paramTargets[i] = value;
  record->paramValue = value;
}

void ReleasePartObject(PartObject* record) {
  if (record == nullptr) return;
  if (record->paramTargets != nullptr) HeapFree(record->paramTargets, kAllocArray);
  record->paramTargets = nullptr;
  record->paramCount = 0;
}
