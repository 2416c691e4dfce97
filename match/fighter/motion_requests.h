// The choice of a random variant of an action. (The request wrappers
// PostMotionRequest and RequestLMoGMotion are with SetActorAction in
// match/fighter/action_request.h; the pad vibration of an actor,
// VibrateActorPad, is with the vibration gate in match/events/task_cvib.h.)
#pragma once

#include <cstdint>

// Variant 0 when the packed record set has no record (id, 1, 0); otherwise
// one of 0, 1 and the variants 2, 3, 4 that follow without a gap, chosen
// by the game's random byte (the shared cursor advances by one).
int32_t PickRandomActionVariant(int32_t id);
