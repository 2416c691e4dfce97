#include "match/render_service_ports.h"

#include "match/actors/actor.h"
#include "match/state/game_state_singleton.h"

int32_t SelectFighterEffectRecord(const void* actor) {
  if (actor == nullptr) return 2;
  if (GetCurrentStateWord24() != nullptr) return 0;
  const int32_t selector = static_cast<const Actor*>(actor)->effectSelector;
  return selector == 0 || selector == 1 ? selector : 2;
}
