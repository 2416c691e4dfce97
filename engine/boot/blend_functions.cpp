/*
 * Both blends clamp t, then scale b - a and add a in one fused step.
 */
#include "engine/boot/blend_functions.h"

#include <cmath>

#include "engine/boot/boot_data.h"

namespace {

float ClampUnit(float t) {
  if (t < boot_data::kUnitLow) return boot_data::kUnitLow;
  if (t > boot_data::kUnitHigh) return boot_data::kUnitHigh;
  return t;
}

}  // namespace

float ClampedLerp(float t, float a, float b) {
  const float u = ClampUnit(t);
  const float d = b - a;
  return std::fma(d, u, a);
}

// With t = 0.25, a = 10 and b = 20, s is 0.1875 - 0.03125 = 0.15625, giving 11.5625.
float SmoothLerp(float t, float a, float b) {
  const float u = ClampUnit(t);
  const float d = b - a;
  const float q = u * u;
  const float c = u * q;
  const float m = c * boot_data::kSmoothCubicA;
  const float s = std::fma(q, boot_data::kSmoothSquareB, -m);
  return std::fma(s, d, a);
}
