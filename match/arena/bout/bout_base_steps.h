// The intermediate step classes under the bout's set-up and release steps:
// their versions of the steps carry the match scene's load and unload phase
// operations, in the step table of the arena data header, so that the bout's
// set-up loads the fighters' data, builds their actors and switches the
// scene on, and its release switches it off. Game thread; they are the bout
// step ports the boot installs (the flow list's are the in-game flow's:
// screens/ingame/bout_flow_list.h).
#pragma once

#include <cstdint>

// The set-up's intermediate versions of steps 1..4 (1 for any other step).
int32_t BoutSetupBaseStep(int32_t step);
// The release's intermediate versions of its forwarded steps 3 and 4 (1 for
// any other step). Step 3 starts the unload over.
int32_t BoutReleaseBaseStep(int32_t step);
