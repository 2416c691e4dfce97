/*
 * Turns a brightness level into a 256-entry table shared by red, green and blue. The level and the
 * dirty mark are set separately, and ApplyGammaRamp does the work when it finds the mark. Callers
 * store the level first, then mark.
 */
#include "render/display/gamma_ramp.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "engine/math/saturating_truncate.h"
#include "render/display/display_data.h"
#include "render/renderer.h"

GammaRamp* gGammaRamp = nullptr;

GammaRamp* InitGammaRamp(void* block) {
  if (block == nullptr) return nullptr;
  auto* ramp = static_cast<GammaRamp*>(block);
  // The ramps are built before the device first sees them; they start at
  // zero only so that no byte of the object is left undefined.
  ramp->ramps = d3d::GammaRampRecord{};
  // The block is raw memory, so the atomics are constructed in place before any load or store.
  new (&ramp->level) std::atomic<float>(kGammaInitialLevel);
  new (&ramp->dirty) std::atomic<uint32_t>(0);
  gGammaRamp = ramp;
  return ramp;
}

void SetDisplayFlagA(GammaRamp* ramp) {
  if (ramp) ramp->dirty.store(1, std::memory_order_release);
}

void DisplayFloatRoutineA(GammaRamp* ramp, float level) {
  if (ramp) ramp->level.store(level, std::memory_order_relaxed);
}

// Index 5 gives 1.0; 10 and above give 1.5.
float DisplayFloatRoutineB(uint32_t index) {
  return kGammaLevelPresets[std::min(index, kGammaLevelPresetCount - 1)];
}

void ApplyGammaRamp(GammaRamp* ramp) {
  // This acquire pairs with the release in SetDisplayFlagA, so a level stored before the mark is
  // seen here.
  if (ramp == nullptr || ramp->dirty.load(std::memory_order_acquire) == 0) return;
  const float scaled = kGammaLevelScale * ramp->level.load(std::memory_order_relaxed);
  // Past 90 degrees the tangent turns negative: level 3 would give slope -1 and an all-black ramp.
  const float angle = std::min(scaled, kGammaAngleCeiling);
  const float slope = float(std::tan(double(angle)));
  for (uint32_t i = 0; i < 256; ++i) {
    const float rising = float(i) * slope;
    // At level 1.5 the slope is about 2.414, so entries from 106 up are held at 65535.
    const float v = std::clamp(rising * kGammaEntryScale, kGammaRampLow, kGammaRampHigh);
    const auto entry = uint16_t(uint64_t(TruncateSaturating64(v)) & 0xFFFF);
    ramp->ramps.red[i] = ramp->ramps.green[i] = ramp->ramps.blue[i] = entry;
  }
  if (d3d::Device* device = GetGraphicsDevice(gRenderer.load()))
    device->SetGammaRamp(kGammaRampApplyFlags, &ramp->ramps);
  ramp->dirty.store(0, std::memory_order_release);
}
