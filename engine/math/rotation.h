// Rotation, scaling and placement matrices from radian and binary angles.
// Rx, Ry and Rz follow one sign convention (row vectors):
//   Rx = (1,0,0) (0,c,s) (0,-s,c);  Ry = (c,0,-s) (0,1,0) (s,0,c);
//   Rz = (c,s,0) (-s,c,0) (0,0,1).
#pragma once

#include "engine/math/math_types.h"

// Radian rotations; each wraps its angle once into the principal range
// and writes all 16 elements.
void MatrixRotationX(Matrix4* out, float angle);
void MatrixRotationY(Matrix4* out, float angle);
void MatrixRotationZ(Matrix4* out, float angle);
// Rx(angles.x) * Ry(angles.y); elements 2 and 3 of the vector are ignored.
void MatrixRotationYX(Matrix4* out, const Vector4& angles);
// Rz(z) * Ry(y) * Rx(x) after one wrap of each angle: Z applied first.
void MatrixRotationEulerXYZ(Matrix4* out, const Vector4& angles);
// Ry(y) * Rz(z) after one wrap; x is unused.
void MatrixRotationZY(Matrix4* out, const Vector4& angles);

// Four-lane sine and cosine (range reduction by whole turns, then
// polynomials); also known as QuaternionToMatrixCore.
void VectorSinCos(Vector4* sines, Vector4* cosines, const Vector4& angles);

// Binary-angle rotations.
void MatrixRotationYFromBinaryAngle(Matrix4* out, BinaryAngle angle);     // all 16 elements
void MatrixSetRotationYFromBinaryAngle(Matrix4* out, BinaryAngle angle);  // rows 0-2 only
// The rotation Rx(x) Ry(y) Rz(z) of the angle vector's x, y and z (x
// applied first; w is not read): row 0 (cy cz, cy sz, -sy, 0), row 1
// (sx sy cz - cx sz, sx sy sz + cx cz, sx cy, 0), row 2 (cx sy cz + sx sz,
// cx sy sz - sx cz, cx cy, 0), row 3 (0, 0, 0, 1).
void MatrixFromAngles(Matrix4* out, const Vector4& angles);
void MatrixRotationFromTwoBinaryAngles(Matrix4* out, BinaryAngle a, BinaryAngle b);  // rows 0-2 only
// Rx(a0) * Ry(a1) * Rz(a2) from three binary angles.
void MatrixRotationEulerBinary(Matrix4* out, const BinaryAngle angles[3]);

// Rx(v.x) * Ry(v.y) * Rz(v.z), angles not wrapped.
void MatrixRotationEulerVector(Matrix4* out, const Vector4& angles);
// Rx(v.z) * Ry(v.y) * Rx(v.x).
void MatrixRotationEulerVectorXYX(Matrix4* out, const Vector4& angles);
// MatrixRotationEulerVector with the whole position vector as row 3.
void MatrixFromRotationAndPosition(Matrix4* out, const Vector4& position, const Vector4& angles);

// The rotation matrix of the quaternion q = (x, y, z, w), row vectors:
//   row 0 = 1 - 2(yy + zz), 2(xy + zw), 2(xz - yw), 0
//   row 1 = 2(xy - zw), 1 - 2(xx + zz), 2(yz + xw), 0
//   row 2 = 2(xz + yw), 2(yz - xw), 1 - 2(xx + yy), 0
//   row 3 = 0, 0, 0, 1
// The quaternion is not normalised; single precision, each product and sum
// rounded on its own.
void MatrixFromQuaternion(Matrix4* out, const Vector4& q);

// Rotation by angle about a unit axis (the axis is not normalised).
void MatrixRotationAxis(Matrix4* out, const Vector3& axis, float angle);
void MatrixScaling(Matrix4* out, const Vector3& scale);
