/*
 * Checks how TaskCYLN finds its bones by name and rewrites their matrices. The fixture gives an
 * actor a small skeleton and creates the task on it; the tests then call the task's steps and read
 * the world and skin matrices back from the PoseModel. Some tests swap in a second PoseModel after
 * setup, which works because both come from the same TestBones list and the stored bone indices
 * stay valid.
 */
#include "match/actors/task_cyln.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "engine/math/rotation.h"
#include "match/match_scene_data.h"
#include "match/motion/float_kernels.h"
#include "match/task_tags.h"
#include "match/tests/fighter_test_support.h"
#include "match/tests/pose_model.h"

namespace {

using fighter_test::FighterTest;
using pose_test::BoneSpec;
using pose_test::PoseModel;

// Builds a pair bone's name from the format and the index. A nonzero second overwrites the
// character at position 2, which turns the name of a pair's first bone into that of its twin; with
// 0 the name stays as formatted.
std::string PairName(const char* format, int i, char second) {
  char name[32];
  std::snprintf(name, sizeof(name), format, i);
  if (second) name[2] = second;
  return name;
}

// Bones of the test skeleton, by index.
enum : int32_t {
  kRoot,
  kPairA0,
  kPairB0,
  kLonelyA1,  // its 'B' twin is missing
  kPairA3,
  kPairB3,
  kTwistA0,
  kTwistB0,
  kTwistA1,
  kTwistB1,
  kAimA2,
  kAimB2,
  kAimA3,  // the second bone of fixed row 3 is missing
  kAttachTarget,
  kBoneCount
};

// The order must match the enum above, whose values are used as bone indices. Parents come before
// their children: kTwistB0, kTwistB1 and kAimB2 hang under the first bone of their row, the rest
// under the root. Pair 3 takes its name from the second format, so both formats are covered.
std::vector<BoneSpec> TestBones() {
  return {
      {"Root", -1},
      {PairName(kCylnPairNameFormatA, 0, 0), kRoot},
      {PairName(kCylnPairNameFormatA, 0, 'B'), kRoot},
      {PairName(kCylnPairNameFormatA, 1, 0), kRoot},
      {PairName(kCylnPairNameFormatB, 3, 0), kRoot},
      {PairName(kCylnPairNameFormatB, 3, 'B'), kRoot},
      {kCylnFixedPairNames[0][0], kRoot},
      {kCylnFixedPairNames[0][1], kTwistA0},
      {kCylnFixedPairNames[1][0], kRoot},
      {kCylnFixedPairNames[1][1], kTwistA1},
      {kCylnFixedPairNames[2][0], kRoot},
      {kCylnFixedPairNames[2][1], kAimA2},
      {kCylnFixedPairNames[3][0], kRoot},
      {kCylnAttachmentRows[0].boneNames[0], kRoot},
  };
}

class AttachingActor : public Actor {
 public:
  int32_t AttachEnabled() override { return attach; }
  int32_t attach = 0;
};

Vector4 Row(const Matrix4& m, int r) { return {m.at(r, 0), m.at(r, 1), m.at(r, 2), m.at(r, 3)}; }

// Compares bits, not values: 0.0 and -0.0 count as different, so a match means more than merely
// close.
bool SameMatrix(const Matrix4& a, const Matrix4& b) { return std::memcmp(&a, &b, sizeof(Matrix4)) == 0; }

void ExpectNear(const Vector4& a, const Vector4& b, float tolerance) {
  EXPECT_NEAR(a.x, b.x, tolerance);
  EXPECT_NEAR(a.y, b.y, tolerance);
  EXPECT_NEAR(a.z, b.z, tolerance);
}

// The length must not be 0, or the division gives no usable direction; w comes out as 0 whatever
// it was.
Vector4 Unit(Vector4 v) {
  const float l = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
  return {v.x / l, v.y / l, v.z / l, 0.0f};
}

class CylnTest : public FighterTest {
 protected:
  CylnTest() {
    // The model has to be in place before the task is created, since the tests find the pairs
    // filled in without any further setup call.
    actor_.skeletonModel = &model_;
    actor_.controlRecord[kActiveMirror] = 1;
    actor_.controlRecord[kControlEnabled] = 1;
    cyln_ = NewHeapObject<TaskCYLN>(&actor_);
    TaskInsertByOrder(&actor_.taskRoot, cyln_, 27);
  }
  ~CylnTest() override { actor_.skeletonModel = nullptr; }

  PoseModel model_{TestBones()};
  AttachingActor actor_;
  TaskCYLN* cyln_ = nullptr;
};

TEST_F(CylnTest, SetUpFindsCompletePairsAndTheFixedRows) {
  EXPECT_EQ(cyln_->tag, kTagCYLN);
  EXPECT_EQ(cyln_->payload, static_cast<void*>(cyln_));
  EXPECT_EQ(cyln_->group, kCylnFrameGroup);
  EXPECT_EQ(cyln_->enabled, 1u);
  // Pair 1 has no twin, so it is dropped and pair 3 moves up into slot 1. The fixed rows below
  // keep their own slot and mark a missing bone with -1 instead.
  ASSERT_EQ(cyln_->pairCount, 2);
  EXPECT_EQ(cyln_->pairs[0].boneA, kPairA0);
  EXPECT_EQ(cyln_->pairs[0].boneB, kPairB0);
  EXPECT_EQ(cyln_->pairs[0].parentA, kRoot);
  EXPECT_TRUE(SameMatrix(cyln_->pairs[0].localA, model_.localMatrices[kPairA0]));
  EXPECT_EQ(cyln_->pairs[1].boneA, kPairA3);
  EXPECT_EQ(cyln_->pairs[1].boneB, kPairB3);
  EXPECT_EQ(cyln_->fixedPairs[0].boneA, kTwistA0);
  EXPECT_EQ(cyln_->fixedPairs[0].boneB, kTwistB0);
  EXPECT_EQ(cyln_->fixedPairs[1].parentB, kTwistA1);
  EXPECT_EQ(cyln_->fixedPairs[3].boneA, kAimA3);
  EXPECT_EQ(cyln_->fixedPairs[3].boneB, -1);
  EXPECT_EQ(cyln_->attachmentsReady, 0u);
}

TEST_F(CylnTest, AnActorOutOfPlayLeavesTheModelUntouched) {
  const std::vector<Matrix4> before(model_.worldMatrices, model_.worldMatrices + kBoneCount);
  // Variant 0 clears active(), 1 the mirror and 2 the control word, with the other two set. Both
  // attachment conditions are met, so a single cleared flag must be enough to stop the whole run.
  for (int variant = 0; variant < 3; ++variant) {
    actor_.active() = variant == 0 ? 0 : 1;
    actor_.controlRecord[kActiveMirror] = variant == 1 ? 0 : 1;
    actor_.controlRecord[kControlEnabled] = variant == 2 ? 0 : 1;
    actor_.attach = 1;
    actor_.attachmentSource = 1;
    cyln_->Run();
    for (int32_t b = 0; b < kBoneCount; ++b)
      EXPECT_TRUE(SameMatrix(before[size_t(b)], model_.worldMatrices[b]));
    EXPECT_EQ(cyln_->attachmentsReady, 0u);
  }
}

// Each bone of a pair turns its axis onto the other bone and keeps its
// place; its skin matrix follows.
TEST_F(CylnTest, PairsAimTheirBonesAtEachOther) {
  const Vector4 before[2] = {Row(model_.worldMatrices[kPairA0], 3), Row(model_.worldMatrices[kPairB0], 3)};
  CylnUpdate(cyln_);
  const Matrix4& fa = model_.worldMatrices[kPairA0];
  const Matrix4& fb = model_.worldMatrices[kPairB0];
  const Vector4 ta = Row(fa, 3);
  const Vector4 tb = Row(fb, 3);
  EXPECT_EQ(std::memcmp(&ta, &before[0], sizeof(Vector4)), 0);
  EXPECT_EQ(std::memcmp(&tb, &before[1], sizeof(Vector4)), 0);
  // With w = 1 the transform adds the translation, so subtracting ta or tb below leaves just the
  // rotated probe direction.
  const Vector4 probe{kCylnAimProbe.x, kCylnAimProbe.y, kCylnAimProbe.z, 1.0f};
  Vector4 pa, pb;
  TransformVectorByTransposeInto(&pa, fa, probe);
  TransformVectorByTransposeInto(&pb, fb, probe);
  ExpectNear(Unit({pa.x - ta.x, pa.y - ta.y, pa.z - ta.z, 0}),
             Unit({tb.x - ta.x, tb.y - ta.y, tb.z - ta.z, 0}), 1e-4f);
  ExpectNear(Unit({pb.x - tb.x, pb.y - tb.y, pb.z - tb.z, 0}),
             Unit({ta.x - tb.x, ta.y - tb.y, ta.z - tb.z, 0}), 1e-4f);
  for (int32_t b : {kPairA0, kPairB0}) {
    Matrix4 skin;
    SdkMatrixMultiply(&skin, model_.inverseBindMatrices[b], model_.worldMatrices[b]);
    EXPECT_TRUE(SameMatrix(skin, model_.skinMatrices[b]));
  }
}

// Fixed rows 0 and 1 twist their first bone about Z by an angle that
// follows the second bone's height over the first, clamped to [L, 0].
TEST_F(CylnTest, TheTwistFollowsTheHeightDifferenceWithinItsLimit) {
  struct Case {
    float heightOfB;  // above bone A, in the parent's frame
    float expectedAngle;
  };
  // Height times gain is then 10 in size. L is negative, so (1 - 10) L = -9 L lies above 0 and
  // clamps to 0, while (1 + 10) L = 11 L lies below L and clamps to L.
  const float big = 10.0f / kCylnTwistGain;
  const Case cases[] = {
      {0.0f, kCylnTwistLimit},  // (1 - 0) L = L
      {big, kFloatZero},        // 1 - s below 0: clamped to 0
      {-big, kCylnTwistLimit},  // (1 + s) L below L: L
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.heightOfB);
    PoseModel model(TestBones());
    actor_.skeletonModel = &model;
    model.worldMatrices[kTwistB0].at(3, 1) = model.worldMatrices[kTwistA0].at(3, 1) + c.heightOfB;
    AdjustFixedNodePairs(cyln_);
    Matrix4 expected;
    MatrixRotationZ(&expected, c.expectedAngle);
    // The twist replaces the rotation but keeps the bone's local translation. Comparing this with
    // a world matrix relies on the root's world matrix being the identity.
    expected.at(3, 0) = model.localMatrices[kTwistA0].at(3, 0);
    expected.at(3, 1) = model.localMatrices[kTwistA0].at(3, 1);
    expected.at(3, 2) = model.localMatrices[kTwistA0].at(3, 2);
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(model.worldMatrices[kTwistA0].m[i], expected.m[i], 1e-5f) << i;
    actor_.skeletonModel = &model_;
  }
}

TEST_F(CylnTest, TheTwistsSkipOnTheirOwnActionsAndLocks) {
  struct Case {
    int32_t action;
    int32_t lockA, lockB;
    bool row0Runs, row1Runs;
  };
  // Actions 2154 and 2155 stop row 0, 2156 and 2157 stop row 1. A lock of 3 stops its own row in
  // the same way: A for row 0, B for row 1.
  const Case cases[] = {{2155, 0, 0, false, true}, {2154, 0, 0, false, true}, {2156, 0, 0, true, false},
                        {2157, 0, 0, true, false}, {0, 3, 0, false, true},    {0, 0, 3, true, false},
                        {0, 0, 0, true, true}};
  for (const Case& c : cases) {
    PoseModel model(TestBones());
    actor_.skeletonModel = &model;
    actor_.actionId = c.action;
    actor_.frameBlock.pairLockA = c.lockA;
    actor_.frameBlock.pairLockB = c.lockB;
    const Matrix4 a0 = model.worldMatrices[kTwistA0];
    const Matrix4 a1 = model.worldMatrices[kTwistA1];
    AdjustFixedNodePairs(cyln_);
    EXPECT_EQ(!SameMatrix(a0, model.worldMatrices[kTwistA0]), c.row0Runs) << c.action;
    EXPECT_EQ(!SameMatrix(a1, model.worldMatrices[kTwistA1]), c.row1Runs) << c.action;
  }
  actor_.skeletonModel = &model_;
}

// A twist needs its bone's parent: a root bone is left alone.
TEST_F(CylnTest, AParentlessTwistBoneIsSkipped) {
  std::vector<BoneSpec> bones = TestBones();
  // Changed before the task is built, because the task stores parent indices at setup.
  bones[kTwistA0].parent = -1;
  PoseModel model(bones);
  Actor actor;
  actor.skeletonModel = &model;
  TaskCYLN cyln(&actor);
  const Matrix4 before = model.worldMatrices[kTwistA0];
  AdjustFixedNodePairs(&cyln);
  EXPECT_TRUE(SameMatrix(before, model.worldMatrices[kTwistA0]));
  actor.skeletonModel = nullptr;
}

// Rows 2 and 3 aim their first bone at the second and pull the second
// bone's translation towards the first; its rotation stays. A row whose
// second bone is missing is skipped.
TEST_F(CylnTest, AimRowsPullTheSecondBoneAlong) {
  // B starts 30 units along x from A, so the pull shows up in x alone and y and z must stay
  // exactly equal.
  model_.worldMatrices[kAimA2] = pose_test::Translated(0.0f, 0.0f, 0.0f);
  model_.worldMatrices[kAimB2] = pose_test::Translated(30.0f, 0.0f, 0.0f);
  const Matrix4 b2 = model_.worldMatrices[kAimB2];
  const Matrix4 a3 = model_.worldMatrices[kAimA3];
  AdjustFixedNodePairs(cyln_);
  const Matrix4& nb = model_.worldMatrices[kAimB2];
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 4; ++c) EXPECT_EQ(nb.at(r, c), b2.at(r, c));
  EXPECT_LT(nb.at(3, 0), b2.at(3, 0));  // moved towards A (at x 0)
  EXPECT_EQ(nb.at(3, 1), b2.at(3, 1));
  EXPECT_EQ(nb.at(3, 2), b2.at(3, 2));
  // A's reference axis now points at B.
  Vector4 axis;
  // w = 0 rotates the axis without adding the translation.
  TransformVectorByTransposeInto(
      &axis, model_.worldMatrices[kAimA2],
      Vector4{kCylnReferenceAxis.x, kCylnReferenceAxis.y, kCylnReferenceAxis.z, 0.0f});
  ExpectNear(Unit(axis), {1.0f, 0.0f, 0.0f, 0.0f}, 1e-4f);
  EXPECT_TRUE(SameMatrix(a3, model_.worldMatrices[kAimA3]));
}

TEST_F(CylnTest, TheAttachmentWaitsForItsSourceThenFollowsTheSourceBone) {
  // The source bone goes by the fourth name of the row, and the test stops here if none of the
  // skeleton's bones carries it.
  const int32_t source = model_.FindBoneByName(kCylnAttachmentRows[0].boneNames[3]);
  ASSERT_GE(source, 0);
  actor_.attach = 0;
  actor_.attachmentSource = 1;
  // The switch and the source are both required: here the switch is off, and in the next call the
  // source is 0. Neither call may mark the attachments ready.
  CylnAttachStep(cyln_);
  EXPECT_EQ(cyln_->attachmentsReady, 0u);
  actor_.attach = 1;
  actor_.attachmentSource = 0;
  CylnAttachStep(cyln_);
  EXPECT_EQ(cyln_->attachmentsReady, 0u);
  actor_.attachmentSource = 1;
  model_.localMatrices[source] = pose_test::Translated(1.0f, 2.0f, 3.0f);
  // An inverse bind of -5 in x means the bone was bound at +5, which gives x = 5 + 1 = 6 below.
  model_.inverseBindMatrices[kAttachTarget] = pose_test::Translated(-5.0f, 0.0f, 0.0f);
  CylnAttachStep(cyln_);
  EXPECT_EQ(cyln_->attachmentsReady, 1u);
  EXPECT_EQ(cyln_->attachments[0].link, 1u);
  // bind world (5, 0, 0) then the source's local (1, 2, 3), placement identity.
  const Vector4 t = Row(model_.worldMatrices[kAttachTarget], 3);
  EXPECT_FLOAT_EQ(t.x, 6.0f);
  EXPECT_FLOAT_EQ(t.y, 2.0f);
  EXPECT_FLOAT_EQ(t.z, 3.0f);
  Matrix4 skin;
  SdkMatrixMultiply(&skin, model_.inverseBindMatrices[kAttachTarget], model_.worldMatrices[kAttachTarget]);
  EXPECT_TRUE(SameMatrix(skin, model_.skinMatrices[kAttachTarget]));
  // The record whose target the model lacks is skipped.
  EXPECT_EQ(cyln_->attachments[1].bones[1], -1);
}

TEST_F(CylnTest, AnActorWithoutAModelHasNoPairs) {
  Actor bare;
  TaskCYLN* cyln = ConstructTaskCYLN(AllocHeapBlock(sizeof(TaskCYLN), kAllocObject), &bare);
  EXPECT_EQ(cyln->pairCount, 0);
  // Bones that were not found are negative, so the update that follows has no row to work on.
  for (const BonePair& p : cyln->fixedPairs) EXPECT_LT(p.boneA, 0);
  CylnUpdate(cyln);
  EXPECT_EQ(DestroyTaskCYLN(cyln, 1), cyln);
}

}  // namespace
