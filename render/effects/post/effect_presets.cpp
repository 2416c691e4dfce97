/*
 * Fills preset records from two linked tables and computes sample-offset grids for the multi-pass
 * effects. LoadEffectPreset takes the name and values from table A, whose viewEntry picks the
 * table B row handed to SetupViewBlock.
 */
#include "render/effects/post/effect_presets.h"

#include <cstring>
#include <iterator>

#include "render/effects/post/post_effect_data.h"

void CopyPresetName(char* destination, const char* name) {
  // Stops at the terminator or after 255 bytes; a copy that stopped for the
  // count ends in a terminator in place of its last byte.
  size_t n = 0;
  while (name && n < kPresetNameBytes - 1 && name[n]) ++n;
  if (n) std::memcpy(destination, name, n);
  // A 254-character name is kept whole. One of 255 or more stops at n = 255, steps back to 254 and
  // loses what follows. A null name leaves n at 0 and gives an empty string.
  if (n == kPresetNameBytes - 1) --n;
  destination[n] = 0;
}

void ResetEffectPresetRecord(EffectPresetRecord* record) {
  if (record == nullptr) return;
  ViewFloatRoutineA(&record->presetView);
  std::memset(record->presetName, 0, sizeof record->presetName);
  for (uint32_t v = 0; v < kPresetValueCount; ++v)
    if (v != 3) record->presetValues[v] = kMatrixZero;
}

int32_t LoadEffectPreset(EffectPresetRecord* record, int32_t i) {
  if (record == nullptr || i < 0 || i >= int32_t(std::size(kEffectPresetTableA))) return 0;
  const EffectPresetA& a = kEffectPresetTableA[i];
  // Both indices are checked before the first write, so a rejected preset never leaves a
  // half-filled record.
  if (a.viewEntry < 0 || a.viewEntry >= int32_t(std::size(kEffectPresetTableB))) return 0;
  CopyPresetName(record->presetName, a.name);
  for (int v = 0; v < 5; ++v) {
    record->presetValues[v] = a.leadingValues[v];
    record->presetValues[5 + v] = a.trailingValues[v];
  }
  const EffectPresetB& b = kEffectPresetTableB[a.viewEntry];
  SetupViewBlock(&record->presetView, b.name, b.directionCount, b.passCount, b.length, b.attenuation,
                 b.baseAngle, b.spread, b.colourKey, b.spare);
  return 0;
}

// Offsets are in texels, scaled by the size of one texel: a width of 64 gives 1/64 = 0.015625 per
// step. Row r, column k lands in table[4 * r + k], so row 2, column 1 is entry 9. Width and height
// must not be 0, as both are divided by.
void BuildSampleOffsets4x4(const void*, int32_t width, int32_t height, Vector4* table) {
  const float rw = kMatrixOne / float(width), rh = kMatrixOne / float(height);
  float x[4];
  for (int k = 0; k < 4; ++k) x[k] = kSampleOffsets4x4[k] * rw;
  for (int r = 0; r < 4; ++r) {
    const float y = (float(r) - kSampleOffsets4x4[3]) * rh;
    for (int k = 0; k < 4; ++k) {
      table[4 * r + k].x = x[k];
      table[4 * r + k].y = y;
    }
  }
}

// Same scheme with two columns: row r fills table[2 * r] and table[2 * r + 1].
void BuildSampleOffsets2x2(const void*, int32_t width, int32_t height, Vector4* table) {
  const float rw = kMatrixOne / float(width), rh = kMatrixOne / float(height);
  for (int r = 0; r < 2; ++r) {
    const float y = (float(r) - kSampleOffsets2x2[1]) * rh;
    table[2 * r].x = kSampleOffsets2x2[0] * rw;
    table[2 * r].y = y;
    table[2 * r + 1].x = kSampleOffsets2x2[1] * rw;
    table[2 * r + 1].y = y;
  }
}
