// The end of the game's last scene at shutdown. A player's close leaves the
// frame loop with a sequence still current (the title screen, the front end,
// a match) and often a stage built: they are deleted here the way the game
// deletes them between scenes, once the threads that use them are stopped
// and before the services they use go.
#pragma once

#include <cstdint>

// Deletes the current sequence (and any a sequence's end made current in
// its place, a few at most), then the arena: its handlers switched off
// first, then the stage with its parts and the scene's introduction record.
// Answers the number of sequences deleted.
uint32_t EndCurrentScene();
