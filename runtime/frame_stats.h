// Frame statistics shown by the debug overlay.
#pragma once

#include <cstdint>

namespace zorn {

struct FrameStats {
  uint64_t frameCount = 0;       // frames presented since start
  double frameTimeMs = 0.0;      // duration of the last frame
  double framesPerSecond = 0.0;  // averaged over the recent frames
};

}  // namespace zorn
