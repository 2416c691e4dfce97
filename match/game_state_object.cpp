/*
 * Ties the game-state object to actors by two separate links: an actor's pointer to the object,
 * and the object's pointer to one registered actor.
 */
#include "match/game_state_object.h"

#include "engine/core/heap_object.h"
#include "match/actors/actor.h"

GameStateObject* gGameStateObject = nullptr;

void DestroyGameStateObject(GameStateObject* object) { object->state = 0; }

void DestroyGameStateObjectSingleton() { DestroyHeapSingleton(gGameStateObject, &DestroyGameStateObject); }

void AttachStateObject(GameStateObject* object, Actor* actor) {
  if (object == nullptr || actor == nullptr) return;
  actor->stateObject = object;
}

void RegisterActorWithState(GameStateObject* object, Actor* actor) {
  // The first actor keeps the place until DeleteAttachedObject clears it.
  if (object == nullptr || actor == nullptr || object->registeredActor != nullptr) return;
  object->registeredActor = actor;
}

void DeleteAttachedObject(GameStateObject* object) {
  if (object != nullptr) object->registeredActor = nullptr;
}
