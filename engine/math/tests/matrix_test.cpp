/*
 * Pins the matrix builders, the product and the vector transform, all under one convention:
 * vectors are rows, elements run row by row, the translation sits in elements 12 to 14, and the
 * left factor of a product acts first. Combined rotations are checked against products of the
 * single-axis ones, which are themselves checked against sines and cosines taken in double. Tests
 * of binary angles compare with entries of the shared sine table, which the fixture builds before
 * the first of them runs. The quaternion test needs no table and stands outside the fixture.
 */
#include "engine/math/matrix.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstring>

#include "engine/math/angles.h"
#include "engine/math/math_data.h"
#include "engine/math/rotation.h"

namespace {

// Fills the elements in storage order, so four values make one row. A shorter list leaves the
// remaining elements zero; the index is not checked, so a list must not exceed 16 values.
Matrix4 Rows(std::initializer_list<float> v) {
  Matrix4 m{};
  int i = 0;
  for (float f : v) m.m[i++] = f;
  return m;
}

// For results reached by a different sequence of roundings than the reference, such as a combined
// formula against a chain of products; where the operations must agree exactly, ExpectSame is
// used.
void ExpectNear(const Matrix4& a, const Matrix4& b, float tol) {
  for (int i = 0; i < 16; ++i) EXPECT_NEAR(a.m[i], b.m[i], tol) << "element " << i;
}

// Element-wise equality (a negative zero equals zero, as in the game's
// comparisons).
void ExpectSame(const Matrix4& a, const Matrix4& b) {
  for (int i = 0; i < 16; ++i) EXPECT_EQ(a.m[i], b.m[i]) << "element " << i;
}

class MatrixTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { BuildSineTable(); }
};

TEST_F(MatrixTest, IdentityOverwritesEverything) {
  Matrix4 m;
  // The fill pattern is neither 0 nor 1, so an element the function fails to write shows up in the
  // comparison.
  std::memset(&m, 0xA5, sizeof m);
  MatrixIdentity(&m);
  ExpectSame(m, Rows({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}));
}

TEST_F(MatrixTest, TransposeInPlace) {
  Matrix4 m = Rows({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 5, 6, 7, 1});
  MatrixTransposeInPlace(&m);
  ExpectSame(m, Rows({1, 0, 0, 5, 0, 1, 0, 6, 0, 0, 1, 7, 0, 0, 0, 1}));
  MatrixTransposeInPlace(&m);
  ExpectSame(m, Rows({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 5, 6, 7, 1}));
  // Values move without arithmetic: signed zero and infinity survive.
  Matrix4 n{};
  // Element 1 is row 0, column 1 and trades places with element 4; element 2 trades with element
  // 8.
  n.m[1] = -0.0f;
  n.m[2] = INFINITY;
  MatrixTransposeInPlace(&n);
  EXPECT_TRUE(std::signbit(n.m[4]));
  EXPECT_EQ(n.m[8], INFINITY);
}

TEST_F(MatrixTest, ProductAppliesFirstFactorFirst) {
  Matrix4 rx, ry, p;
  MatrixRotationX(&rx, kHalfTurn / 2);
  MatrixRotationY(&ry, kHalfTurn / 2);
  // The order is visible in the result: with the factors swapped, Ry would leave y alone and Rx
  // would then take it to z, giving (0, 0, 1) instead of (1, 0, 0).
  SdkMatrixMultiply(&p, rx, ry);
  Vector4 v{0, 1, 0, 0};  // Rx(90) takes y to z, then Ry(90) takes z to x
  TransformVectorByTranspose(&v, p);
  EXPECT_NEAR(v.x, 1.0f, 1e-6f);
  EXPECT_NEAR(v.y, 0.0f, 1e-6f);
  EXPECT_NEAR(v.z, 0.0f, 1e-6f);
}

TEST_F(MatrixTest, TransformAddsTranslationByW) {
  Matrix4 m = Rows({2, 0, 0, 0, 0, 3, 0, 0, 0, 0, 4, 0, 10, 20, 30, 1});
  Vector4 point{1, 1, 1, 1}, dir{1, 1, 1, 0}, out;
  // With w = 1 the translation is added once, x = 1 * 2 + 10 = 12; the direction below has w = 0
  // and is only scaled.
  TransformVectorByTransposeInto(&out, m, point);
  EXPECT_EQ(out.x, 12.0f);
  EXPECT_EQ(out.y, 23.0f);
  EXPECT_EQ(out.z, 34.0f);
  EXPECT_EQ(out.w, 1.0f);
  // An output component can depend on all four inputs, so in-place use requires reading the whole
  // vector before writing any of it.
  TransformVectorByTransposeInto(&dir, m, dir);  // aliasing
  EXPECT_EQ(dir.x, 2.0f);
  EXPECT_EQ(dir.z, 4.0f);
}

TEST_F(MatrixTest, RadianRotationsHandValues) {
  Matrix4 m;
  MatrixRotationX(&m, 0.0f);
  ExpectSame(m, Rows({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}));
  MatrixRotationY(&m, 0.0f);
  ExpectSame(m, Rows({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}));

  // cos and sin of a float angle: computed in double, rounded once.
  const float a = 0.5f;
  // 0.5 is exact in both float and double, so this is the same argument the function receives.
  float c = float(std::cos(0.5)), s = float(std::sin(0.5));
  MatrixRotationX(&m, a);
  ExpectSame(m, Rows({1, 0, 0, 0, 0, c, s, 0, 0, -s, c, 0, 0, 0, 0, 1}));
  MatrixRotationY(&m, a);
  ExpectSame(m, Rows({c, 0, -s, 0, 0, 1, 0, 0, s, 0, c, 0, 0, 0, 0, 1}));
  MatrixRotationZ(&m, a);
  ExpectSame(m, Rows({c, s, 0, 0, -s, c, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}));
}

// At most one period is added or removed: 4 * kHalfTurn is two periods and is used with one still
// left in it. Angles a period apart differ in sine and cosine only by rounding, so it takes the
// exact comparison to tell which angle was used.
TEST_F(MatrixTest, WrapIsOnePeriodAtMost) {
  struct Case {
    float angle, used;
  } cases[] = {
      {kAngleUpperBound, kAngleUpperBound},
      {1.5f * kHalfTurn, 1.5f * kHalfTurn - kAnglePeriod},
      {-kHalfTurn, -kHalfTurn},
      {4.0f * kHalfTurn, 4.0f * kHalfTurn - kAnglePeriod},
      {-1.5f * kHalfTurn, -1.5f * kHalfTurn + kAnglePeriod},
  };
  for (const Case& k : cases) {
    Matrix4 got, want;
    MatrixRotationZ(&got, k.angle);
    float c = float(std::cos(double(k.used))), s = float(std::sin(double(k.used)));
    want = Rows({c, s, 0, 0, -s, c, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1});
    ExpectSame(got, want);
    MatrixRotationX(&got, k.angle);
    EXPECT_EQ(got.m[5], c);
    EXPECT_EQ(got.m[6], s);
  }
}

TEST_F(MatrixTest, RotationYXIsXThenY) {
  Matrix4 m, rx, ry, p;
  // The 99s must have no influence, as only x and y are used.
  Vector4 ang{0.3f, -0.7f, 99.0f, 99.0f};
  // Bytes of 0xFF make every element a NaN, which equals nothing, so an element left unwritten
  // fails.
  std::memset(&m, 0xFF, sizeof m);
  MatrixRotationYX(&m, ang);
  MatrixRotationX(&rx, 0.3f);
  MatrixRotationY(&ry, -0.7f);
  SdkMatrixMultiply(&p, rx, ry);
  ExpectSame(m, p);
}

TEST_F(MatrixTest, EulerXYZIsZFirstAndEulerVectorIsXFirst) {
  Vector4 ang{0.4f, -0.9f, 1.3f, 0.0f};
  Matrix4 xyz, vec, rx, ry, rz, t;
  MatrixRotationEulerXYZ(&xyz, ang);
  MatrixRotationX(&rx, ang.x);
  MatrixRotationY(&ry, ang.y);
  MatrixRotationZ(&rz, ang.z);
  SdkMatrixMultiply(&t, rz, ry);
  // The output is also the left factor here, so these chains rely on the product reading its
  // factors before it overwrites them.
  SdkMatrixMultiply(&t, t, rx);
  ExpectNear(xyz, t, 1e-6f);
  MatrixRotationEulerVector(&vec, ang);
  SdkMatrixMultiply(&t, rx, ry);
  SdkMatrixMultiply(&t, t, rz);
  ExpectNear(vec, t, 2e-6f);
  // The two orders differ when two angles are non-zero.
  EXPECT_GT(std::fabs(xyz.m[1] - vec.m[1]), 0.01f);
}

TEST_F(MatrixTest, EulerXYZWrapsFourPiTwice) {
  Matrix4 m;
  MatrixRotationEulerXYZ(&m, {4.0f * kHalfTurn, 0, 0, 0});
  Matrix4 id;
  MatrixIdentity(&id);
  ExpectNear(m, id, 1e-6f);
}

TEST_F(MatrixTest, ZYIsZThenY) {
  Matrix4 m, ry, rz, t;
  MatrixRotationZY(&m, {5.0f, 0.6f, -0.2f, 0});
  MatrixRotationY(&ry, 0.6f);
  MatrixRotationZ(&rz, -0.2f);
  // With row vectors this product turns about Y first and then about Z. The x angle of 5 must not
  // affect the result.
  SdkMatrixMultiply(&t, ry, rz);
  ExpectSame(m, t);
}

TEST_F(MatrixTest, EulerVectorXYXMatchesItsProduct) {
  Vector4 ang{0.3f, 1.2f, -0.7f, 0};
  Matrix4 m, a, b, c, t;
  MatrixRotationEulerVectorXYX(&m, ang);
  // The z component drives the first X rotation and the x component the last one.
  MatrixRotationX(&a, ang.z);
  MatrixRotationY(&b, ang.y);
  MatrixRotationX(&c, ang.x);
  SdkMatrixMultiply(&t, a, b);
  SdkMatrixMultiply(&t, t, c);
  ExpectNear(m, t, 2e-6f);
}

TEST_F(MatrixTest, BinaryYRotations) {
  const float* T = BinaryAngleSineTable;
  Matrix4 m;
  std::memset(&m, 0x7F, sizeof m);
  MatrixRotationYFromBinaryAngle(&m, 0);
  ExpectSame(m, Rows({T[0x3FFF], 0, -0.0f, 0, 0, 1, 0, 0, 0, 0, T[0x3FFF], 0, 0, 0, 0, 1}));

  // Unlike the builder above, which writes all 16 elements, this one has to keep row 3, so
  // recognisable values go in there.
  Matrix4 n = Rows({9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 5, 6, 7, 1});
  MatrixSetRotationYFromBinaryAngle(&n, 0x4000);
  EXPECT_EQ(n.m[0], CosBinaryAngle(0x4000));
  EXPECT_EQ(n.m[2], -T[0x3FFF]);
  EXPECT_EQ(n.m[8], T[0x3FFF]);
  EXPECT_EQ(n.m[12], 5.0f);
  EXPECT_EQ(n.m[13], 6.0f);
  EXPECT_EQ(n.m[14], 7.0f);
  EXPECT_EQ(n.m[15], 1.0f);
}

TEST_F(MatrixTest, TwoBinaryAnglesAtZero) {
  const float* T = BinaryAngleSineTable;
  float k = T[0x3FFF];
  // Row 3 enters as 1, 2, 3, 4 and must come out the same. Two zero angles do not give an identity
  // block: elements 6 and 9 are expected to hold k * k and -k.
  Matrix4 m = Rows({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 3, 4});
  MatrixRotationFromTwoBinaryAngles(&m, 0, 0);
  ExpectSame(m, Rows({k, 0, -0.0f, 0, 0, k, k * k, 0, 0, -k, k * k, 0, 1, 2, 3, 4}));
}

TEST_F(MatrixTest, EulerBinaryReducesModuloTurn) {
  // One turn, two turns and minus one turn: the low 16 bits are zero in each, so the lookups must
  // match those for angle 0.
  BinaryAngle a[3] = {0x10000, 0x20000, uint32_t(-0x10000)};
  BinaryAngle z[3] = {0, 0, 0};
  Matrix4 m1, m2;
  MatrixRotationEulerBinary(&m1, a);
  MatrixRotationEulerBinary(&m2, z);
  ExpectSame(m1, m2);
  const float k = BinaryAngleSineTable[0x3FFF];
  EXPECT_EQ(m2.m[0], k * k);
  EXPECT_EQ(m2.m[2], -0.0f);
  EXPECT_EQ(m2.m[15], 1.0f);
}

TEST_F(MatrixTest, RotationAndPositionKeepsW) {
  Matrix4 m;
  MatrixFromRotationAndPosition(&m, {1, 2, 3, 0}, {0, 0, 0, 0});
  EXPECT_EQ(m.m[12], 1.0f);
  EXPECT_EQ(m.m[13], 2.0f);
  EXPECT_EQ(m.m[14], 3.0f);
  // w of the position is copied into the corner as given, not forced to 1.
  EXPECT_EQ(m.m[15], 0.0f);
}

TEST_F(MatrixTest, AxisRotation) {
  Matrix4 m, r;
  MatrixRotationAxis(&m, {1, 0, 0}, 0.8f);
  MatrixRotationX(&r, 0.8f);
  ExpectNear(m, r, 1e-7f);
  MatrixRotationAxis(&m, {0, 0, 1}, -0.4f);
  MatrixRotationZ(&r, -0.4f);
  ExpectNear(m, r, 1e-7f);
  // A non-unit axis is used as given.
  MatrixRotationAxis(&m, {2, 0, 0}, 0.0f);
  EXPECT_EQ(m.m[0], 1.0f);
  EXPECT_EQ(m.m[5], 1.0f);
  MatrixRotationAxis(&m, {2, 0, 0}, kHalfTurn);
  // Element 0 is x * x * (1 - cos) + cos = 4 * 2 - 1 = 7. At angle 0 the first term vanishes,
  // which is why the same axis gave 1 above.
  EXPECT_NEAR(m.m[0], 7.0f, 1e-6f);
}

TEST_F(MatrixTest, Scaling) {
  Matrix4 m;
  MatrixScaling(&m, {2, 3, 4});
  ExpectSame(m, Rows({2, 0, 0, 0, 0, 3, 0, 0, 0, 0, 4, 0, 0, 0, 0, 1}));
}

TEST_F(MatrixTest, VectorSinCosMatchesTheRuntime) {
  Vector4 ang{0.0f, 0.5f, -2.5f, 3.0f}, s, c;
  VectorSinCos(&s, &c, ang);
  for (int i = 0; i < 4; ++i) {
    EXPECT_NEAR(s[i], std::sin(ang[i]), 5e-7f);
    EXPECT_NEAR(c[i], std::cos(ang[i]), 5e-7f);
  }
  // A whole period apart gives the same values up to rounding.
  Vector4 shifted{0.0f + kFullTurn, 0.5f + kFullTurn, -2.5f - kFullTurn, 3.0f + 2 * kFullTurn}, s2, c2;
  VectorSinCos(&s2, &c2, shifted);
  for (int i = 0; i < 4; ++i) {
    EXPECT_NEAR(s2[i], s[i], 2e-6f);
    EXPECT_NEAR(c2[i], c[i], 2e-6f);
  }
}

}  // namespace

namespace {

// The rotation of a unit quaternion agrees with the axis-angle rotation, and
// the identity quaternion gives the identity.
TEST(MatrixFromQuaternionTest, UnitQuaternionsRotateAndIdentityStays) {
  Matrix4 m;
  MatrixFromQuaternion(&m, Vector4{0.0f, 0.0f, 0.0f, 1.0f});
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) EXPECT_EQ(m.at(r, c), r == c ? 1.0f : 0.0f) << r << c;
  // Half a turn about y: (0, 1, 0, 0) maps x to -x and z to -z.
  MatrixFromQuaternion(&m, Vector4{0.0f, 1.0f, 0.0f, 0.0f});
  EXPECT_EQ(m.at(0, 0), -1.0f);
  EXPECT_EQ(m.at(1, 1), 1.0f);
  EXPECT_EQ(m.at(2, 2), -1.0f);
  // A quarter turn about z (row vectors): x goes to y.
  const float h = 0.70710678f;
  // A quaternion holds the sine and cosine of half the angle, so a quarter turn uses those of 45
  // degrees, both h.
  MatrixFromQuaternion(&m, Vector4{0.0f, 0.0f, h, h});
  Vector4 v{1.0f, 0.0f, 0.0f, 1.0f}, out{};
  TransformVectorByTransposeInto(&out, m, v);
  EXPECT_NEAR(out.x, 0.0f, 1e-6f);
  EXPECT_NEAR(out.y, 1.0f, 1e-6f);
  EXPECT_EQ(out.w, 1.0f);
  // Not normalised: (1, 1, 1, 1) gives entries from the formula as written.
  MatrixFromQuaternion(&m, Vector4{1.0f, 1.0f, 1.0f, 1.0f});
  // 1 - 2 * (y * y + z * z) = 1 - 4 = -3, and the next entry is 2 * (x * y + z * w) = 4.
  // Normalising the input first would give other values.
  EXPECT_EQ(m.at(0, 0), -3.0f);
  EXPECT_EQ(m.at(0, 1), 4.0f);
  EXPECT_EQ(m.at(0, 2), 0.0f);
  EXPECT_EQ(m.at(1, 0), 0.0f);
  EXPECT_EQ(m.at(3, 3), 1.0f);
}

}  // namespace
