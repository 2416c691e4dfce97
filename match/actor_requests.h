// The request manager's and the cue service's entry points that the 'S4AT'
// event operations call with their task. Both requests are dropped, so these
// events show nothing. (The plain cue event posts its effect through the
// effect request queue's RequestTaskEffect, render/effects.)
#pragma once

#include <cstdint>

class TaskS4AT;

// A request {kind, id, variant, the owner's actor slot, ...} for the request
// manager: dropped.
void PostActorEvent(TaskS4AT* owner, int32_t kind, int32_t id, int32_t variant);
// The cue request with a position offset of three floats: dropped.
void PostCueRequestAt(TaskS4AT* task, int32_t a, int32_t b, int32_t c, const float offset[3]);
