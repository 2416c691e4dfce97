// The table of the nine actors of a match (slots 0 and 1 are the two
// fighters). The match scene fills it; until then every slot is empty.
#pragma once

#include <cstdint>

inline constexpr int32_t kActorTableSize = 9;

// An actor's match result, written by the match code and read when the
// result block is recorded.
struct ActorResult {
  uint8_t resultByte = 0;
};

// The actor result of slot k, or null when the slot holds no actor.
const ActorResult* GetActorTableEntry(int32_t k);
// Installs (or clears, with null) the actor result of slot k.
void SetActorTableEntry(int32_t k, const ActorResult* actor);
