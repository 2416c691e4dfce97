// The gated word of an object of the system services: its third word, which
// the game reads to see whether a service operation may start. The keyed
// record store's gate over it is the store's, which is not built yet: the
// word is answered as it stands.
#pragma once

#include <cstdint>

struct GameRoot;

// The third word of the game root; 0 without a root.
uint32_t GetGatedWord8(const GameRoot* root);
