// A stage object's parameter record: the float parameters of its model that
// one value is written into at once (the fade of the object draw).
#pragma once

#include <cstdint>

class ModelRenderNode;

struct PartObject {
  float** paramTargets;
  uint32_t paramCount;
  float paramValue;
};

// No targets, the initial value.
void InitPartObject(PartObject* record);
// Writes the value into every target when it differs from the last one.
void SetPartObjectValue(PartObject* record, float value);
// Collects the targets from a set-up model: the value of every bound
// parameter record whose 16-byte name is the fade parameter's, batch by
// batch (no fixed limit); none when nothing matches. The value stays.
// Earlier targets are freed first.
void InitPartObjectFromModel(PartObject* record, const ModelRenderNode* model);
// Frees the target array (array kind) and clears it.
void ReleasePartObject(PartObject* record);
