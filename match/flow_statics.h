// The statics of the match tasks' manager side that the boot resets, and
// the global game mode word.
#pragma once

#include <cstdint>

// The boot sets it to 1 after ResetFlowStatics.
extern uint32_t GameModeWord;
// `PlayModeAux`: the second word of the mode block; while it is 0 the 'COPE'
// synchronisation step re-applies the interpreter value only for an actor
// whose reference float is not zero.
extern uint32_t PlayModeAux;

// Resets the statics (both mode words become 0).
void ResetFlowStatics();
