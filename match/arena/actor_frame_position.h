// The arena's frame position of an actor, called once when a fighter becomes
// exhausted. The arena's placement is not built yet: nothing happens.
#pragma once

#include <cstdint>

class Actor;

inline void ActorFramePosition(int32_t /*mode*/, Actor* /*actor*/) {}
