// The in-game flow's side of its screen resources
// (screens/ingame_screens/elements/flow_resource_holder.h), the flow list
// whose current entry is the in-game flow task: the task made and linked,
// the holder readied for a match and restarted with the bout, the flow's
// announcer and banner reached through the link, and the holder released
// and deleted together with the task.
#pragma once

#include <cstdint>

#include "screens/ingame_screens/elements/flow_resource_holder.h"

class FlowAnnouncer;
class FlowStatusBanner;

// Deletes the in-game flow task and every pack, scene, display set and
// object held, clearing each slot; the link is cleared too (it would name
// the deleted task).
void ReleaseFlowResources(FlowResourceHolder* holder);
// The holder's end: the flow's notification listener closed, the task and
// every resource released, then the holder deleted (bit 0 of flags frees
// its block).
void DeleteFlowResourceHolder(FlowResourceHolder* holder, uint32_t flags);
// Creates the in-game flow task on the screen heap when there is none,
// links it and disables its drawing.
void LinkInGameFlowTask(FlowResourceHolder* holder);
// The scene set-up's check before a match: the bit counter is made once
// (EnsureFlowResourceBitCounter), a holder is made on heap 0 when there is
// none; a holder whose packs are all there (load mask 15) and whose
// recorded option word is the boot option table's first word is kept and
// only its flow task is reset for the new match (`ResetFlowOverlay`); any
// other is released, reset and its shared resource loaded again. The flow
// task is then made and linked, its frame part switched on (the last
// match's release switched a kept one off), and the end-of-match screens'
// scene opened (OpenEndOfMatchScene). Answers the holder (null when none
// could be made).
FlowResourceHolder* PrepareFlowResourceHolder();
// The flow list's restart, when the bout starts (its packs loaded): the
// linked flow task is reset for the match (`ResetFlowOverlay`), which
// starts it the first time, so its HUD takes its pictures from the loaded
// packs. Nothing without a holder or a linked task.
void RestartFlowList(FlowResourceHolder* holder);
// The flow's announcer and banner through the holder and its link; null
// when a step is missing.
FlowAnnouncer* HolderAnnouncer();
FlowStatusBanner* HolderStatusBanner();
