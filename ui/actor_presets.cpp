/*
 * Takes any actor and code, a null actor included, without effect.
 */
#include "ui/actor_presets.h"

void ApplyActorPreset(Actor*, int32_t) {}
