// Measure text: a float quantity shown as whole large units, whole small
// units and a reduced fraction of quarters of a small unit.
#pragma once

#include <cstdint>

// Both answer the number of bytes before the destination's terminator.
int32_t FormatMeasureText(char* destination, uint32_t size, float value);
int32_t FormatWholePartFraction(char* destination, uint32_t size, int32_t whole, int32_t part,
                                int32_t numerator, int32_t denominator);
