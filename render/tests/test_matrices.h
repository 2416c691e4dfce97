// Matrices the sprite suites build their node transforms from, and their
// comparison to the bit.
#pragma once

#include <cstring>

#include "engine/math/matrix.h"

namespace render_test {

// The identity moved by (x, y, z).
inline Matrix4 Translation(float x, float y, float z) {
  Matrix4 m;
  MatrixIdentity(&m);
  m.at(3, 0) = x;
  m.at(3, 1) = y;
  m.at(3, 2) = z;
  return m;
}

// The identity scaled by s on every axis.
inline Matrix4 Scale(float s) {
  Matrix4 m;
  MatrixIdentity(&m);
  m.at(0, 0) = m.at(1, 1) = m.at(2, 2) = s;
  return m;
}

inline bool SameMatrix(const Matrix4& a, const Matrix4& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

}  // namespace render_test
