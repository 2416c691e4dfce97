// The first distance class of a stage figure's point, before any cull has
// placed it by its distance from the view.
#pragma once

#include <cstdint>

#include "engine/math/math_types.h"

// 1 (far class) when the position's x or z lies beyond the far bounds
// (figure_data.h) on either side of the ring centre, else 0. A NaN
// coordinate compares false and leaves the point near.
int32_t ClassifyPointDistance(const Vector4& position);
