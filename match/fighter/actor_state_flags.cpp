/*
 * Counts the calls made with a non-null actor; the actor itself stays untouched.
 */
#include "match/fighter/actor_state_flags.h"

uint32_t gActorStateFlagRefreshes = 0;

void RefreshActorStateFlags(Actor* actor) {
  if (actor != nullptr) gActorStateFlagRefreshes += 1;
}
