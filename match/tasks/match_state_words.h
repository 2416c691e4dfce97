// What the sound code reads of the per-actor task subsystem: the two match
// state words its manager reset clears, and whether the round's time is up.
// Least form: nothing in the game advances RoundFrameCounter (tests do), so
// the round's time is never up; the running round's frames are counted in
// MatchClockFrames (flow/ingame/in_game_flow_task.h).
#pragma once

#include <cstdint>

extern uint32_t MatchStateWords[2];
extern uint32_t RoundFrameCounter;

// True when the round's frame counter has reached the round length: the
// game statics' round-length byte times the refresh rate times 60; false
// while that product is 0.
bool RoundTimeElapsed();
