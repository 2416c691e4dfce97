/*
 * Gathers pointers to the float parameters of one name in a model's batches, then writes a value
 * through them all at once. InitPartObject must come first, since collecting frees whatever array
 * the record holds. The pointers lead into the model's own records, so the model must outlive
 * their use.
 */
#include "match/arena/stage/part_object.h"

#include <cstring>
#include <vector>

#include "engine/core/engine_heap.h"
#include "engine/core/heap_object.h"
#include "match/arena/arena_data.h"
#include "render/passes/node/model_render_node.h"

void InitPartObject(PartObject* record) {
  record->paramTargets = nullptr;
  record->paramCount = 0;
  record->paramValue = kPartObjectInitialValue;
}

void SetPartObjectValue(PartObject* record, float value) {
  // The test is against the last value set, not the targets' contents: targets collected since
  // then stay unwritten until a different value comes.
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

void InitPartObjectFromModel(PartObject* record, const ModelRenderNode* model) {
  if (record == nullptr) return;
  ReleasePartObject(record);
  std::vector<float*> found;
  // The batch count is the low 16 bits of the field.
  const uint32_t batches = model != nullptr && model->batchViews != nullptr ? model->batchCount & 0xFFFFu : 0;
  char name[16] = {};
  std::memcpy(name, kPartObjectParamName, sizeof kPartObjectParamName);
  for (uint32_t b = 0; b < batches; ++b) {
    const ModelBatchView& view = model->batchViews[b];
    if (view.valueRecords == nullptr) continue;
    for (uint32_t j = 0; j < view.parameterCount; ++j) {
      const uint8_t* value = view.valueRecords[j];
      // All 16 bytes are compared, zero padding included, so a longer name with the same beginning
      // does not match.
      if (value == nullptr || std::memcmp(value, name, sizeof name) != 0) continue;
      found.push_back(reinterpret_cast<float*>(const_cast<uint8_t*>(value) + kValueRecordDataOffset));
    }
  }
  if (found.empty()) return;
  auto* targets = static_cast<float**>(AllocHeapBlock(uint32_t(found.size() * sizeof(float*)), kAllocArray));
  if (targets == nullptr) return;
  std::memcpy(targets, found.data(), found.size() * sizeof(float*));
  record->paramTargets = targets;
  record->paramCount = uint32_t(found.size());
}
