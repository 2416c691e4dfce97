// Values of the front-end fighters that live in the game's data image,
// chosen here once, each with its reason.
#pragma once

#include <cstdint>

namespace fighter_data {

// A placement before any file is loaded: both fighters at the origin, unit
// further floats, and the w of every point handed to the points target, so
// the points are positions (w 1).
inline constexpr float kDefaultPoint[3] = {0.0f, 0.0f, 0.0f};
inline constexpr float kDefaultFloats[2] = {1.0f, 1.0f};
inline constexpr float kDefaultNinthValue = 1.0f;
inline constexpr float kPointW = 1.0f;
// The scale an appearance record without a match reads in its eight value
// words: unscaled.
inline constexpr float kSideEntryScale = 1.0f;
// The last word of a fighter's second appearance block: the w of a point,
// as the placement's points have.
inline constexpr float kAppearanceConstant = kPointW;

}  // namespace fighter_data
