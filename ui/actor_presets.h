// The actor presets of the front-end helpers: codes 5, 10 and 15 set three
// tuning floats of an actor from preset tables, constants or the opponent.
// The preset tables come with the front-end helpers; until they are
// written, no code changes anything.
#pragma once

#include <cstdint>

class Actor;

void ApplyActorPreset(Actor* actor, int32_t code);
