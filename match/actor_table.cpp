#include "match/actor_table.h"

namespace {
const ActorResult* gActorTable[kActorTableSize] = {};
}

const ActorResult* GetActorTableEntry(int32_t k) {
  return k >= 0 && k < kActorTableSize ? gActorTable[k] : nullptr;
}

void SetActorTableEntry(int32_t k, const ActorResult* actor) {
  if (k >= 0 && k < kActorTableSize) gActorTable[k] = actor;
}
