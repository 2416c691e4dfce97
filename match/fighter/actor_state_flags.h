// The actor's state-flag word, rebuilt from its predicates after the 'CCAL'
// task's snapshot. Which predicates make up the word belongs to the motion
// tasks, which do not say: the refreshes are counted and the word is left
// as it is.
#pragma once

#include <cstdint>

class Actor;

extern uint32_t gActorStateFlagRefreshes;

void RefreshActorStateFlags(Actor* actor);
