// What the sound code reads of the per-actor task subsystem: the two match
// state words its manager reset clears, and whether the round's time is up.
// Least forms: the round's frame counter belongs to that subsystem's round
// task, which is not built; it and tests advance RoundFrameCounter.
#pragma once

#include <cstdint>

extern uint32_t MatchStateWords[2];
extern uint32_t RoundFrameCounter;

// True when the round's frame counter has reached the round length: the
// game statics' round-length byte times the refresh rate times 60; false
// while that product is 0.
bool RoundTimeElapsed();
