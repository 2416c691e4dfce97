// The statics of the match tasks' manager side that the boot resets, and
// the global game mode word.
#pragma once

#include <cstdint>

// The boot sets it to 1 after ResetFlowStatics.
extern uint32_t GameModeWord;

// Resets the statics (the mode word becomes 0).
void ResetFlowStatics();
