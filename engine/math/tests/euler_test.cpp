/*
 * Checks that Euler angles read back from a rotation matrix are the ones it was built from, for
 * the XYZ and the XYX order. Each round trip runs a matrix builder, then the extraction, and also
 * checks that the extraction leaves w of its output alone. The sine table is built first because
 * the binary-angle builder reads it.
 */
#include "engine/math/euler.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/math/angles.h"
#include "engine/math/math_data.h"
#include "engine/math/matrix.h"
#include "engine/math/rotation.h"

namespace {

class EulerTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { BuildSineTable(); }
};

// The y angles stay inside a quarter turn either way (-1.4 is the closest), since beyond that a
// second set of angles describes the same rotation and the input could not be expected back.
TEST_F(EulerTest, XYZRoundTrip) {
  const Vector4 cases[] = {
      {0.3f, 0.2f, -0.5f, 0.0f},
      {-1.2f, 0.9f, 2.8f, 0.0f},
      {2.0f, -1.4f, -3.0f, 0.0f},
      {0.0f, 0.0f, 1.0f, 0.0f},
  };
  for (const Vector4& a : cases) {
    Matrix4 m;
    MatrixRotationEulerVector(&m, a);
    Vector4 out{9, 9, 9, 42.0f};
    EulerAnglesXYZFromMatrix(m, &out);
    EXPECT_NEAR(out.x, a.x, 2e-5f);
    EXPECT_NEAR(out.y, a.y, 2e-5f);
    EXPECT_NEAR(out.z, a.z, 2e-5f);
    EXPECT_EQ(out.w, 42.0f);
  }
}

TEST_F(EulerTest, XYZFromBinaryAngles) {
  BinaryAngle a[3] = {0x1000, 0x0800, 0xF000};  // 22.5, 11.25, -22.5 degrees
  Matrix4 m;
  MatrixRotationEulerBinary(&m, a);
  Vector4 out{};
  EulerAnglesXYZFromMatrix(m, &out);
  // The tolerance is wider here because a mirrored table lookup can be one entry off, and one
  // entry is about 9.6e-5 radians.
  EXPECT_NEAR(out.x, float(0x1000) * kBinaryAngleStep, 1e-4f);
  EXPECT_NEAR(out.y, float(0x0800) * kBinaryAngleStep, 1e-4f);
  EXPECT_NEAR(out.z, -float(0x1000) * kBinaryAngleStep, 1e-4f);
}

TEST_F(EulerTest, XYZDegenerateCases) {
  Matrix4 id;
  MatrixIdentity(&id);
  Vector4 out{5, 5, 5, 7};
  EulerAnglesXYZFromMatrix(id, &out);
  EXPECT_EQ(out.x, 0.0f);
  EXPECT_EQ(out.y, 0.0f);
  EXPECT_EQ(out.z, 0.0f);
  EXPECT_EQ(out.w, 7.0f);

  Matrix4 flip = id;
  flip.m[0] = -1.0f;
  flip.m[10] = -1.0f;
  EulerAnglesXYZFromMatrix(flip, &out);
  EXPECT_EQ(out.y, kAngleUpperBound);
  EXPECT_EQ(out.z, 0.0f);
}

// Here y stays between 0 and pi: negating y and adding half a turn to both x and z gives the same
// matrix.
TEST_F(EulerTest, XYXRoundTrip) {
  const Vector4 cases[] = {
      {0.3f, 1.2f, -0.7f, 3.0f},
      {-2.0f, 0.4f, 2.5f, 3.0f},
      {1.0f, 2.9f, 0.1f, 3.0f},
  };
  for (const Vector4& a : cases) {
    Matrix4 m;
    MatrixRotationEulerVectorXYX(&m, a);
    m.m[12] = 100.0f;  // the translation does not matter
    Vector4 out{0, 0, 0, -8.0f};
    MatrixToAnglesXYX(m, &out);
    EXPECT_NEAR(out.x, a.x, 2e-5f);
    EXPECT_NEAR(out.y, a.y, 2e-5f);
    EXPECT_NEAR(out.z, a.z, 2e-5f);
    EXPECT_EQ(out.w, -8.0f);
  }
}

// With y at 0 or half a turn, both x rotations act about the same line, so the matrix cannot tell
// them apart; the extraction has to settle on x = 0.
TEST_F(EulerTest, XYXDegenerateCases) {
  Matrix4 id;
  MatrixIdentity(&id);
  Vector4 out{};
  MatrixToAnglesXYX(id, &out);
  EXPECT_EQ(out.x, 0.0f);
  EXPECT_EQ(out.y, 0.0f);
  EXPECT_EQ(out.z, 0.0f);
  Matrix4 ry;
  MatrixRotationY(&ry, kHalfTurn);
  MatrixToAnglesXYX(ry, &out);
  EXPECT_EQ(out.x, 0.0f);
  EXPECT_EQ(out.y, kHalfTurn);
}

}  // namespace
