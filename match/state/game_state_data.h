// The game-state data object: the game data's lists that the records
// rebuild takes its entries from (list A: id entries, list B: keys and
// counts, list C: pairs; each item two 32-bit words) and the total holder,
// whose array's first word is the points total. Null until the game data's
// owner loads it.
#pragma once

#include <cstdint>

struct GameStateDataList {
  int32_t count = 0;                // 0 or less: the list is skipped
  const uint32_t* items = nullptr;  // count items of two words
};

struct GameStateTotalHolder {
  const int32_t* array = nullptr;  // its first word is the total
};

struct GameStateDataObject {
  const GameStateDataList* listA = nullptr;
  const GameStateDataList* listB = nullptr;
  const GameStateDataList* listC = nullptr;
  const GameStateTotalHolder* total = nullptr;
};

// Null while no data is loaded.
extern GameStateDataObject* gGameStateDataObject;
