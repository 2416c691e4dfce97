#include "match/game_state_object.h"

#include "engine/core/engine_heap.h"

GameStateObject* gGameStateObject = nullptr;

void DestroyGameStateObject(GameStateObject* object) { object->state = 0; }

void DestroyGameStateObjectSingleton() {
  if (GameStateObject* object = gGameStateObject) {
    DestroyGameStateObject(object);
    HeapFree(object, kAllocObject);
  }
  gGameStateObject = nullptr;
}
