// The match's frame count as the computer control and the motion code read
// it: the online session's frame count while the game runs on the online
// layer (the game root part's `sharedFrameMode`) and a session object
// exists, else the local frame-count word of the match. Both counts are
// atomic words, so the computer control's kick may read them while the
// session's thread counts.
#pragma once

#include <atomic>
#include <cstdint>

// The local frame-count word of the match: 1 on its first frame, 0 outside a
// match. The match flow counts it on the game thread.
extern std::atomic<int32_t> MatchFrameCounter;

// GetSharedFrameCount (also GetMatchFrameCounter, GetMatchFrame).
int32_t GetSharedFrameCount();
