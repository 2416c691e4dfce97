// The element parameters and the random sources of the element operations,
// bit for bit: the three parameter getters, the linear-step draws on a word
// of the caller's (an element's, an operation's own or the loader's shared
// word), the seeded draw of an element, and the small vector and matrix
// routines the operations share. None takes a lock or allocates.
#pragma once

#include <cstdint>

#include "engine/math/math_types.h"

struct EffectElement;
struct EffectItem;

// Parameter k of the element; 0.0 / 0 when k is not below the element's
// parameter count (unsigned comparison).
float GetParamFloat(const EffectElement* element, uint32_t k);
// Truncated toward zero, saturating; NaN gives INT32_MIN.
int32_t GetParamInt32(const EffectElement* element, uint32_t k);
// The low 32 bits of the saturating 64-bit truncation (-1.0 gives
// 4294967295, 2^32 gives 0, NaN gives 0).
uint32_t GetParamInt64(const EffectElement* element, uint32_t k);

// The linear step: new = old * 765 + 893 (mod 2^32).
uint32_t EffectLinearStep(uint32_t word);
// The new word's low 24 bits times the unit scale (in double, rounded once).
float RandomUnit(uint32_t* word);
// RandomUnit times the signed stretch minus 1.0 (one fused step in double).
float RandomSigned(uint32_t* word);
float RandomSignedGlobal();
// The new word divided by 100 is stored; answers it masked with 0xFFFE.
uint32_t RandomStepWord(uint32_t* word);
uint32_t RandomStepGlobal();
// t = w * mul + add (mod 2^32, signed), q = t / 100, the word keeps
// q & 0xFFFFFF; 1.0 for 0xFFFFFF, else (u - 8388607) times the centred scale.
float RandomSeeded(uint32_t* word, int32_t multiplier, int32_t addend);
// RandomSeeded on the element's word with seed A + 300 and seed B + 750.
float RandomForItem(EffectElement* element);

// The item's vector A (position) or B (velocity) becomes v's x, y, z and 1.0.
void StoreHomogeneousA(EffectItem* item, const Vector4& v);
void StoreHomogeneousB(EffectItem* item, const Vector4& v);
// a = a x b (the platform's product, a the destination and left factor).
void MatrixMultiplyInPlace(Matrix4* a, const Matrix4& b);
