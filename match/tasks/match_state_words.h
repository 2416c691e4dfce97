// What the sound code reads of the per-actor task subsystem: the two match
// state words its manager reset clears, and whether the round's time is up.
// The round's frame counter is the fight's round clock (`MatchClockFrames`,
// match/flow_statics.h), advanced by the fight step.
#pragma once

#include <cstdint>

extern uint32_t MatchStateWords[2];

// True when the round's frame counter has reached the round length: the
// game statics' round-length byte times the refresh rate times 60; false
// while that product is 0.
bool RoundTimeElapsed();
