// Compact vertex attributes as the GPU reads them: 16-bit half floats
// (pairs, padded to four, six or eight halfwords) and three-component
// vectors packed into the bit fields of one 32-bit word, converted as the
// console's vector unit converts them. Values are written in the host's
// byte order, like every other vertex this port writes.
#pragma once

#include <cstdint>

#include "engine/math/math_types.h"

// The half float of a float: exponent rebased and mantissa truncated (no
// rounding); infinities, NaNs and magnitudes above 65504 give 0x7FFF,
// exponents below 113 a truncated denormal down to exponent 82, smaller
// values 0; the sign is always kept in bit 15.
uint16_t FloatToHalf(float value);

// half(a), half(b) at dest and dest + 2. dest needs 2-byte alignment only.
void PackHalf2(void* dest, float a, float b);
// The wider forms pack a vector of four, six or eight lanes, every lane
// the caller's: values[0..n-1] as n halfwords from dest, in order. (Two
// floats and zero filler would drop every texture pair but the first.)
void PackHalf4(void* dest, const float values[4]);
void PackHalf6(void* dest, const float values[6]);
void PackHalf8(void* dest, const float values[8]);

// One word from x, y and z (w is not used) through the packing constant
// (scene_data.h): scaled, rounded to nearest even, saturated to signed 32
// bits (NaN gives 0), shifted into place and merged under its masks.
void PackVector32(void* dest, Vector4 v);
// The same with another packing constant.
uint32_t PackVectorWithConstant(const uint32_t constant[4], Vector4 v);
