// Values of the game data that the palette operations use: the background
// scale of the palette flattening (the skin's colour presets are in
// appearance_data.h).
// Chosen here once; tests read them from here.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace colour_data {

// The background colour of a flattened palette range is scaled by this (a
// darkened backdrop behind translucent entries).
inline constexpr float kBackgroundScale = 0.75f;

}  // namespace colour_data
