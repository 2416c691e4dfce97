// The random variant of an action: how many numbered variants of an action
// the packed record set holds, and one of them drawn from the coin table.
#pragma once

#include <cstdint>

// `ActorRecordLoop`: 0 when the set has no variant 1 record of id (the coin
// cursor stays). Otherwise the candidates are 0, 1 and each of 2, 3, 4 that
// follows without a gap; the result is candidate (drawn byte modulo their
// number).
int32_t PickRandomActionVariant(int32_t id);
