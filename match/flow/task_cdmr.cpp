/*
 * Counts the calls to ApplyCDmR and keeps the latest one's arguments in a global trace.
 */
#include "match/flow/task_cdmr.h"

DamageReactionTrace gDamageReactionTrace;

void ApplyCDmR(Actor* actor, int32_t kind, int32_t column) {
  ++gDamageReactionTrace.count;
  gDamageReactionTrace.actor = actor;
  gDamageReactionTrace.kind = kind;
  gDamageReactionTrace.column = column;
}
