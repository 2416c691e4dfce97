// The computer control's random draws: the game-wide byte table and its
// shared atomic index (NextRandomByte), so the CMIF draws and those of the
// other subsystems form one sequence.
#pragma once

#include <cstdint>

#include "engine/random.h"

// (byte x 100) >> 8: a percentage 0..99.
inline int32_t DrawRandomPercent() { return (int32_t(NextRandomByte()) * 100) >> 8; }
