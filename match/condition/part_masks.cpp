/*
 * Both lookups mask the code to 0..255 first, so code 256 reads entry 0.
 */
#include "match/condition/part_masks.h"

#include "match/condition_data.h"

uint32_t PartMaskOfCodeA(uint32_t code) { return kPartMaskTableA[code & 0xFF]; }
uint32_t PartMaskOfCodeB(uint32_t code) { return kPartMaskTableB[code & 0xFF]; }
