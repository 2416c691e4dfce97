// The game-state object that the game creates at run time; the title's
// shutdown releases it.
#pragma once

#include <cstdint>

class Actor;

struct GameStateObject {
  uint32_t state;
  // The actor the object records per-actor state for; null until an actor
  // built from it registers.
  Actor* registeredActor = nullptr;
};

// Null while absent.
extern GameStateObject* gGameStateObject;

// Releases what the object holds; the caller frees it and clears the pointer.
void DestroyGameStateObject(GameStateObject* object);
// Shutdown step: destroy, free, clear (null pointer: only clears).
void DestroyGameStateObjectSingleton();

// The actor hands itself to the object: the actor's `stateObject` becomes
// the object (the object's own per-actor operation belongs to the game
// state, which is not built yet). Nothing for a null object or actor.
void AttachStateObject(GameStateObject* object, Actor* actor);
// When the object has no actor yet, records `actor` in it (its per-actor
// records belong to the game state, which is not built yet). Nothing for a
// null object or actor.
void RegisterActorWithState(GameStateObject* object, Actor* actor);
// Deletes what the object holds beside itself (nothing yet: the object has
// no sub-object in this form) and forgets its actor; the caller frees it.
void DeleteAttachedObject(GameStateObject* object);
