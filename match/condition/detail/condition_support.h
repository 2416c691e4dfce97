// Helpers the condition's units share: the frame timing words it reads, the
// game data's tables with their neutral values, and the actor's tasks.
#pragma once

#include <cstdint>

#include "engine/math/saturating_truncate.h"
#include "engine/slots/slot_data_tables.h"
#include "match/actors/actor.h"
#include "match/motion/task_lmog.h"
#include "render/display_timing.h"
#include "render/render_data.h"

namespace chp_detail {

// The display timing block's fields as the condition reads them, each where
// its use reads it: the frames-per-second float that recovery divides by
// (`timingRate`: the block's rate constant B, the constant divided by the
// frame step; the 60 Hz set's value before the display rate is set), the
// playback scale of the frame (`timingScale`, the frame step), and the word
// the two countdowns are multiples of (`timingFrames`, the milliseconds per
// frame). The random pause reads the display-rate word itself.
inline float TimingRate() {
  return gDisplayTiming.rateConstantB != 0.0f ? gDisplayTiming.rateConstantB
                                              : kFrameRateConstants[0].constantB;
}
inline float TimingScale() { return gDisplayTiming.frameStep; }
inline int32_t TimingFrames() { return int32_t(gDisplayTiming.millisecondsPerFrame); }
inline int32_t DisplayRateWord() { return int32_t(gDisplayTiming.frameRate); }

// v held between lo and hi; lo is tested first, so where hi lies below lo a
// v below lo gets lo.
inline float HeldBetween(float v, float lo, float hi) {
  if (v < lo) return lo;
  if (v > hi) return hi;
  return v;
}

// The level table, or null when absent or empty.
inline const SlotDataTable<LevelRateRow>* LevelTable() {
  const SlotDataTables* data = gSlotDataTables;
  if (data == nullptr || data->levelRates == nullptr || data->levelRates->rows == nullptr ||
      data->levelRates->count <= 0)
    return nullptr;
  return data->levelRates;
}

// Entry `index` of a float table, or `fallback` when the table is absent or
// too short.
inline float TableFloat(const SlotDataTable<float>* table, int32_t index, float fallback) {
  if (table == nullptr || table->rows == nullptr || index < 0 || index >= table->count) return fallback;
  return table->rows[index];
}

// The 'lMoG' task's ten playback steps := value.
inline void SetLayerSteps(const Actor* actor, float value) {
  TasklMoG* lmog = actor != nullptr ? LinkedRecord(actor) : nullptr;
  if (lmog == nullptr) return;
  for (int32_t k = 0; k < kLmogMotionLayers; ++k) {
    lmog->channels[k].speed = value;
    lmog->channels[k].pairedSpeed = value;
  }
}

}  // namespace chp_detail
