// Basic 4x4 matrix operations: identity, transposes, the product and the
// row-vector transform.
#pragma once

#include "engine/math/math_types.h"

// Writes all 16 elements: one on the diagonal, zero elsewhere.
void MatrixIdentity(Matrix4* out);

// out = transpose of in; in is read completely first, so out may be in.
void MatrixTranspose(Matrix4* out, const Matrix4& in);
void MatrixTransposeInPlace(Matrix4* m);

// The graphics helper library's product: out = a * b (a applied first to a
// row vector). Each element is a chain of fused multiply-adds over k = 0..3,
// as the vector unit forms it; out may alias a or b.
void SdkMatrixMultiply(Matrix4* out, const Matrix4& a, const Matrix4& b);
// The graphics helper library's left-handed perspective projection, each
// step rounded to single precision: rows (xs, 0, 0, 0), (0, ys, 0, 0),
// (0, 0, zf / (zf - zn), 1), (0, 0, -zn * zf / (zf - zn), 0) with
// ys = cos(fovY / 2) / sin(fovY / 2) and xs = ys / aspect.
void SdkMatrixPerspectiveFovLH(Matrix4* out, float fovY, float aspect, float zn, float zf);

// v = v * m over all four components (fused multiply-adds, k = 0..3).
void TransformVectorByTranspose(Vector4* v, const Matrix4& m);
// out = v * m; out may be the same vector as v.
void TransformVectorByTransposeInto(Vector4* out, const Matrix4& m, const Vector4& v);

// out = the inverse of a rigid transform: the transposed rotation, last
// column (0, 0, 0, 1), translation row j = -(tz m[j][2], fused with
// tx m[j][0], fused with ty m[j][1]). out may be in. The motion code, the
// rig and the render node's bone matrices share it.
void FloatKernelM(Matrix4* out, const Matrix4& in);
// out = (p.x, p.y, p.z, 1) * m: p as a point.
void TransformPoint(Vector4* out, const Matrix4& m, const Vector4& p);
