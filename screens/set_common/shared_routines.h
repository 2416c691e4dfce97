// The routines both screen sets run: the eleven-word table of the list
// slots' names and the scene's end-display state both sets run as their
// state 11.
#pragma once

#include <cstdint>

// Entry i of the list slots' name text ids; 0 outside 0..10.
int32_t GetListSlotNameText(int32_t i);
// The scene's state 11: counts frames; on the fourth a state-module step,
// the count back to 0, the display-state object's enable word cleared, the
// overlay display effect run, the device service's renderer parameter
// taken over, and the state 12.
void SceneEndDisplay(int32_t* frameCount, int32_t* state);
