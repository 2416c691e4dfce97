#include "match/fighter/action_variants.h"

#include "match/actors/actor.h"

int32_t ActorRecordLoop(int32_t /*actionId*/) { return 0; }

int32_t ActorActionCheckAfterMath(const Actor* actor) {
  if (actor == nullptr) return 0;
  const int32_t id = actor->actionId;
  return id == 2050 || id == 2051 || id == 2089 ? 1 : 0;
}
