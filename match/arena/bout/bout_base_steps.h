// The intermediate step classes under the bout's set-up and release steps:
// their versions of the steps carry the match scene's load and unload phase
// operations, in the step table of the arena data header, so that the bout's
// set-up loads the fighters' data, builds their actors and switches the
// scene on, and its release switches it off. And the bout build's flow list:
// the in-game flow's resource holder, made or checked once per bout. Game
// thread; they are the bout step ports the boot installs.
#pragma once

#include <cstdint>

// The set-up's intermediate versions of steps 1..4 (1 for any other step).
int32_t BoutSetupBaseStep(int32_t step);
// The release's intermediate versions of its forwarded steps 3 and 4 (1 for
// any other step). Step 3 starts the unload over.
int32_t BoutReleaseBaseStep(int32_t step);
// The flow list the bout build makes when there is none (on heap 0, which
// the build makes current): the prepared in-game flow resource holder.
void* CreateBoutFlowList();
// The next bout's check of the flow list: the holder is kept, or reloaded
// when stale, and its flow task starts over. The pointer is not read: the
// holder's own global is checked.
void ResetBoutFlowList(void* flowList);
// The bout start's restart of the flow list: the holder's flow task is
// reset for the match, once its packs have loaded (RestartFlowList).
void RestartBoutFlowList(void* flowList);
// The bout release's close of the flow list's overlay: the in-game flow the
// holder links, when it links one, closes its screens and stops
// (CloseFlowScreens). The pointer is the holder.
void ReleaseBoutFlowOverlay(void* flowList);
