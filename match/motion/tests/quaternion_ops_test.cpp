// The matrix to quaternion conversion against the quaternion's matrix.
#include "match/motion/quaternion_ops.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

Vector4 Unit(float x, float y, float z, float w) {
  const float n = std::sqrt(x * x + y * y + z * z + w * w);
  return Vector4{x / n, y / n, z / n, w / n};
}

TEST(QuaternionOpsTest, MatrixToQuaternionGivesTheSameRotationBack) {
  const Vector4 cases[] = {
      {0, 0, 0, 1},
      Unit(0.1f, 0.2f, 0.3f, 0.9f),
      Unit(0.9f, 0.1f, -0.2f, 0.1f),
      Unit(-0.1f, 0.95f, 0.2f, -0.05f),
      Unit(0.2f, -0.3f, 0.9f, 0.1f),
      Unit(0.5f, 0.5f, 0.5f, -0.5f),
      Unit(0, 0, 1, 0),
  };
  for (const Vector4& q : cases) {
    Matrix4 m;
    FloatKernelB(q, &m);
    Vector4 back{};
    QuatFromMatrix(&back, m);
    const float sign = back.x * q.x + back.y * q.y + back.z * q.z + back.w * q.w < 0.0f ? -1.0f : 1.0f;
    EXPECT_NEAR(back.x, sign * q.x, 1e-5f) << q.x << " " << q.y << " " << q.z << " " << q.w;
    EXPECT_NEAR(back.y, sign * q.y, 1e-5f);
    EXPECT_NEAR(back.z, sign * q.z, 1e-5f);
    EXPECT_NEAR(back.w, sign * q.w, 1e-5f);
    if (q.w > 0.5f) {
      EXPECT_EQ(sign, 1.0f);  // the first branch keeps q itself
    }
  }
}

TEST(QuaternionOpsTest, AHalfTurnAboutYTakesTheSecondBranch) {
  Matrix4 m;
  FloatKernelB(Vector4{0, 1, 0, 0}, &m);
  Vector4 q{};
  QuatFromMatrix(&q, m);
  EXPECT_FLOAT_EQ(q.x, 0.0f);
  EXPECT_FLOAT_EQ(q.y, 1.0f);
  EXPECT_FLOAT_EQ(q.z, 0.0f);
  EXPECT_FLOAT_EQ(q.w, 0.0f);
  Vector4 product{};
  QuatMultiply(&product, q, q);  // two half turns: the identity up to sign
  EXPECT_FLOAT_EQ(std::fabs(product.w), 1.0f);
}

}  // namespace
