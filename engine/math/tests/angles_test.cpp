/*
 * Pins the angle helpers to exact values or tight tolerances: the quarter-wave sine table and its
 * lookups, stepping an angle toward a target, distances, yaw, the lerp and single-axis vector
 * rotations. The fixture fills the shared table once, and the lookup tests take their expected
 * values from its entries, so the one-entry offset of the mirrored quarters is part of what they
 * pin. The angle-wrap tests at the end need no table and use no fixture.
 */
#include "engine/math/angles.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>

#include "engine/math/angle_wrap.h"
#include "engine/math/math_data.h"

namespace {

class AnglesTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { BuildSineTable(); }
  const float* T = BinaryAngleSineTable;
};

TEST_F(AnglesTest, SineTableHoldsSingleRoundedSines) {
  // Entry i = sin(float(i) * step) taken in double and rounded once.
  for (int i : {0, 1, 100, 0x2000, 0x3FFF, 0x4000}) {
    // The product is rounded to float before the double sine sees it; keeping it in double would
    // shift the argument and could change the last bit of an entry.
    float t = float(i) * kBinaryAngleStep;
    EXPECT_EQ(T[i], float(std::sin(double(t)))) << i;
  }
  EXPECT_EQ(T[0], 0.0f);
  // Hand-computed: sin(pi/4) = 0.70710678..., the 45-degree entry.
  EXPECT_NEAR(T[0x2000], 0.70710678f, 1e-7f);
  EXPECT_NEAR(T[0x4000], 1.0f, 1e-7f);
  // One unit short of the peak: 1 - step^2 / 2 = 1 - 4.6e-9 rounds to 1.
  EXPECT_EQ(T[0x3FFF], 1.0f);
}

// The expected entries show the folding. With the angle cut to 16 bits, the second quarter reads
// T[0x7FFF - angle], the third negates T[angle - 0x8000] and the fourth negates T[0xFFFF - angle].
// So 0x6000 reads T[0x1FFF], not T[0x2000], and the peak at 0x4000 reads T[0x3FFF].
TEST_F(AnglesTest, SineSymmetryPoints) {
  struct Case {
    uint32_t angle;
    float expected;
  } cases[] = {
      {0x0000, T[0]},       {0x4000, T[0x3FFF]},  {0x7FFF, T[0]},       {0x8000, -T[0]},
      {0xC000, -T[0x3FFF]}, {0xFFFF, -T[0]},      {0x14000, T[0x3FFF]}, {0x2345, T[0x2345]},
      {0x6000, T[0x1FFF]},  {0xA000, -T[0x2000]}, {0xE000, -T[0x1FFF]},
  };
  // Bits are compared because 0x7FFF must give a positive zero and 0xFFFF a negative one, which a
  // float comparison treats as equal.
  for (const Case& c : cases)
    EXPECT_EQ(std::bit_cast<uint32_t>(SinBinaryAngle(c.angle)), std::bit_cast<uint32_t>(c.expected))
        << std::hex << c.angle;
  // Half a turn is a negative zero.
  EXPECT_TRUE(std::signbit(SinBinaryAngle(0x8000)));
}

TEST_F(AnglesTest, CosineIsSineAQuarterOn) {
  EXPECT_EQ(CosBinaryAngle(0), T[0x3FFF]);
  EXPECT_TRUE(std::signbit(CosBinaryAngle(0x4000)));
  EXPECT_EQ(CosBinaryAngle(0x4000), 0.0f);
  EXPECT_EQ(CosBinaryAngle(0x8000), -T[0x3FFF]);
  EXPECT_EQ(CosBinaryAngle(0xC000), T[0]);
  EXPECT_EQ(CosBinaryAngle(uint32_t(-0x4000)), CosBinaryAngle(0xC000));
  EXPECT_EQ(CosBinaryAngle(0x2345 + 0x10000), CosBinaryAngle(0x2345));
}

TEST_F(AnglesTest, TurnAngleToward) {
  float a = 0.1f;
  EXPECT_EQ(TurnAngleToward(&a, 0.15f, 0.1f), 0);
  EXPECT_EQ(a, 0.15f);

  // The short way from 3.0 to -3.0 runs up through pi, about 0.28 instead of 6.0, so the direction
  // is 1. The second step reaches 3.2, past pi, and is stored one turn lower, near -3.083.
  a = 3.0f;
  EXPECT_EQ(TurnAngleToward(&a, -3.0f, 0.1f), 1);
  EXPECT_FLOAT_EQ(a, 3.1f);
  EXPECT_EQ(TurnAngleToward(&a, -3.0f, 0.1f), 1);
  EXPECT_NEAR(a, 3.2f - kFullTurn, 1e-6f);

  // At exactly half a turn both ways are equally long; the pinned choice is up from 0 and down
  // from kHalfTurn.
  a = 0.0f;
  EXPECT_EQ(TurnAngleToward(&a, kHalfTurn, 0.1f), 1);
  a = kHalfTurn;
  EXPECT_EQ(TurnAngleToward(&a, 0.0f, 0.1f), -1);

  // Across the wrap point within one step counts as reached.
  a = kFullTurn - 0.01f;
  EXPECT_EQ(TurnAngleToward(&a, 0.02f, 0.1f), 0);
  EXPECT_EQ(a, 0.02f);

  // Step 0 never arrives and never moves.
  a = 1.0f;
  EXPECT_EQ(TurnAngleToward(&a, 2.0f, 0.0f), 1);
  EXPECT_EQ(a, 1.0f);
}

TEST_F(AnglesTest, DistancesAndLengths) {
  Vector3 p{1.0f, 2.0f, 3.0f}, q{4.0f, 6.0f, 3.0f};
  EXPECT_EQ(Vec3Distance(p, q), 5.0f);
  EXPECT_EQ(Vec3Distance(q, p), 5.0f);
  EXPECT_EQ(Vec3Distance(p, p), 0.0f);
  EXPECT_EQ(Vec3DistanceSquared(p, q), 25.0f);
  EXPECT_EQ(Vec3Length({2.0f, 3.0f, 6.0f}), 7.0f);
  EXPECT_EQ(DistanceXZ({0.0f, 5.0f, 0.0f}, {0.0f, -5.0f, 0.0f}), 0.0f);
  EXPECT_EQ(DistanceXZ({3.0f, 9.0f, 0.0f}, {0.0f, 1.0f, 4.0f}), 5.0f);
}

TEST_F(AnglesTest, DistanceFusesTheSumOfSquares) {
  // 0.1 squared is inexact; the fused form differs from the plain sum.
  Vector3 p{0.1f, 0.1f, 0.1f}, o{0.0f, 0.0f, 0.0f};
  float s = std::fma(0.1f, 0.1f, std::fma(0.1f, 0.1f, 0.1f * 0.1f));
  EXPECT_EQ(Vec3Distance(p, o), std::sqrt(s));
}

TEST_F(AnglesTest, YawBetweenPoints) {
  Vector3 o{0.0f, 0.0f, 0.0f};
  EXPECT_EQ(YawBetweenPointsRaw(o, {1.0f, 0.0f, 0.0f}), 0.0f);
  // A target at negative z gives a positive quarter turn, so the raw yaw behaves as atan2(-dz,
  // dx).
  EXPECT_EQ(YawBetweenPointsRaw(o, {0.0f, 0.0f, -1.0f}), float(std::atan2(1.0, 0.0)));
  EXPECT_EQ(YawBetweenPointsRaw(o, o), 0.0f);
  EXPECT_EQ(YawBetweenPoints(o, {1.0f, 0.0f, 0.0f}), -kHeadingOffset);
}

TEST_F(AnglesTest, LerpWeightsAWithT) {
  Vector4 a{0.0f, 4.0f, 8.0f, 1.0f}, b{4.0f, 8.0f, 0.0f, 1.0f};
  Vector4 out;
  Vec4Lerp(&out, a, b, 1.0f);
  EXPECT_EQ(out.x, 0.0f);
  Vec4Lerp(&out, a, b, 0.0f);
  EXPECT_EQ(out.x, 4.0f);
  // x = 0 * 0.25 + 4 * 0.75 = 3 and y = 4 * 0.25 + 8 * 0.75 = 7, so t is the share of a and 1 - t
  // the share of b.
  Vec4Lerp(&a, a, b, 0.25f);  // in place
  EXPECT_EQ(a.x, 3.0f);
  EXPECT_EQ(a.y, 7.0f);
  EXPECT_EQ(a.z, 2.0f);
  EXPECT_EQ(a.w, 1.0f);
}

TEST_F(AnglesTest, VectorRotations) {
  Vector3 v{1.0f, 0.0f, 0.0f};
  RotateVectorAboutY(&v, 0.0f);
  EXPECT_EQ(v.x, 1.0f);
  RotateVectorAboutY(&v, kHalfTurn / 2.0f);
  EXPECT_NEAR(v.x, 0.0f, 1e-7f);
  EXPECT_NEAR(v.z, -1.0f, 1e-7f);
  EXPECT_EQ(v.y, 0.0f);

  Vector3 w{0.0f, 1.0f, 0.0f};
  RotateVectorAboutX(&w, kHalfTurn / 2.0f);  // v * Rx(90): y goes to z
  EXPECT_NEAR(w.y, 0.0f, 1e-7f);
  EXPECT_NEAR(w.z, 1.0f, 1e-7f);
  Vector3 u{1.0f, 0.0f, 5.0f};
  RotateVectorAboutZ(&u, kHalfTurn / 2.0f);  // v * Rz(90): x goes to y
  EXPECT_NEAR(u.x, 0.0f, 1e-7f);
  EXPECT_NEAR(u.y, 1.0f, 1e-7f);
  EXPECT_EQ(u.z, 5.0f);
}

}  // namespace

// The turn-by-turn wrap: as many periods as it takes, each step rounded to
// single precision; bounds themselves stay; a NaN passes through.
TEST(AngleWrapTest, WrapsByWholePeriodsUntilInsideTheRange) {
  const float p = kAnglePeriod;
  const struct {
    float in, out;
  } cases[] = {
      {0.0f, 0.0f},
      {kAngleUpperBound, kAngleUpperBound},
      {kAngleLowerBound, kAngleLowerBound},
      {1.0f + p, (1.0f + p) - p},
      {(1.0f + p) + p, ((1.0f + p) + p - p) - p},
      {-1.0f - p, (-1.0f - p) + p},
      {((-1.0f - p) - p) - p, (((-1.0f - p) - p - p) + p + p) + p},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(WrapAngle(c.in), c.out) << c.in;
    EXPECT_LE(WrapAngle(c.in), kAngleUpperBound);
    EXPECT_GE(WrapAngle(c.in), kAngleLowerBound);
  }
  EXPECT_TRUE(std::isnan(WrapAngle(std::nanf(""))));
}

// Floats near 1e30 lie about 7.6e22 apart, so adding or removing a period rounds back to the same
// value, and an infinity stays infinite. A loop that only waited for the range to be reached would
// never end on these inputs.
TEST(AngleWrapTest, AnglesAStepCannotChangeComeBackAsTheyAre) {
  const float cases[] = {std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
                         1e30f, -1e30f};
  for (float in : cases) EXPECT_EQ(WrapAngle(in), in) << in;
}
