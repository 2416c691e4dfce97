/*
 * Answers variant 0 for every id and counts a null actor as not knocked down.
 */
#include "match/fighter/action_variants.h"

#include "match/actors/actor.h"
#include "match/fighter/fighter_data.h"

int32_t ActorRecordLoop(int32_t /*actionId*/) { return 0; }

int32_t ActorActionCheckAfterMath(const Actor* actor) {
  if (actor == nullptr) return 0;
  return IsKnockDownId(actor->actionId) ? 1 : 0;
}
