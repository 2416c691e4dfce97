// Small float routines of the motion code that other subsystems use: the
// corner and side codes of a point on the floor, the inverse of a rigid
// transform, and whether a point lies ahead in a body frame.
#pragma once

#include <cstdint>

#include "engine/math/math_types.h"

class Actor;

// Corner quadrant of the point's x and z against 0: x <= 0, z <= 0 -> 0;
// x <= 0, z > 0 -> 1; x > 0, z > 0 -> 2; x > 0, z <= 0 -> 3.
uint32_t FloatKernelE(const Vector4& point);
// Side by the dominant axis (a tie counts as x): 3 for +x, 1 for -x, 2 for
// +z, 0 for -z.
uint32_t FloatKernelF(const Vector4& point);
// out = the inverse of a rigid transform: the transposed rotation, the
// translation carried through it and negated, last column (0, 0, 0, 1).
void FloatKernelM(Matrix4* out, const Matrix4& in);
// 1 when the point, carried into the body frame (the frame's inverse applied
// with TransformVectorByTranspose), has a positive third component.
uint32_t FloatKernelTPoint(const Matrix4& bodyFrame, const Vector4& point);
// FloatKernelTPoint with the opponent's body frame (identity without one)
// and the actor's position.
uint32_t FloatKernelT(const Actor* opponent, const Actor* actor);
