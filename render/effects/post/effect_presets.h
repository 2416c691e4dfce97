// Effect presets and sample-offset tables: the routines the multi-pass
// effects call while preparing their passes. A preset record is a named
// set of ten effect values with a streak description (the view block),
// filled from the two preset tables of post_effect_data.h. The offset
// tables give the texel offsets of a 2 x 2 or 4 x 4 sample grid for a
// texture size. Nothing here records or touches render state.
#pragma once

#include <cstdint>

#include "engine/math/math_types.h"
#include "render/views/preset_view_block.h"

inline constexpr uint32_t kPresetNameBytes = 256;
inline constexpr uint32_t kPresetValueCount = 10;

struct EffectPresetRecord {
  char presetName[kPresetNameBytes];
  float presetValues[kPresetValueCount];
  uint32_t unusedWords[2];  // not written by these routines
  PresetViewBlock presetView;
};

// The view block zero-filled, the name cleared, value words 0-2 and 4-9 zero;
// value word 3 is left as it was.
void ResetEffectPresetRecord(EffectPresetRecord* record);
// The record from preset i of table A: the name by a bounded copy of 255
// (a cut name keeps 254 characters and the terminator), the values, and
// the view block from entry j of table B (j = entry i's view word).
// Answers 0. Mended: an i outside table A, or a j outside table B, leaves
// the record as it is (the console takes the tables on trust).
int32_t LoadEffectPreset(EffectPresetRecord* record, int32_t i);
// The preset loader's bounded name copy into a 256-byte field.
void CopyPresetName(char* destination, const char* name);
// The 16 or 4 offset vectors of a width x height texture: x and y of each
// vector written, z and w left. The effect argument is not read.
void BuildSampleOffsets4x4(const void* effect, int32_t width, int32_t height, Vector4* table);
void BuildSampleOffsets2x2(const void* effect, int32_t width, int32_t height, Vector4* table);
