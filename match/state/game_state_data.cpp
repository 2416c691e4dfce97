/*
 * Defines the global pointer to the game data, null at start.
 */
#include "match/state/game_state_data.h"

GameStateDataObject* gGameStateDataObject = nullptr;
