// The match-flow runner's life: the match scene creates it once into the
// runner's global, runs it one frame a frame while it exists, and deletes it
// when the scene ends. The runner itself is the arena's MatchFlowMachine.
#pragma once

#include "match/arena/bout/match_flow_machine.h"

// `CreateMatchFlowRunner`: when the runner's global is empty, allocates a
// runner (object allocation, the calling thread's heap), stores it in the
// global (null when the allocation failed) and starts it with a change to
// kind 1. Answers the global; a runner already there is left as it is.
MatchFlowMachine* CreateMatchFlowRunner();
// The runner's one update a frame, for the match scene that owns it.
void UpdateMatchFlowRunner();
// Deletes the runner (its current step's clean-up runs) and clears the global.
void DestroyMatchFlowRunner();
