// A stage object's parameter record: the float parameters of its model that
// one value is written into at once (the fade of the object draw).
#pragma once

#include <cstdint>

struct PartObject {
  float** paramTargets;
  uint32_t paramCount;
  float paramValue;
};

// No targets, the initial value.
void InitPartObject(PartObject* record);
// Writes the value into every target when it differs from the last one.
void SetPartObjectValue(PartObject* record, float value);
// Frees the target array (array kind) and clears it.
void ReleasePartObject(PartObject* record);
