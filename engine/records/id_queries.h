// Value queries on an id's record and the resolver of variant codes.
#pragma once

#include <cstdint>

// The variant code of an id whose data file exists: id x 100 + variant x 10
// + a final digit, falling back to variant 0 of the same id.
uint32_t ResolveVariantCode(int32_t id, int32_t variant, int32_t flag);
