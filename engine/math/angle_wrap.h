// The turn-by-turn angle wrap: brings an angle (a rotation built from data)
// into the principal range of math_data.h, one full turn per step. Unlike
// the rotation builders' single wrap, it repeats until the angle is inside.
#pragma once

#include "engine/math/math_data.h"

// While the angle is above the upper bound a period is taken off, then
// while it is below the lower bound a period is added, each rounded to
// single precision. A NaN comes back unchanged. The loops end only for an
// angle whose steps change it: callers pass finite angles of moderate size.
inline float WrapAngle(float angle) {
  while (angle > kAngleUpperBound) angle = angle - kAnglePeriod;
  while (angle < kAngleLowerBound) angle = angle + kAnglePeriod;
  return angle;
}
