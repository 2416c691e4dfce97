// The turn-by-turn angle wrap: brings an angle (a rotation built from data)
// into the principal range of math_data.h, one full turn per step. Unlike
// the rotation builders' single wrap, it repeats until the angle is inside.
#pragma once

#include "engine/math/math_data.h"

// While the angle is above the upper bound a period is taken off, then
// while it is below the lower bound a period is added, each rounded to
// single precision. A NaN comes back unchanged. An angle a step cannot
// change (an infinity, or one so large that the period is lost in its
// rounding) is returned as it is instead of looping for ever.
inline float WrapAngle(float angle) {
  while (angle > kAngleUpperBound) {
    const float next = angle - kAnglePeriod;
    if (next == angle) return angle;
    angle = next;
  }
  while (angle < kAngleLowerBound) {
    const float next = angle + kAnglePeriod;
    if (next == angle) return angle;
    angle = next;
  }
  return angle;
}
