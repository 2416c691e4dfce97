// Quaternion operations of the motion playback that the bone aiming uses:
// the rotation between two directions and the matrix of a rotation.
// Quaternions are (x, y, z, w) with w the scalar part; matrices are for row
// vectors (v' = v x M).
#pragma once

#include "engine/math/math_types.h"

// out = the quaternion of the shortest rotation that turns the direction
// from onto the direction to (both normalised first). Parallel or zero
// directions give the identity (0, 0, 0, 1); opposite ones a half turn about
// an axis perpendicular to from.
void RotationBetweenVectors(Vector4* out, const Vector4& from, const Vector4& to);
// out = the 4x4 rotation matrix of the unit quaternion q (row vectors:
// v x out rotates v by q), last row and column (0, 0, 0, 1).
void FloatKernelB(const Vector4& q, Matrix4* out);
