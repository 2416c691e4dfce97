// The match statistics of actor events (per table index, per event). The
// statistics object belongs to the arena's bout code, which is not built
// yet: no statistics object exists, so nothing is counted.
#pragma once

#include <cstdint>

class Actor;

// 1 when the event was counted for the actor; 0 without a statistics object
// or an actor (always, until the statistics exist).
int32_t CountActorEvent(int32_t event, const Actor* actor);
