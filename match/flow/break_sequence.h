// The round break's shared test: whether a fighter's current motion has
// played to its end. The fight end, the victory and the introduction use
// it too. Game thread.
#pragma once

#include <cstdint>

class Actor;

// The round break's globals, which the introduction and the opening share.
// `BreakActiveWord`: non-zero while a presentation sequence runs.
extern uint32_t BreakActiveWord;
// `BreakRestoredWord`: 0 from the start of a presentation until the
// fighters are handed back.
extern uint32_t BreakRestoredWord;
// `SceneRateFactor`: the scene's rate, 1.0 while a presentation runs and
// `FightRateFactor` otherwise.
extern float SceneRateFactor;
extern float FightRateFactor;
// `OpeningParamFloat`: the standing height the placement and the opening
// give the fighters.
extern float OpeningParamFloat;
// `BreakStartCount` is the judges' round index `CurrentRoundIndex`
// (match/actors/task_jdgp.h).

// The first layer of the fighter's 'lMoG' task has reached the end of its
// bound motion: its play position is not below n x f - f, where n is the
// motion's 16-bit frame count (0 without a motion) and f the frame step; a
// NaN counts as reached. An empty fighter or one without an 'lMoG' task has
// nothing to wait for: reached.
bool MotionEndReached(const Actor* fighter);
