// The match's frame count as the computer control and the motion code read
// it. The online session's frame count takes its place while the game runs
// on the online layer; that session object is not built yet, so this least
// form answers the local word of the match.
#pragma once

#include <atomic>
#include <cstdint>

// The local frame-count word of the match: 1 on its first frame, 0 outside a
// match. The match flow counts it on the game thread.
extern std::atomic<int32_t> MatchFrameCounter;

// GetSharedFrameCount (also GetMatchFrameCounter, GetMatchFrame).
int32_t GetSharedFrameCount();
