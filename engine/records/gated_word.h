// The gated word of an object of the system services: its third word, which
// the game reads to see whether a service operation may start, gated by the
// keyed record store's flag.
#pragma once

#include <cstdint>

struct GameRoot;

// The third word of the game root; 0 without a root, and 0 while the keyed
// record store exists with its flag bit clear.
uint32_t AreSystemServicesUsable(const GameRoot* root);
