/*
 * Reads an actor's control query and player word on demand and stores nothing itself.
 */
#include "match/actors/actor_control.h"

#include "match/actors/actor.h"

int32_t ActorControlQuery(Actor* actor) { return actor->IsComputerActor(); }

int32_t CallStreamHandler(Actor* actor) {
  const int32_t player = actor->playerWord;
  return ActorControlQuery(actor) != 0 ? player + 8 : player;
}
