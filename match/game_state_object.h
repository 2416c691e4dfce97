// The game-state object that the game creates at run time; the title's
// shutdown releases it.
#pragma once

#include <cstdint>

struct GameStateObject {
  uint32_t state;
};

// Null while absent.
extern GameStateObject* gGameStateObject;

// Releases what the object holds; the caller frees it and clears the pointer.
void DestroyGameStateObject(GameStateObject* object);
// Shutdown step: destroy, free, clear (null pointer: only clears).
void DestroyGameStateObjectSingleton();
