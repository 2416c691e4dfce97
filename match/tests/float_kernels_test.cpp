// The motion code's small float routines: the rigid inverse, the corner and
// side codes of a floor point, and the in-front test of two actors.
#include "match/motion/float_kernels.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/math/matrix.h"
#include "engine/math/rotation.h"
#include "match/actors/actor.h"
#include "match/tests/fighter_test_support.h"

namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

Vector4 Point(float x, float z) { return Vector4{x, 0.0f, z, 1.0f}; }

TEST(FloatKernels, CornerAndSideCodes) {
  struct Case {
    float x, z;
    uint32_t corner, side;
  };
  const Case cases[] = {
      {0.0f, 0.0f, 0, 1},  {-1.0f, 1.0f, 1, 1}, {-1.0f, -1.0f, 0, 1}, {1.0f, 1.0f, 2, 3},
      {1.0f, -1.0f, 3, 3}, {0.0f, 1.0f, 1, 2},  {0.0f, 2.0f, 1, 2},   {0.0f, -2.0f, 0, 0},
      {-3.0f, 1.0f, 1, 1}, {kNaN, 1.0f, 1, 1},  {kNaN, -1.0f, 0, 1},  {1.0f, kNaN, 3, 3},
      {-1.0f, kNaN, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << ", " << c.z);
    EXPECT_EQ(FloatKernelE(Point(c.x, c.z)), c.corner);
    EXPECT_EQ(FloatKernelF(Point(c.x, c.z)), c.side);
  }
}

TEST(FloatKernels, TheRigidInverseUndoesTheTransform) {
  Matrix4 identity;
  MatrixIdentity(&identity);
  Matrix4 out;
  FloatKernelM(&out, identity);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(out.m[i], identity.m[i]) << i;

  Matrix4 shift = identity;
  shift.at(3, 0) = 2.0f;
  shift.at(3, 1) = -3.0f;
  shift.at(3, 2) = 5.0f;
  FloatKernelM(&out, shift);
  EXPECT_EQ(out.at(3, 0), -2.0f);
  EXPECT_EQ(out.at(3, 1), 3.0f);
  EXPECT_EQ(out.at(3, 2), -5.0f);

  Matrix4 turn;
  MatrixRotationY(&turn, 0.7f);
  turn.at(3, 0) = 1.5f;
  turn.at(3, 1) = 0.25f;
  turn.at(3, 2) = -4.0f;
  Matrix4 inverse;
  FloatKernelM(&inverse, turn);
  Matrix4 product;
  SdkMatrixMultiply(&product, turn, inverse);
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) EXPECT_NEAR(product.at(r, c), r == c ? 1.0f : 0.0f, 1e-5f) << r << c;
  // In place gives the same bits as separate buffers.
  Matrix4 same = turn;
  FloatKernelM(&same, same);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(same.m[i], inverse.m[i]) << i;
}

// Actors need the engine heaps of the fighter tests.
class FloatKernelActors : public fighter_test::FighterTest {};

TEST_F(FloatKernelActors, InFrontFollowsTheFirstActorsFrame) {
  Actor a;
  Actor b;
  Matrix4 frame;
  MatrixIdentity(&frame);
  frame.at(3, 2) = 10.0f;  // a stands at z = 10, facing +z
  a.bodyTransform = &frame;
  b.position = Vector4{0.0f, 0.0f, 10.0f, 1.0f};
  EXPECT_EQ(FloatKernelT(&a, &b), 0u);  // at a's own position: z = 0 is not in front
  b.position.z = 12.0f;
  EXPECT_EQ(FloatKernelT(&a, &b), 1u);
  b.position.z = 8.0f;
  EXPECT_EQ(FloatKernelT(&a, &b), 0u);
  // b's position is read through its position source.
  Vector4 ground{0.0f, 0.0f, 20.0f, 1.0f};
  b.positionSource = &ground;
  EXPECT_EQ(FloatKernelT(&a, &b), 1u);
  // Without a body frame the frame is the identity.
  a.bodyTransform = nullptr;
  ground.z = -1.0f;
  EXPECT_EQ(FloatKernelT(&a, &b), 0u);
  EXPECT_EQ(FloatKernelT(nullptr, &b), 0u);
  b.positionSource = &b.position;
}

}  // namespace
