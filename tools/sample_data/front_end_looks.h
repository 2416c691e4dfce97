// The sample front end's looks, shared by the scenes of the display slots:
// the panels' and rows' colours and the height of a line of text.
#pragma once

#include <cstdint>

#include "tools/fixtures/scene_composer.h"
#include "tools/sample_data/sample_data.h"

namespace sample_data::looks {

inline constexpr float kLine = kSampleFontLineHeight;
inline constexpr fixtures::SceneColour kDimmer{0.0f, 0.0f, 0.0f, 0.55f};
inline constexpr fixtures::SceneColour kPanel{0.10f, 0.13f, 0.28f, 0.96f};
inline constexpr fixtures::SceneColour kBand{0.55f, 0.12f, 0.10f, 1.0f};
inline constexpr fixtures::SceneColour kStrip{0.0f, 0.0f, 0.0f, 0.5f};
inline constexpr fixtures::SceneColour kRow{0.16f, 0.20f, 0.36f, 1.0f};
inline constexpr fixtures::SceneColour kRowSelected{0.95f, 0.75f, 0.20f, 1.0f};
inline constexpr fixtures::SceneColour kHighlight{0.95f, 0.75f, 0.20f, 0.55f};
inline constexpr fixtures::SceneColour kInk{1.0f, 1.0f, 1.0f, 1.0f};

// An element or node number of the game's data as the composer takes it.
constexpr uint32_t U(int32_t n) { return uint32_t(n); }

}  // namespace sample_data::looks
