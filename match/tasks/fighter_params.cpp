/*
 * Forwards fighter parameter writes to the installed ports, answering 0 when the port or the actor
 * is null.
 */
#include "match/tasks/fighter_params.h"

FighterParamPorts gFighterParamPorts;

uint32_t RenderingServicePresent() {
  return gFighterParamPorts.present != nullptr && gFighterParamPorts.present() != 0 ? 1 : 0;
}

int32_t SetFighterParamSlot(Actor* actor, int32_t row, float value) {
  if (gFighterParamPorts.setSlot == nullptr || actor == nullptr) return 0;
  return gFighterParamPorts.setSlot(actor, row, value);
}

// The row is ignored: the port takes one extra value per actor.
int32_t SetFighterParamExtra(Actor* actor, int32_t, float value) {
  if (gFighterParamPorts.setExtra == nullptr || actor == nullptr) return 0;
  return gFighterParamPorts.setExtra(actor, value);
}
