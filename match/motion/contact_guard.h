// The guard of a contact between two actors: the motion-data driver decides
// from the two actors' aim and the chosen action whether a guard stops the
// contact. The game has no guard rule, so no guard stops a contact.
#pragma once

#include <cstdint>

class Actor;

// 0 when either actor is null; otherwise non-zero when the guard stops the
// contact: 0, having no guard rule.
// inFront is FloatKernelT(partner, owner) (match/motion/float_kernels.h).
int32_t ContactGuardTest(const Actor* owner, const Actor* partner, uint32_t inFront, int32_t actionId,
                         int32_t a, int32_t b);
