// The body of the graphics helper library's matrix product (SdkMatrixMultiply,
// engine/math/matrix.h), inline for the loops that form many products a
// frame. Each element is a chain of fused multiply-adds over k = 0..3; out
// may alias a or b.
#pragma once

#include <cmath>

#include "engine/math/math_types.h"

inline void MatrixProductFused(Matrix4* out, const Matrix4& a, const Matrix4& b) {
  Matrix4 r;
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 4; ++j) {
      float acc = a.at(i, 0) * b.at(0, j);
      acc = std::fma(a.at(i, 1), b.at(1, j), acc);
      acc = std::fma(a.at(i, 2), b.at(2, j), acc);
      acc = std::fma(a.at(i, 3), b.at(3, j), acc);
      r.at(i, j) = acc;
    }
  }
  *out = r;
}
