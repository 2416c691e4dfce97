// Values of the render context layer that live in the game's constant data,
// chosen once here; tests read them from this header.
#pragma once

#include <cstdint>

#include "sdk/d3d/d3d_types.h"

// Depth range of a new render context's viewport: the device's whole range.
inline constexpr float kContextMinDepth = 0.0f;
inline constexpr float kContextMaxDepth = 1.0f;

// The render states of the three stencil operations (fail, depth-fail,
// pass) of face 1 and face 2: the device's clockwise and counter-clockwise
// stencil-operation states.
inline constexpr uint32_t kStencilOpStates[2][3] = {
    {d3d::rs::kStencilFail, d3d::rs::kStencilZFail, d3d::rs::kStencilPass},
    {d3d::rs::kCcwStencilFail, d3d::rs::kCcwStencilZFail, d3d::rs::kCcwStencilPass},
};
// Recorded value per game stencil-operation code: the game numbers the
// operations as the device does (keep, zero, replace, increment clamped,
// decrement clamped, invert, increment, decrement). A code past the table
// records nothing, like every other code without a translation.
inline constexpr uint32_t kStencilOpValues[] = {0, 1, 2, 3, 4, 5, 6, 7};
inline constexpr uint32_t kStencilOpValueCount = sizeof(kStencilOpValues) / sizeof(kStencilOpValues[0]);
