// Float routines of the motion tasks that other match code calls: the rigid
// inverse of a placement matrix and the two position checks of the
// synchronisation step. The position checks belong to the motion-data
// driver, which is not built yet; until then they find nothing (0).
#pragma once

#include <cstdint>

#include "engine/math/math_types.h"

// out = the inverse of a rigid matrix in: its rotation transposed and its
// translation = -(translation x transposed rotation), last column (0, 0, 0,
// 1). out may be in.
void FloatKernelM(Matrix4* out, const Matrix4& in);
// The two checks of a position (the actor's `positionSource`); the caller
// keeps the low byte. 0 while the checks are not built.
uint32_t FloatKernelE(const Vector4* position);
uint32_t FloatKernelF(const Vector4* position);
