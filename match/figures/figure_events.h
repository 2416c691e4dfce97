// The figure events: a reaction of the stage figures to a fighter's action,
// posted when the arena, the stage display and the reaction task all exist.
#pragma once

#include <cstdint>

// `PostStageFigureEventA`: TriggerAuemReaction(mode as an 8-bit value, n as
// a signed 16-bit value, 0).
void ReactionTriggerCounted(int32_t mode, int32_t n);
// `PostStageFigureEventB`: the three as 8-bit values.
void ReactionTriggerPercent(int32_t mode, int32_t n, int32_t percent);
