// The game's pause request and pause word: a screen posts a request with
// SetGlobalA; the main frame callback (title/frame_callback.h) copies a
// request other than -1 into the pause word once per frame and sets the
// request back to -1. Both are words of the game thread.
#pragma once

#include <cstdint>

#include "match/flow_statics.h"

// The posted request (`PendingManagerValue`) is the scene globals' GlobalA;
// -1: nothing pending.
inline int32_t& PendingManagerValue = GlobalA;
// The game's pause word (`ActiveManagerValue`): non-zero while paused.
extern int32_t ActiveManagerValue;
