// The bout build's flow list: the in-game flow's resource holder, made or
// checked once per bout. They are the match's bout step ports for the flow
// list (match/arena/bout/bout_steps.h) that the boot installs. Game thread.
#pragma once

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
