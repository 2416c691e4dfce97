// The choice of a random variant of an action and the pad vibration of an
// actor. (The request wrappers PostMotionRequest and RequestLMoGMotion are
// with SetActorAction in match/fighter/action_request.h.)
#pragma once

#include <cstdint>

class Actor;

// Variant 0 when the packed record set has no record (id, 1, 0); otherwise
// one of 0, 1 and the variants 2, 3, 4 that follow without a gap, chosen
// by the game's random byte (the shared cursor advances by one).
int32_t PickRandomActionVariant(int32_t id);
// The actor's pad (its `slotStyle`) vibrates with the pattern unless the
// actor vetoes it (the veto sets bit 3 of the index, outside the ports
// 0..7); an index of -1 does nothing. `StartActorVibration`.
void VibrateActorPad(void* caller, Actor* actor, uint32_t pattern);
inline void StartActorVibration(void* cvib, Actor* actor, uint32_t pattern) {
  VibrateActorPad(cvib, actor, pattern);
}
