// The fighter's variant of an action (`ActorRecordLoop`), which the round
// break asks for its placement actions. The variant tables are not built
// yet: the least form answers the plain variant 0.
#pragma once

#include <cstdint>

int32_t ActorRecordLoop(int32_t actionId);
