// The matrix to quaternion conversion against the quaternion's matrix.
#include "match/motion/quaternion_ops.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Checks the quaternion kernels on plain values, with no shared state between the tests. Rotations
// go from quaternion to matrix and back, products are compared with the written-out formula, Euler
// angles with a chain of single-axis products, and the two-vector arc with known answers. Most
// inputs to the matrix round trip pass through the normalising helper, which divides by the length
// and so needs a nonzero vector.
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
    // q and -q give the same matrix, so the conversion may return either; the dot product's sign
    // picks the one to compare with.
    const float sign = back.x * q.x + back.y * q.y + back.z * q.z + back.w * q.w < 0.0f ? -1.0f : 1.0f;
    EXPECT_NEAR(back.x, sign * q.x, 1e-5f) << q.x << " " << q.y << " " << q.z << " " << q.w;
    EXPECT_NEAR(back.y, sign * q.y, 1e-5f);
    EXPECT_NEAR(back.z, sign * q.z, 1e-5f);
    EXPECT_NEAR(back.w, sign * q.w, 1e-5f);
    // The matrix trace is 4w² - 1, positive once w exceeds 0.5. Only the identity and the second
    // case (w about 0.92 after normalising) get here.
    if (q.w > 0.5f) {
      EXPECT_EQ(sign, 1.0f);  // the first branch keeps q itself
    }
  }
}

TEST(QuaternionOpsTest, AHalfTurnAboutYTakesTheSecondBranch) {
  Matrix4 m;
  // The matrix is diag(-1, 1, -1) with trace -1, so w = 0 cannot serve as the divisor and y, the
  // largest component, has to.
  FloatKernelB(Vector4{0, 1, 0, 0}, &m);
  Vector4 q{};
  QuatFromMatrix(&q, m);
  EXPECT_FLOAT_EQ(q.x, 0.0f);
  EXPECT_FLOAT_EQ(q.y, 1.0f);
  EXPECT_FLOAT_EQ(q.z, 0.0f);
  EXPECT_FLOAT_EQ(q.w, 0.0f);
  Vector4 product{};
  QuaternionProduct(&product, q, q);  // two half turns: the identity up to sign
  // w comes out as 0·0 - 1·1 = -1, hence the absolute value.
  EXPECT_FLOAT_EQ(std::fabs(product.w), 1.0f);
}

TEST(QuaternionOpsTest, TheProductIsHamiltonsAndMaySquareInPlace) {
  const Vector4 q{0.1f, 0.2f, 0.3f, 0.9273618f};
  const Vector4 p{-0.5f, 0.5f, 0.5f, 0.5f};
  Vector4 out{};
  QuaternionProduct(&out, q, p);
  // Vector part q.w p.v + p.w q.v + q.v x p.v, scalar q.w p.w - q.v . p.v.
  EXPECT_NEAR(out.x, q.w * p.x + p.w * q.x + (q.y * p.z - q.z * p.y), 1e-6f);
  EXPECT_NEAR(out.y, q.w * p.y + p.w * q.y + (q.z * p.x - q.x * p.z), 1e-6f);
  EXPECT_NEAR(out.z, q.w * p.z + p.w * q.z + (q.x * p.y - q.y * p.x), 1e-6f);
  EXPECT_NEAR(out.w, q.w * p.w - (q.x * p.x + q.y * p.y + q.z * p.z), 1e-6f);
  Vector4 square{};
  QuaternionProduct(&square, q, q);
  Vector4 inPlace = q;
  // Output and both operands are one object, so all components must be read before the first is
  // written.
  QuaternionProduct(&inPlace, inPlace, inPlace);
  EXPECT_EQ(inPlace.x, square.x);
  EXPECT_EQ(inPlace.w, square.w);
}

TEST(QuaternionOpsTest, EulerAnglesTurnAboutXThenYThenZ) {
  // With ay = az = 0 the rotation about x alone.
  Vector4 e{}, a{};
  QuatFromEulerAngles(&e, 0.7f, 0.0f, 0.0f);
  FloatKernelA(&a, Vector4{1.0f, 0.0f, 0.0f, 0.0f}, 0.7f);
  EXPECT_FLOAT_EQ(e.x, a.x);
  EXPECT_FLOAT_EQ(e.w, a.w);
  EXPECT_EQ(e.y, 0.0f);
  // (qz x qy) x qx, and the vector form is the same.
  Vector4 qx{}, qy{}, qz{}, zy{}, expected{};
  QuatFromEulerAngles(&qx, 0.4f, 0.0f, 0.0f);
  QuatFromEulerAngles(&qy, 0.0f, -1.1f, 0.0f);
  QuatFromEulerAngles(&qz, 0.0f, 0.0f, 2.0f);
  // Float products are not associative, so the exact comparisons below need this same grouping.
  QuaternionProduct(&zy, qz, qy);
  QuaternionProduct(&expected, zy, qx);
  Vector4 all{}, fromVector{};
  QuatFromEulerAngles(&all, 0.4f, -1.1f, 2.0f);
  FloatKernelD(&fromVector, Vector4{0.4f, -1.1f, 2.0f, 0.0f});
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(all[i], expected[i]) << i;
    EXPECT_EQ(fromVector[i], expected[i]) << i;
  }
}

TEST(QuaternionOpsTest, TheShortestArcBetweenTwoDirections) {
  const Vector4 identity{0.0f, 0.0f, 0.0f, 1.0f};
  struct Case {
    const char* name;
    Vector4 a, b;
    bool isIdentity;
  };
  const Case cases[] = {
      {"equal", {0, 1, 0, 0}, {0, 1, 0, 0}, true},
      {"opposite: no cross product", {0, 1, 0, 0}, {0, -1, 0, 0}, true},
      {"a quarter turn", {1, 0, 0, 0}, {0, 1, 0, 0}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The nines reveal any component left unwritten, also when the answer is the identity.
    Vector4 out{9, 9, 9, 9};
    QuatFromTwoVectors(&out, c.a, c.b);
    if (c.isIdentity) {
      for (int i = 0; i < 4; ++i) EXPECT_EQ(out[i], identity[i]);
    } else {
      // About z by a quarter turn: (0, 0, sin 45, cos 45).
      EXPECT_NEAR(out.z, std::sqrt(0.5f), 1e-6f);
      EXPECT_NEAR(out.w, std::sqrt(0.5f), 1e-6f);
      EXPECT_EQ(out.x, 0.0f);
    }
  }
}

}  // namespace
