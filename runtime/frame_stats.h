// Frame statistics shown by the debug overlay: the title's frames and, from
// its own frame timing, how long its game and render threads work and wait
// in a frame; what the window's last paint asked of the graphics library;
// the lag from a press to the screen.
#pragma once

#include <cstdint>

#include "runtime/paint_counts.h"

namespace zorn {

struct FrameStats {
  uint64_t frameCount = 0;       // frames the title has run
  double frameTimeMs = 0.0;      // duration of the last frame
  double framesPerSecond = 0.0;  // averaged over the recent frames

  // One thread's last frame: its work, the wait before it, and the highest
  // work of the recent frames.
  struct ThreadTimes {
    double workMs = 0.0;
    double idleMs = 0.0;
    double peakMs = 0.0;
  };
  // False while the title keeps no timing of its threads.
  bool hasThreadTimes = false;
  ThreadTimes gameThread;
  ThreadTimes renderThread;
  // False while no plug-in has counted a paint.
  bool hasPaintCounts = false;
  PaintCounts paint;
  // The lag from a press to the screen over the recent presses
  // (runtime/input_lag.h); none before the first.
  size_t inputLags = 0;
  double inputLagMedianMs = 0.0;
  double inputLagP99Ms = 0.0;
};

}  // namespace zorn
