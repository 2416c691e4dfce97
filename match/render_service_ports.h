// What the rendering services of the match scene ask of the match: the
// effect record a fighter selects (the game state's current participant
// takes record 0) and the drawing of a fighter for the effect pass. The
// boot installs them into the screen effect service's ports.
#pragma once

#include <cstdint>

int32_t SelectFighterEffectRecord(const void* actor);

// Writes fighter i's drawing records into the calling thread's buffer: while
// the game state's director is ready its current actor stands for fighter 0
// (fighter 1 draws nothing), otherwise the actor table's entry i. Only a
// shown fighter (its director word non-zero) is drawn, through the run of
// its drawing job.
void DrawFighterForEffectPass(uint32_t fighter);
