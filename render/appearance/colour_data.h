// Values of the game data that the appearance helpers use: the colour
// presets of the skin and the background scale of the palette flattening.
// Chosen here once; tests read them from here.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace colour_data {

// Skin colour presets: eight 16-bit values each. Row k tints variant
// record k of an item entry; the values step through the palette ranges
// so that each preset is told apart from its neighbours.
inline constexpr int32_t kSkinColourPresetCount = 7;
inline constexpr std::array<std::array<uint16_t, 8>, kSkinColourPresetCount> kSkinColourPresets = [] {
  std::array<std::array<uint16_t, 8>, kSkinColourPresetCount> t{};
  for (int32_t k = 0; k < kSkinColourPresetCount; ++k)
    for (int32_t w = 0; w < 8; ++w) t[size_t(k)][size_t(w)] = uint16_t(32 * k + 4 * w);
  return t;
}();

// The background colour of a flattened palette range is scaled by this (a
// darkened backdrop behind translucent entries).
inline constexpr float kBackgroundScale = 0.75f;

}  // namespace colour_data
