// Euler-angle decompositions: the inverses of the angle-vector builders.
#pragma once

#include "engine/math/math_types.h"

// Writes the X, Y and Z angles of a rotation built as Rx * Ry * Rz
// (MatrixRotationEulerVector, MatrixRotationEulerBinary) to out.x, out.y,
// out.z; out.w keeps its value.
void EulerAnglesXYZFromMatrix(const Matrix4& m, Vector4* out);

// Writes (a, b, c) with m = Rx(c) * Ry(b) * Rx(a), b in [0, pi], the
// angles that MatrixRotationEulerVectorXYX takes back; out.w keeps its value.
void MatrixToAnglesXYX(const Matrix4& m, Vector4* out);
