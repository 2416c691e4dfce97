/*
 * Both entry points accept their arguments and return without effect.
 */
#include "match/actor_requests.h"

void PostActorEvent(TaskS4AT*, int32_t, int32_t, int32_t) {}

void PostCueRequestAt(TaskS4AT*, int32_t, int32_t, int32_t, const float*) {}
