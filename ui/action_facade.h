// The action facade: a boot-created object through which the match builds an
// actor's action against a partner from a reaction block. The facade is not
// built yet: the call does nothing.
#pragma once

#include <cstdint>

class Actor;

void FacadeActionBuild(Actor* owner, Actor* partner, int32_t block);
