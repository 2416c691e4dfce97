/*
 * Marks the pending record as registered and keeps the latest call's arguments, with a running
 * count, in a global trace.
 */
#include "match/flow/hit_registration.h"

PendingHitRecord gPendingHitRecord;
RegisteredHitTrace gRegisteredHitTrace;

void RegisterHit(Actor* attacker, Actor* defender, uint32_t flags, const uint32_t* record) {
  gPendingHitRecord.registered = 1;
  ++gRegisteredHitTrace.count;
  gRegisteredHitTrace.attacker = attacker;
  gRegisteredHitTrace.defender = defender;
  gRegisteredHitTrace.flags = flags;
  // Copied by value, so the trace does not depend on the caller's record afterwards.
  gRegisteredHitTrace.recordWord = record != nullptr ? *record : 0;
}
