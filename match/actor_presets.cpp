#include "match/actor_presets.h"

#include "match/actor_presets_data.h"
#include "match/actors/actor.h"

namespace ad = actor_presets_data;

void ApplyActorParamCode(Actor* actor, int32_t code) {
  if (actor == nullptr) return;
  if (code == 5 || code == 15) {
    // The index comes from the actor's set-up: an index past the table
    // leaves the actor as it is.
    if (actor->presetIndex >= ad::kPresetEntries) return;
    const ad::PresetEntry& e = (code == 5 ? ad::kPresetTableA : ad::kPresetTableB)[actor->presetIndex];
    actor->paramP2 = e.p2;
    actor->paramP3 = e.p3;
    actor->paramP1 = e.p1;
  } else if (code == 10) {
    actor->paramP2 = 0.0f;
    actor->paramP3 = 0.0f;
    if (actor->linkMode == 1) {
      // An actor without an opponent keeps its P1.
      if (actor->opponent != nullptr) actor->paramP1 = actor->opponent->paramP1;
    } else if (actor->valueIndex < ad::kPresetEntries) {
      actor->paramP1 = ad::kValueTable[actor->valueIndex];
    }
  }
}
