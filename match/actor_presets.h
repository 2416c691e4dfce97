// The actor parameter presets: codes 5 and 15 load the three tuning floats
// of an actor from preset table A or B by its preset index; code 10 clears
// the preset pair (`tuningPresetFirst`, `tuningPresetSecond`) and takes the
// tuning value from the opponent (link mode 1) or the value table by the
// value index; any other code changes nothing.
#pragma once

#include <cstdint>

class Actor;

void ApplyActorParamCode(Actor* actor, int32_t code);
