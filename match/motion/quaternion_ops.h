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

// out = (axis x sin(h), cos(h)) with the axis (x, y, z of `axis`) normalised
// and h = angle x the key-rate factor, the half angle. A zero axis gives
// (0, 0, 0, cos(h)).
void FloatKernelA(Vector4* out, const Vector4& axis, float angle);
// out = qz x qy x qx, the product taken as (qz x qy) x qx: a point turns
// about x first, then y, then z (the rotation MatrixRotationEulerVector
// builds).
void QuatFromEulerAngles(Vector4* out, float ax, float ay, float az);
// QuatFromEulerAngles of three angles, or of a vector's x, y and z.
void FloatKernelD(Vector4* out, float x, float y, float z);
inline void FloatKernelD(Vector4* out, const Vector4& v) { QuatFromEulerAngles(out, v.x, v.y, v.z); }
// out = the shortest rotation that turns the unit vector a onto b: the
// identity when a x b is shorter than the threshold (equal or opposite
// directions), when a . b exceeds 1 or when the angle lies strictly inside
// the bounds (motion_blend_data.h).
void QuatFromTwoVectors(Vector4* out, const Vector4& a, const Vector4& b);
// Rows 0..2 of m = the rotation of the quaternion (MatrixFromQuaternion's
// rows); the translation row is kept.
void FloatKernelI(const Vector4& q, Matrix4* m);
// Spherical interpolation from q0 (t = 0) to q1 (t = 1) along the shorter
// arc: when their dot product is negative q0 is negated (so t = 0 gives
// -q0, the same rotation). Nearly equal quaternions are blended linearly,
// nearly opposite ones through the quaternion perpendicular to q0. out may
// alias q0 or q1.
void FloatKernelJ(Vector4* out, const Vector4& q0, const Vector4& q1, float t);
// out = a x b (Hamilton product, a on the left): rotating by b, then by a;
// computed as the row vector b times the matrix of a. out may alias a or b.
void QuaternionProduct(Vector4* out, const Vector4& a, const Vector4& b);
// out = the quaternion of m's rotation (rows 0..2, columns 0..2): the
// inverse of FloatKernelB, giving q or -q (the same rotation).
void QuatFromMatrix(Vector4* out, const Matrix4& m);
