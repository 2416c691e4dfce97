// The part masks of the hit handling: the 32-bit mask of body parts that an
// area code of a hit names (`ContactKindMask`, `AttributeFlags`).
#pragma once

#include <cstdint>

// Word code of the first / second part-mask table; codes above 255 read the
// code's low byte.
uint32_t PartMaskOfCodeA(uint32_t code);
uint32_t PartMaskOfCodeB(uint32_t code);
