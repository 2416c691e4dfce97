// The actor's state-flag word, rebuilt from its predicates after the 'CCAL'
// task's snapshot. Which predicates make up the word belongs to the motion
// tasks, which do not say yet: this form counts the refreshes and leaves
// the word as it is.
#pragma once

#include <cstdint>

class Actor;

extern uint32_t gActorStateFlagRefreshes;

void RefreshActorStateFlags(Actor* actor);
