// The motion code's small float routines: the rigid inverse, the corner and
// side codes of a floor point, and the in-front test of two actors.
#include "match/motion/float_kernels.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "base/blob.h"
#include "engine/math/matrix.h"
#include "engine/math/rotation.h"
#include "match/actors/actor.h"
#include "match/condition/task_cpro.h"
#include "match/fighter/action_predicates.h"
#include "match/fighter/control_record.h"
#include "match/fighter/task_sync.h"
#include "match/joints/task_moup.h"
#include "match/motion/actor_lookups.h"
#include "match/motion/actor_status.h"
#include "match/motion/motion_data.h"
#include "match/task_tags.h"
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

// An actor's body frame is its own world matrix, which the motion root
// keeps up: the side another actor stands on follows the actor's place and
// heading (heading 0 faces -z, so its frame's positive z lies behind it).
TEST_F(FloatKernelActors, AnActorsBodyFrameIsItsWorldMatrixFromTheMotionRoot) {
  Actor a;
  Actor b;
  ASSERT_NE(a.bodyTransform, nullptr);
  EXPECT_EQ(a.bodyTransform, &a.worldFrame);
  const float halfTurn = 3.14159265f;
  struct Case {
    float heading, bz;
    uint32_t behind;
  };
  // a stands at z = 100; b ahead of or behind its heading.
  for (const Case& c : {Case{0.0f, 40.0f, 0u}, Case{0.0f, 160.0f, 1u}, Case{halfTurn, 160.0f, 0u},
                        Case{halfTurn, 40.0f, 1u}}) {
    SCOPED_TRACE(c.heading + c.bz);
    a.position = Vector4{0.0f, 0.0f, 100.0f, 1.0f};
    const Vector4 root[2] = {Vector4{0.0f, c.heading, 0.0f, 1.0f}, a.position};
    ApplyMotionRootToActor(&a, root);
    b.position = Vector4{0.0f, 0.0f, c.bz, 1.0f};
    EXPECT_EQ(FloatKernelT(&a, &b), c.behind);
  }
}

TEST(FloatKernels, TheAngleWrapMovesByOnePeriodAtMost) {
  struct Case {
    float in, out;
  };
  const float P = kAngleWrapPeriod;
  const Case cases[] = {
      {kAngleWrapHigh, kAngleWrapHigh},
      {kAngleWrapLow, kAngleWrapLow},
      {0.5f, 0.5f},
      {kAngleWrapHigh + 1.0f, kAngleWrapHigh + 1.0f - P},
      {kAngleWrapLow - 1.0f, kAngleWrapLow - 1.0f + P},
      {3.0f * P, 3.0f * P - P},  // more than a period out: one period only
  };
  for (const Case& c : cases) {
    float a = c.in;
    FloatKernelP(&a);
    EXPECT_EQ(a, c.out) << c.in;
  }
  float n = kNaN;
  FloatKernelP(&n);
  EXPECT_TRUE(std::isnan(n));
  FloatKernelP(nullptr);
}

TEST(FloatKernels, LowerBoundedStores) {
  struct Case {
    float start, value;
    float stored, added;
  };
  const Case cases[] = {
      {0.0f, -1.0f, 0.0f, 0.0f}, {2.0f, 3.0f, 3.0f, 5.0f}, {2.0f, -3.0f, 0.0f, 0.0f},
      {2.0f, -2.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f, 1.0f},
  };
  for (const Case& c : cases) {
    float t = c.start;
    StoreFloatAtLeastZero(&t, c.value);
    EXPECT_EQ(t, c.stored) << c.start << " " << c.value;
    t = c.start;
    AddFloatAtLeastZero(&t, c.value);
    EXPECT_EQ(t, c.added) << c.start << " " << c.value;
  }
  float t = 1.0f;
  StoreFloatAtLeastZero(&t, kNaN);
  EXPECT_TRUE(std::isnan(t));
  StoreFloatAtLeastZero(&t, -0.0f);
  EXPECT_TRUE(std::signbit(t));  // -0 compares equal to zero and stays
  t = 1.0f;
  AddFloatAtLeastZero(&t, kNaN);
  EXPECT_TRUE(std::isnan(t));
}

TEST_F(FloatKernelActors, TheFloorHeightDependsOnTheCentreSquare) {
  Actor a;
  a.position = Vector4{0.0f, 42.0f, 0.0f, 1.0f};
  struct Case {
    float x, z;
    uint8_t zone;
  };
  const Case cases[] = {
      {0.0f, 0.0f, 0},
      {kCentreHalfWidth, 0.0f, 0},  // on the edge counts as inside
      {-kCentreHalfWidth, kCentreHalfWidth, 0},
      {kCentreHalfWidth + 1.0f, 0.0f, 1},
      {0.0f, -kCentreHalfWidth - 1.0f, 1},
      {kNaN, 0.0f, 0},
  };
  for (const Case& c : cases) {
    Vector4 ground{c.x, 0.0f, c.z, 1.0f};
    a.positionSource = &ground;
    a.heightMode = 7;
    const float h = SelectActorFloatByPosition(&a);
    EXPECT_EQ(a.heightMode, c.zone) << c.x << " " << c.z;
    EXPECT_EQ(h, c.zone == 1 ? 42.0f : kCentreIdleHeight);
  }
  a.positionSource = &a.position;
  EXPECT_EQ(SelectActorFloatByPosition(nullptr), 0.0f);
}

TEST_F(FloatKernelActors, TagGettersAndTheCproTable) {
  Actor a;
  TaskBase anchor(0);
  a.auxTaskList = &anchor;
  EXPECT_EQ(GetTaskCPRO(&a), nullptr);
  EXPECT_EQ(GetCproHalfword(&a, 3), 0);
  EXPECT_EQ(SetCproHalfword(&a, 3, 7), 0);
  EXPECT_EQ(GetTaskSYNC(nullptr), nullptr);
  EXPECT_EQ(GetTaskSYNC(&anchor), nullptr);
  TaskCPRO listed(&a, nullptr, nullptr);
  TaskAppend(&anchor, &listed);
  EXPECT_EQ(listed.variantByte, 0);
  EXPECT_EQ(GetTaskCPRO(&a), &listed);
  EXPECT_EQ(SetCproHalfword(&a, 3, 0x1FFFF), 1);
  EXPECT_EQ(GetCproHalfword(&a, 3), 0xFFFF);  // low 16 bits, zero-extended
  // Out of the table: nothing written, 0.
  EXPECT_EQ(SetCproHalfword(&a, kCproHalfwordCount, 1), 0);
  EXPECT_EQ(SetCproHalfword(&a, -1, 1), 0);
  EXPECT_EQ(GetCproHalfword(&a, kCproHalfwordCount), 0);
  // A cached task is used without a search, even with another in the list.
  TaskCPRO cached(&a, nullptr, nullptr);
  a.taskLinks[kTaskLinkCPRO] = &cached;
  EXPECT_EQ(SetCproHalfword(&a, 3, 5), 1);
  // The table keeps the record store's big-endian order.
  auto bytesOf = [](const TaskCPRO& t, int32_t i) {
    return reinterpret_cast<const uint8_t*>(&t.wordTable[i]);
  };
  EXPECT_EQ(LoadBE16(bytesOf(cached, 3)), 5u);
  EXPECT_EQ(LoadBE16(bytesOf(listed, 3)), 0xFFFFu);
  // A table built from a record's bytes reads its entries big-endian.
  uint8_t record[kCproWordTableBytes] = {0x50, 0x14, 0x08, 0xFC};  // 20500, 2300
  TaskCPRO built(&a, nullptr, record);
  a.taskLinks[kTaskLinkCPRO] = &built;
  EXPECT_EQ(GetCproHalfword(&a, 0), 20500);
  EXPECT_EQ(GetCproHalfword(&a, 1), 2300);
  a.taskLinks[kTaskLinkCPRO] = nullptr;
  TaskUnlink(&listed);
  a.auxTaskList = nullptr;
  EXPECT_EQ(GetCproHalfword(nullptr, 0), 0);
}

TEST_F(FloatKernelActors, StatusBitsFollowTheActor) {
  Actor a;
  struct Case {
    int32_t action;
    bool full;
    uint32_t set, clear;
  };
  const Case cases[] = {
      {2080, false, kStatusRepeat, kStatusWordA | kStatusWordB | (1u << 29)},
      {2135, true, kStatusHitReaction, kStatusRanges | kStatusRepeat},
      {2160, true, kStatusHitReaction, kStatusRanges},
      {2350, true, kStatusRanges, kStatusHitReaction},
      {2850, true, kStatusTurn, kStatusRanges},
      {2851, true, 0, kStatusTurn},
  };
  for (const Case& c : cases) {
    a.actionId = c.action;
    a.statusFlags = 0xFFFFFFFFu & ~c.set;
    a.companionStatusFlags = 0xFFFFFFFFu;
    if (c.full) {
      RefreshActorStatusBitsFull(&a);
    } else {
      RefreshActorStatusBits(&a);
    }
    EXPECT_EQ(a.statusFlags & c.set, c.set) << c.action;
    EXPECT_EQ(a.statusFlags & c.clear, 0u) << c.action;
  }
  // The base refresh keeps bits 24..21, 3, 6, 11 and 18; the full refresh
  // clears 24..21 and 3.
  const uint32_t kept = (0xFu << 21) | (1u << 3) | kStatusTurn | kStatusHitReaction | kStatusRanges;
  a.actionId = 1;
  a.statusFlags = kept;
  RefreshActorStatusBits(&a);
  EXPECT_EQ(a.statusFlags & kept, kept);
  RefreshActorStatusBitsFull(&a);
  EXPECT_EQ(a.statusFlags & kept, 0u);
  // Companion word: 31, 30 by the base refresh; 29..27 by the full one.
  a.companionStatusFlags = 0xFFFFFFFFu;
  RefreshActorStatusBits(&a);
  EXPECT_EQ(a.companionStatusFlags, 0x3FFFFFFFu);
  RefreshActorStatusBitsFull(&a);
  EXPECT_EQ(a.companionStatusFlags, 0x07FFFFFFu);
  // The words of the control record.
  a.controlRecord[kWordA] = 1;
  a.controlRecord[kWordB] = 2;
  a.controlRecord[kRequestWord] = 3;
  RefreshActorStatusBits(&a);
  EXPECT_EQ(a.statusFlags & (kStatusWordA | kStatusWordB | kStatusRequestWord),
            kStatusWordA | kStatusWordB | kStatusRequestWord);
  a.controlRecord[kRequestWord] = 2;
  RefreshActorStatusBits(&a);
  EXPECT_EQ(a.statusFlags & kStatusRequestWord, 0u);
  RefreshActorStatusBits(nullptr);
}

}  // namespace
