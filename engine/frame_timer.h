// The engine's frame timing block: the display mode and the rates the game
// logic converts seconds and speeds with. Written by the frame loop's
// set-up; read everywhere else.
#pragma once

#include <cstdint>

struct FrameTimerBlock {
  uint32_t displayModeCode = 0;  // non-zero: the second layout of the in-game screens
  uint32_t displayRate = 60;     // frames per second: 60, 50 or 25
  float frameRate = 60.0f;
  float frameStep = 1.0f;
  float displayFloat = 1.0f;
};

extern FrameTimerBlock FrameTimer;
