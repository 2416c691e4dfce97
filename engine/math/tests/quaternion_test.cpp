// Quaternions of rotation matrices: the matrix of the quaternion of a
// matrix is the matrix again on every branch, and the interpolation ends on
// its two ends and takes the shorter arc.
#include "engine/math/quaternion.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/math/rotation.h"

namespace {

Vector4 Unit(float x, float y, float z, float w) {
  const float l = std::sqrt(x * x + y * y + z * z + w * w);
  return Vector4{x / l, y / l, z / l, w / l};
}

TEST(QuaternionTest, TheMatrixOfTheQuaternionIsTheMatrixOnEveryBranch) {
  // Identity (trace branch), half turns about x, y and z (each diagonal
  // branch) and a general rotation.
  const Vector4 cases[] = {Unit(0, 0, 0, 1), Unit(1, 0, 0, 0.01f), Unit(0, 1, 0, 0.01f), Unit(0, 0, 1, 0.01f),
                           Unit(0.3f, -0.5f, 0.2f, 0.7f)};
  for (const Vector4& q : cases) {
    Matrix4 m{};
    MatrixFromQuaternion(&m, q);
    Matrix4 back{};
    MatrixFromQuaternion(&back, QuaternionFromMatrix(m));
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(back.m[i], m.m[i], 1e-5f) << i;
  }
}

TEST(QuaternionTest, TheInterpolationEndsOnItsEndsAndTakesTheShortArc) {
  const Vector4 a = Unit(0, 0, 0, 1);
  const Vector4 b = Unit(0, 1, 0, 1);  // a quarter turn about y
  const Vector4 start = QuaternionSlerp(a, b, 0.0f);
  const Vector4 end = QuaternionSlerp(a, b, 1.0f);
  for (int i = 0; i < 4; ++i) {
    EXPECT_NEAR(start[i], a[i], 1e-6f);
    EXPECT_NEAR(end[i], b[i], 1e-6f);
  }
  const Vector4 mid = QuaternionSlerp(a, b, 0.5f);
  EXPECT_NEAR(mid.y, std::sin(0.19634954f * 2.0f), 1e-5f);  // an eighth turn
  // The negated end is the same rotation: the blend does not go the long way.
  const Vector4 viaNegated = QuaternionSlerp(a, Vector4{-b.x, -b.y, -b.z, -b.w}, 0.5f);
  EXPECT_NEAR(std::fabs(viaNegated.y), std::fabs(mid.y), 1e-5f);
  EXPECT_NEAR(std::fabs(viaNegated.w), std::fabs(mid.w), 1e-5f);
}

}  // namespace
