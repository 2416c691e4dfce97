// The re-synchronisation of the match scene: puts the match state into a
// defined state (the random sources seeded, the slot actors' words set, the
// actors' re-synchronised words zeroed). Run on request between frames and
// when an online match starts.
#pragma once

#include <cstdint>

// mode 1 would also reset the in-game flow's overlay; the callers pass 0.
// Seeds the engine's random generator and the game's byte cursor with the
// online session's shared seed (0 while the session has none), zeroes each
// actor's `resyncFloat`, then sets every slot actor's activity word (1) and
// directing word (1).
void ResyncMatchScene(int32_t mode);
