// The engine's between-frame step, run by the frame barrier's master while
// every participant waits.
#pragma once

#include <cstdint>

#include "match/pause_request.h"

void FrameCallback(uintptr_t argument);

// Words of the game code the callback latches and reads (the pause request
// and word: match/pause_request.h).
extern int32_t ManagerPartWord;
extern uint32_t FrameParityWord;
// The motion-data driver's enable word (1 enabled) and the motion request
// object's pending word, while their objects exist.
struct MotionEnableWords {
  uint32_t* driverEnable;
  const uint32_t* requestPending;
};
extern MotionEnableWords MotionWords;
