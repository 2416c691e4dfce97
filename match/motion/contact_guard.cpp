/*
 * Turns away null actors and otherwise returns the answer of TryStartPairedAction unchanged.
 */
#include "match/motion/contact_guard.h"

#include "match/motion/paired_action.h"

int32_t ContactGuardTest(Actor* owner, Actor* partner, uint32_t inFront, int32_t, int32_t, int32_t) {
  if (owner == nullptr || partner == nullptr) return 0;
  return TryStartPairedAction(owner, partner, int32_t(inFront));
}
