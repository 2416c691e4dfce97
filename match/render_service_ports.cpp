/*
 * Answers two questions of the effect rendering, which record an actor takes and what to draw for
 * a fighter number. Both let a current state director take precedence over the match's own values.
 */
#include "match/render_service_ports.h"

#include "match/actor_table.h"
#include "match/actors/actor.h"
#include "match/state/game_state_singleton.h"
#include "match/state/state_director.h"

int32_t SelectFighterEffectRecord(const void* actor) {
  // Tested before the director, so null gives 2 even while one exists.
  if (actor == nullptr) return 2;
  if (GetCurrentStateDirector() != nullptr) return 0;
  const int32_t selector = static_cast<const Actor*>(actor)->effectSelector;
  return selector == 0 || selector == 1 ? selector : 2;
}

void DrawFighterForEffectPass(uint32_t fighter) {
  if (fighter > 1) return;
  Actor* actor = nullptr;
  if (const StateDirector* director = GetCurrentStateDirector())
    actor = fighter == 0 ? GetStateEntryBySlot(director) : nullptr;
  else
    actor = GetActorTableEntry(int32_t(fighter));
  if (actor == nullptr || actor->ShowState == 0) return;
  actor->jobHandler()->Run();
}
