// Quaternions (x, y, z, w) of rotation matrices with row vectors, as
// MatrixFromQuaternion (engine/math/rotation.h) builds them, and their
// interpolation. Single precision throughout.
#pragma once

#include "engine/math/math_types.h"

// The unit quaternion of the rotation rows 0-2 of m (the matrix is taken to
// be a rotation; the largest diagonal term picks the stable branch).
Vector4 QuaternionFromMatrix(const Matrix4& m);
// Spherical interpolation from a to b by t along the shorter arc; a plain
// normalised blend where the two are nearly equal.
Vector4 QuaternionSlerp(const Vector4& a, const Vector4& b, float t);
