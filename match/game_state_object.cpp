#include "match/game_state_object.h"

#include "engine/core/heap_object.h"

GameStateObject* gGameStateObject = nullptr;

void DestroyGameStateObject(GameStateObject* object) { object->state = 0; }

void DestroyGameStateObjectSingleton() { DestroyHeapSingleton(gGameStateObject, &DestroyGameStateObject); }
