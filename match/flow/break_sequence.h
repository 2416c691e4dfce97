// The round break's shared test: whether a fighter's current motion has
// played to its end. The fight end, the victory and the introduction use
// it too. Game thread.
#pragma once

#include <cstdint>

class Actor;

// The first layer of the fighter's 'lMoG' task has reached the end of its
// bound motion: its play position is not below n x f - f, where n is the
// motion's 16-bit frame count (0 without a motion) and f the frame step; a
// NaN counts as reached. An empty fighter or one without an 'lMoG' task has
// nothing to wait for: reached.
bool MotionEndReached(const Actor* fighter);
