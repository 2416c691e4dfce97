// The status records the suites that place and draw actors set them up with.
#pragma once

#include <cstdint>

#include "match/actors/display_record.h"

// A status record with its four flag words (status, presence, C, D).
inline ActorStatusRecord StatusFlags(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
  return ActorStatusRecord{.recordPresent = a, .bodyPresent = b, .DrawFlagC = c, .DrawFlagD = d};
}
