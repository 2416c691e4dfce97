// What the rendering services of the match scene ask of the match: the
// effect record a fighter selects (the game state's current participant
// takes record 0). The boot installs it into the screen effect service's
// ports.
#pragma once

#include <cstdint>

int32_t SelectFighterEffectRecord(const void* actor);
