// Where a sum of products is one fused multiply-add, its single rounding is
// part of the result. Each input below was chosen so that, at every fused
// step of the routine, the fused result differs in its bits from the one a
// separate multiply and add would give: losing any std::fma changes a bit
// pinned here.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>

#include "engine/math/angles.h"
#include "engine/math/math_types.h"
#include "engine/math/rotation.h"

namespace {

// Comparing bits makes a difference in the last place fail and tells the two zeros apart; a
// nearness check would hide just the rounding these tests are about.
uint32_t Bits(float f) { return std::bit_cast<uint32_t>(f); }

// Rows 0 to 2 of a matrix (row 3 of these rotations is 0, 0, 0, 1).
void ExpectRows(const Matrix4& m, const uint32_t (&bits)[12], const char* what) {
  for (int i = 0; i < 12; ++i) EXPECT_EQ(Bits(m.m[i]), bits[i]) << what << ", element " << i;
  // These three are compared as floats, so either sign of zero passes; the zeros in elements 3, 7
  // and 11 are pinned by bits and must be positive.
  for (int i = 12; i < 15; ++i) EXPECT_EQ(m.m[i], 0.0f) << what << ", element " << i;
  EXPECT_EQ(m.m[15], 1.0f) << what;
}

TEST(FusedRoundingTest, Vec3Length) {
  struct Case {
    Vector3 v;
    uint32_t bits;
  };
  // The first case is the root of 4 + 26.01 + 47.4721 = 77.4821, about 8.8024. The decimal value
  // only helps to recognise a pattern; the test needs the exact bits.
  const Case cases[] = {
      {{2.00f, -5.10f, 6.89f}, 0x410cd698},
      {{-8.08f, 2.20f, -8.17f}, 0x413b30a0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Bits(Vec3Length(c.v)), c.bits) << c.v.x << " " << c.v.y << " " << c.v.z;
}

TEST(FusedRoundingTest, Vec4Lerp) {
  struct Case {
    Vector4 a, b;
    float t;
    uint32_t bits[4];
  };
  // Lane 0 of the first case is -4.45 * 0.52 + 5.70 * 0.48 = 0.422, which is what 0x3ed81067 holds
  // up to rounding. A change in how 1 - t or the two products are combined may keep that decimal
  // and still change the bits.
  const Case cases[] = {
      {{-4.45f, 1.89f, -5.76f, 8.42f},
       {5.70f, -8.26f, -4.95f, 6.90f},
       0.52f,
       {0x3ed81067, 0xc03ed918, 0xc0abe0df, 0x40f617c2}},
      {{5.00f, 2.02f, -3.74f, 4.07f},
       {8.38f, -0.66f, 0.14f, 4.85f},
       0.07f,
       {0x41024b5e, 0xbef1de6b, 0xbe06c226, 0x409973eb}},
      {{-0.91f, -3.47f, -8.52f, 8.82f},
       {-1.53f, -0.30f, 7.60f, 7.76f},
       0.09f,
       {0xbfbcb295, 0xbf15d639, 0x40c4c63e, 0x40fb5f70}},
  };
  for (const Case& c : cases) {
    Vector4 out;
    Vec4Lerp(&out, c.a, c.b, c.t);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(Bits(out[i]), c.bits[i]) << "t " << c.t << ", lane " << i;
  }
}

TEST(FusedRoundingTest, RotateVectorAboutAnAxis) {
  struct Case {
    char axis;
    Vector3 v;
    float angle;
    uint32_t bits[3];  // x, y, z after the rotation
  };
  // The component along the axis must come through with its bits unchanged, such as x = -1.42 in
  // the first row. In that row y becomes 3.47 * cos(2.11) - 4.97 * sin(2.11), about -6.05, so both
  // components have to be read before either is overwritten.
  const Case cases[] = {
      {'X', {-1.42f, 3.47f, 4.97f}, 2.11f, {0xbfb5c28f, 0xc0c17d26, 0x3eda03aa}},
      {'X', {3.32f, 6.08f, 5.60f}, 0.84f, {0x40547ae1, 0xbde5059b, 0x41043e59}},
      {'Y', {5.84f, -3.40f, 0.02f}, -2.96f, {0xc0b7ec3b, 0xc059999a, 0x3f847b3c}},
      {'Y', {6.03f, -3.82f, 7.33f}, -1.09f, {0xc06d73bd, 0xc0747ae1, 0x410bc835}},
      {'Z', {-1.13f, 8.38f, -3.77f}, 2.99f, {0xbe18021a, 0xc10745cd, 0xc07147ae}},
      {'Z', {-7.98f, -0.62f, -5.79f}, 2.64f, {0x40e9719a, 0xc052c607, 0xc0b947ae}},
  };
  for (const Case& c : cases) {
    // The rotation works in place, so it gets a copy of the constant case.
    Vector3 v = c.v;
    if (c.axis == 'X') RotateVectorAboutX(&v, c.angle);
    if (c.axis == 'Y') RotateVectorAboutY(&v, c.angle);
    if (c.axis == 'Z') RotateVectorAboutZ(&v, c.angle);
    EXPECT_EQ(Bits(v.x), c.bits[0]) << c.axis << " " << c.angle;
    EXPECT_EQ(Bits(v.y), c.bits[1]) << c.axis << " " << c.angle;
    EXPECT_EQ(Bits(v.z), c.bits[2]) << c.axis << " " << c.angle;
  }
}

// Holding the builder as a function pointer lets both Euler orders share one loop; the text names
// the builder when an element fails.
struct AngleCase {
  void (*rotate)(Matrix4*, const Vector4&);
  const char* what;
  Vector4 angles;
  uint32_t bits[12];
};

TEST(FusedRoundingTest, MatrixRotationEulerVectorAndXYX) {
  // One element in each order is a plain sine or cosine and helps when checking a row by hand. For
  // the Euler builder, element 2 is -sin(y): y = 1.61 gives about -0.99923. For XYX, element 0 is
  // cos(y): y = -2.73 gives about -0.9165. The other elements of the upper 3x3 block involve
  // products.
  const AngleCase cases[] = {
      {MatrixRotationEulerVector,
       "Euler",
       {1.43f, 1.61f, -0.64f, 0.0f},
       {0xbd00c42a, 0x3cbfbe87, 0xbf7fcda5, 0x00000000, 0x3f609a44, 0xbef4e018, 0xbd1ef2dc, 0x00000000,
        0xbef526fb, 0xbf60be09, 0xbbb43a48, 0x00000000}},
      {MatrixRotationEulerVector,
       "Euler",
       {1.94f, 2.78f, 1.91f, 0.0f},
       {0x3e9f5831, 0xbf61cd51, 0xbeb52099, 0x00000000, 0x3e6c1093, 0x3edcc688, 0xbf5f4f84, 0x00000000,
        0x3f6c051b, 0x3e427bbd, 0x3eacd1a2, 0x00000000}},
      {MatrixRotationEulerVector,
       "Euler",
       {-0.62f, -2.42f, -0.63f, 0.0f},
       {0xbf1b4c21, 0x3ee2758f, 0x3f291bd8, 0x00000000, 0x3f4a2532, 0x3edceee7, 0x3edf578c, 0x00000000,
        0xbdbca342, 0x3f4946c2, 0xbf1c6c01, 0x00000000}},
      {MatrixRotationEulerVectorXYX,
       "XYX",
       {0.01f, -2.73f, 1.93f, 0.0f},
       {0xbf6a9ebf, 0xbb8317b5, 0x3eccd34c, 0x00000000, 0xbebfc32c, 0xbeaf94b4, 0xbf5c88ed, 0x00000000,
        0x3e1002df, 0xbf70795d, 0x3ea02668, 0x00000000}},
      {MatrixRotationEulerVectorXYX,
       "XYX",
       {-0.05f, 1.47f, 0.58f, 0.0f},
       {0x3dce14d6, 0xbd4bacf5, 0xbf7e61df, 0x00000000, 0x3f0b9500, 0x3f569289, 0x3c596d2d, 0x00000000,
        0x3f550c2d, 0xbf0b0ab9, 0x3de4421c, 0x00000000}},
      {MatrixRotationEulerVectorXYX,
       "XYX",
       {1.80f, 0.49f, -2.32f, 0.0f},
       {0x3f61e091, 0x3eeaa8a7, 0x3ddafca1, 0x00000000, 0xbeb07057, 0x3f48ae83, 0xbf043671, 0x00000000,
        0xbea41b85, 0x3ed671ef, 0x3f598026, 0x00000000}},
  };
  for (const AngleCase& c : cases) {
    Matrix4 m;
    c.rotate(&m, c.angles);
    ExpectRows(m, c.bits, c.what);
  }
}

TEST(FusedRoundingTest, MatrixRotationAxis) {
  // The decimals have unit length (0.64 + 0.1296 + 0.2304 = 1), but their float values are
  // rounded. Normalising the axis before use could therefore change the pinned bits.
  struct Case {
    Vector3 axis;  // unit length in decimal
    float angle;
    uint32_t bits[12];
  };
  // Element 0 is x * x * (1 - cos) + cos. In the first case that is 0.64 * 1.99977 - 0.99977,
  // about 0.2801.
  const Case cases[] = {
      {{0.80f, 0.36f, -0.48f},
       -3.12f,
       {0x3e8f672b, 0x3f161789, 0xbf429862, 0x00000000, 0x3f10c924, 0xbf3d97c5, 0xbeb9c532, 0x00000000,
        0xbf46932d, 0xbea81537, 0xbf09fd41, 0x00000000}},
      {{0.36f, 0.48f, 0.80f},
       -3.12f,
       {0xbf3d97c5, 0x3ea81537, 0x3f161789, 0x00000000, 0x3eb9c532, 0xbf09fd41, 0x3f429862, 0x00000000,
        0x3f10c924, 0x3f46932d, 0x3e8f672b, 0x00000000}},
      {{0.36f, 0.48f, 0.80f},
       1.17f,
       {0x3ef0396a, 0x3f578c26, 0xbe885b9d, 0x00000000, 0xbf21978c, 0x3f07d962, 0x3f10ce91, 0x00000000,
        0x3f1e1acf, 0xbdc73f2f, 0x3f47cbe0, 0x00000000}},
  };
  for (const Case& c : cases) {
    Matrix4 m;
    MatrixRotationAxis(&m, c.axis, c.angle);
    ExpectRows(m, c.bits, "axis");
  }
}

}  // namespace
