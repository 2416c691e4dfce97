// Small helpers the in-game screens share: a resource record's four colour
// words, the game root part's two words, the local side of a networked
// match and the screen heap's allocations.
#pragma once

#include <cstdint>

class OnlineLobby;

// The four big-endian words of resource record `index` (red, green, blue,
// alpha for the colour records).
void ResourceRecordWords(int32_t index, int32_t out[4]);
// `RootOnlineWord` and `RootRestrictionWord`: the game root part's first and
// second words; 0 without a game root.
uint32_t RootOnlineWord();
uint32_t RootRestrictionWord();
// The local player index (the game root's first word); 0 without a root.
int32_t LocalPlayerIndex();
// The local side word of the per-user online table; -1 without the table.
int32_t LocalSideWord();
// The local side as an actor table index: the side word, or 0 without the
// table or for a word outside 0..8.
int32_t LocalSideIndex();
