#include "match/motion/float_kernels.h"

#include <cmath>

void FloatKernelM(Matrix4* out, const Matrix4& in) {
  Matrix4 m = in;
  Matrix4 r{};
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 3; ++col) r.at(row, col) = m.at(col, row);
  // t' = -(t x R^T): column c of R^T is row c of R.
  for (int col = 0; col < 3; ++col) {
    float acc = m.at(3, 0) * r.at(0, col);
    acc = std::fma(m.at(3, 1), r.at(1, col), acc);
    acc = std::fma(m.at(3, 2), r.at(2, col), acc);
    r.at(3, col) = -acc;
  }
  r.at(0, 3) = 0.0f;
  r.at(1, 3) = 0.0f;
  r.at(2, 3) = 0.0f;
  r.at(3, 3) = 1.0f;
  *out = r;
}

uint32_t FloatKernelE(const Vector4*) { return 0; }
uint32_t FloatKernelF(const Vector4*) { return 0; }
