// The latest frame the guest presented, as the Direct3D stand-in describes it;
// the GPU plug-in draws the latest one.
#pragma once

#include <cstdint>
#include <optional>

namespace zorn {

struct GuestFrame {
  uint64_t frameNumber = 0;
  uint32_t clearColorArgb = 0xFF000000u;  // A in the top byte, then R, G, B
  float clearDepth = 1.0f;
  int32_t viewportX = 0, viewportY = 0;
  uint32_t viewportWidth = 0, viewportHeight = 0;  // 0 x 0: the whole window
  uint32_t presentInterval = 1;
};

// Any thread; the Direct3D stand-in calls it at present.
void SubmitGuestFrame(const GuestFrame& frame);
// The latest submitted frame; nothing before the first.
std::optional<GuestFrame> LatestGuestFrame();
// Forgets the submitted frames (tests, title end).
void ResetGuestFrames();

}  // namespace zorn
