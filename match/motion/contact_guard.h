// The guard of a contact between two actors: when the contact's stance does
// not meet the touched actor's guard side, the attacker's current action may
// turn into a paired action with the touched actor instead of landing as a
// hit. The contact resolution then cancels the hit.
#pragma once

#include <cstdint>

class Actor;

// 0 when either actor is null; otherwise 1 when the owner's action turned
// into a paired action with the partner (TryStartPairedAction, started
// here), which stops the contact. inFront is FloatKernelT(partner, owner)
// (match/motion/float_kernels.h): 1 while the owner stands on the partner's
// front side, and it blocks the start as the decision's blocking word. The
// decided action id and the two last words are not read.
int32_t ContactGuardTest(Actor* owner, Actor* partner, uint32_t inFront, int32_t actionId, int32_t a,
                         int32_t b);
