// The values of the match flow's steps that the game data fixes, each with
// why it has this value.
#pragma once

#include <cstdint>

// The length of the shared fades in and out of black at 60 Hz; the fade task
// turns it into 6 frames on a 50 or 25 Hz display.
inline constexpr uint32_t kFlowFadeFrames = 8;
// The clearing fade runs over a single frame.
inline constexpr uint32_t kFlowClearFadeFrames = 1;
// Opacity of a fully covering fade colour.
inline constexpr int32_t kFadeOpaque = 255;
