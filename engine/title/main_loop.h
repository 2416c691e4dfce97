// The game thread: start-up of every service, thread and singleton in a
// fixed order, the frame loop while a top-level sequence is current, and
// the shutdown.
#pragma once

#include <cstdint>

#include "runtime/xapi/xapi_types.h"

// The game's frame-time word, copied from the display timing every frame.
extern float GameFrameTime;

// Thread entry; the argument is the GameThread. Ends its thread.
DWORD MainLoop(void* gameThread);
