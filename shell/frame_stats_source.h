// The debug overlay's frame statistics from the title's own frame timing:
// the engine's frame count and the frame timer's records of the game thread
// and of the render thread (its frame with the present).
#pragma once

#include <cstdint>
#include <functional>

#include "runtime/frame_stats.h"

namespace zorn {

// The last frame count and game-thread frame start the frames per second
// were counted from.
struct FrameRateWindow {
  uint64_t frameCount = 0;
  int64_t start = 0;
  double framesPerSecond = 0.0;
};

// The statistics as the title's threads last stored them; `window` carries
// the frames per second over about half a second of the title's clock
// (until the first half second: from the last frame's duration).
FrameStats ReadTitleFrameStats(FrameRateWindow& window);

// A frame statistics source for the application (UI thread).
std::function<FrameStats()> MakeTitleFrameStatsSource();

}  // namespace zorn
