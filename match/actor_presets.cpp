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
    actor->tuningPresetFirst = e.p2;
    actor->tuningPresetSecond = e.p3;
    actor->tuningValue = e.p1;
  } else if (code == 10) {
    actor->tuningPresetFirst = 0.0f;
    actor->tuningPresetSecond = 0.0f;
    if (actor->linkMode == 1) {
      // An actor without an opponent keeps its P1.
      if (actor->opponent != nullptr) actor->tuningValue = actor->opponent->tuningValue;
    } else if (actor->valueIndex < ad::kPresetEntries) {
      actor->tuningValue = ad::kValueTable[actor->valueIndex];
    }
  }
}
