// Joint rotation evaluation, key preparation, the motion holder's per-frame
// update and the on-the-spot turn.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/math/euler.h"
#include "engine/math/rotation.h"
#include "match/fighter/heading_turn.h"
#include "match/motion/joint_rotation.h"
#include "match/motion/motion_clock.h"
#include "match/task_tags.h"
#include "match/tests/motion_test_support.h"

namespace {

using motion_test::MotionRig;
using motion_test::MotionTest;
using motion_test::SlotBits;

void ExpectMatrixNear(const Matrix4& a, const Matrix4& b, float tolerance = 1e-5f) {
  for (int e = 0; e < 16; ++e) EXPECT_NEAR(a.m[e], b.m[e], tolerance) << "element " << e;
}

// ---------------------------------------------------------------------------
// Evaluation.

TEST_F(MotionTest, AWeightBelowTheFixedStepShowsTheKey) {
  MotionRig rig;
  MoHoJoint& j = rig.joint(14);  // kind 2: turns about y
  ASSERT_EQ(j.kind, 2);
  j.rotationKey = Vector4{0.0f, 0.5f, 0.0f, 1.0f};
  j.rotationWork = Vector4{0.0f, -0.5f, 0.0f, 1.0f};
  Matrix4 out, expected;
  EvaluateJointRotation(rig.moho, &j, 14, &out, kFixedStep * 0.5f);
  MatrixRotationY(&expected, 0.5f);
  ExpectMatrixNear(out, expected);
  EXPECT_EQ(j.rotationValue.y, 0.5f);
  // Halfway: the start's share is the weight.
  EvaluateJointRotation(rig.moho, &j, 14, &out, 0.5f);
  EXPECT_FLOAT_EQ(j.rotationValue.y, 0.0f);
  EvaluateJointRotation(rig.moho, &j, 14, &out, 1.0f);
  EXPECT_FLOAT_EQ(j.rotationValue.y, -0.5f);
}

TEST_F(MotionTest, AnglesWrapOncePastTheirBoundsButNotAtThem) {
  EXPECT_EQ(WrapMotionAngle(kAngleMax), kAngleMax);
  EXPECT_EQ(WrapMotionAngle(kAngleMin), kAngleMin);
  EXPECT_FLOAT_EQ(WrapMotionAngle(kAngleMax + 0.5f), kAngleMax + 0.5f - kAnglePeriodMotion);
  EXPECT_FLOAT_EQ(WrapMotionAngle(kAngleMin - 0.5f), kAngleMin - 0.5f + kAnglePeriodMotion);
  // One period at most.
  EXPECT_FLOAT_EQ(WrapMotionAngle(3.0f * kAnglePeriodMotion), 2.0f * kAnglePeriodMotion);
}

TEST_F(MotionTest, ForearmKeysDriveTheTwistBones) {
  MotionRig rig;
  MoHoJoint& j = rig.joint(7);  // kind 3, key mode 2 on this skeleton
  ASSERT_EQ(j.kind, 3);
  ASSERT_EQ(j.keyMode, 2);
  j.rotationKey = Vector4{0.8f, 0.2f, 0.0f, 1.0f};
  j.rotationWork = Vector4{0.0f, 0.0f, 0.0f, 1.0f};
  rig.model.localMatrices[27].at(3, 1) = 9.0f;
  Matrix4 out;
  // Snapped: y shows the key, x is still interpolated (w = the fixed step's
  // half, so x is nearly the key).
  const float w = kFixedStep * 0.5f;
  EvaluateJointRotation(rig.moho, &j, 7, &out, w);
  const float x = 0.8f - 0.8f * w;
  Matrix4 twist;
  MatrixRotationX(&twist, x * kTwistShare);
  for (int slot : {27, 31})
    for (int e = 0; e < 12; ++e) EXPECT_NEAR(rig.model.localMatrices[slot].m[e], twist.m[e], 1e-6f) << slot;
  // The translation row of the twist bone stays.
  EXPECT_EQ(rig.model.localMatrices[27].at(3, 1), 9.0f);
  Matrix4 ry;
  MatrixRotationY(&ry, 0.2f);
  ExpectMatrixNear(out, ry);
}

TEST_F(MotionTest, ATwistSlotWithoutABoneWritesTheRootMatrix) {
  std::vector<std::string> names = motion_test::AllBoneNames();
  std::erase(names, std::string(kBoneNameTable[26]));
  MotionRig rig(names);
  MoHoJoint& j = rig.joint(10);  // kind 7 with its twist slot 26
  ASSERT_EQ(j.kind, 7);
  ASSERT_EQ(j.keyMode, 1);
  j.rotationKey = Vector4{0.0f, 0.0f, 0.0f, 0.7f};
  rig.model.rootMatrix.at(3, 2) = 4.0f;
  Matrix4 out;
  EvaluateJointRotationXyz(rig.moho, &j, 10, &out, 0.0f);
  Matrix4 rx;
  MatrixRotationX(&rx, 0.7f);
  for (int e = 0; e < 12; ++e) EXPECT_NEAR(rig.model.rootMatrix.m[e], rx.m[e], 1e-6f);
  EXPECT_EQ(rig.model.rootMatrix.at(3, 2), 4.0f);
  // correctionA keeps the result.
  for (int e = 0; e < 16; ++e) EXPECT_EQ(j.correctionA.m[e], out.m[e]);
}

// ---------------------------------------------------------------------------
// Key preparation.

TEST_F(MotionTest, PreparationTurnsBinaryAnglesIntoTheShortWay) {
  MotionRig rig;
  MoHoJoint& j = rig.joint(0);  // kind 23: all three axes
  j.rotationValue = Vector4{0.9f * kAnglePeriodMotion, 0.0f, 0.0f, 1.0f};
  j.rotationKey = Vector4{KeySlotFromAngle(uint32_t(0.05 * 65536)), KeySlotFromAngle(0x8000),
                          KeySlotFromAngle(0x10000 | 5), 1.0f};
  PrepareJointRotationKey(&j);
  EXPECT_FLOAT_EQ(j.rotationKey.x, float(int16_t(uint16_t(0.05 * 65536))) * kAngleUnit);
  // The blend from 0.9 of a turn to 0.05 runs through zero.
  EXPECT_FLOAT_EQ(j.rotationWork.x, 0.9f * kAnglePeriodMotion - kAnglePeriodMotion);
  // -32768 steps, and only the low 16 bits count.
  EXPECT_FLOAT_EQ(j.rotationKey.y, -32768.0f * kAngleUnit);
  EXPECT_FLOAT_EQ(j.rotationKey.z, 5.0f * kAngleUnit);
}

TEST_F(MotionTest, KindsWithoutAxisBitsAreLeftAsTheyAre) {
  MotionRig rig;
  MoHoJoint& j = rig.joint(1);
  for (uint8_t kind : {8, 16}) {
    j.kind = kind;
    j.rotationKey = Vector4{KeySlotFromAngle(100), KeySlotFromAngle(200), KeySlotFromAngle(300), 1.0f};
    j.rotationWork = Vector4{1, 2, 3, 4};
    PrepareJointRotationKey(&j);
    EXPECT_EQ(SlotBits(j.rotationKey.x), 100u);
    EXPECT_EQ(SlotBits(j.rotationKey.z), 300u);
    EXPECT_EQ(j.rotationWork.y, 2.0f);
  }
}

TEST_F(MotionTest, KindSevenKeysBecomeRelativeRotations) {
  MotionRig rig;
  MoHoJoint& j = rig.joint(13);
  ASSERT_EQ(j.kind, 7);
  j.keyMode = 0;
  // From the identity to the identity: the flat branch, all angles 0.
  j.rotationKey = Vector4{KeySlotFromAngle(0), KeySlotFromAngle(0), KeySlotFromAngle(0), 1.0f};
  PrepareJointRotationKey(&j);
  EXPECT_EQ(j.rotationKey.x, 0.0f);
  EXPECT_EQ(j.rotationKey.y, 0.0f);
  EXPECT_NEAR(j.rotationKey.z, 0.0f, 1e-6f);
  // correctionB is the key's own rotation.
  j.rotationKey = Vector4{KeySlotFromAngle(0x1000), KeySlotFromAngle(0x0800), KeySlotFromAngle(0x0400), 1.0f};
  PrepareJointRotationKey(&j);
  Matrix4 expected;
  const BinaryAngle angles[3] = {0x1000, 0x0800, 0x0400};
  MatrixRotationEulerBinary(&expected, angles);
  ExpectMatrixNear(j.correctionB, expected);
  // With a twist bone the key's x turn is shared: the twist takes
  // kTwistShare of it, kept in the key's fourth slot.
  j.keyMode = 1;
  MatrixIdentity(&j.correctionA);
  j.rotationValue.w = 0.0f;
  j.rotationKey = Vector4{KeySlotFromAngle(0x2000), KeySlotFromAngle(0), KeySlotFromAngle(0), 1.0f};
  PrepareJointRotationKey(&j);
  EXPECT_NEAR(j.rotationKey.w, kTwistShare * float(0x2000) * kAngleUnit, 1e-4f);  // through the sine table
  EXPECT_EQ(j.rotationWork.w, 0.0f);
}

// ---------------------------------------------------------------------------
// Per-frame update.

TEST_F(MotionTest, APausedFrameChangesNothing) {
  MotionRig rig;
  rig.owner.actionId = 0x8000 | 20500;
  rig.moho->snapToTarget = 1;
  rig.joint(0).rotationPhase = 3.0f;
  UpdateTaskMoHo(rig.moho);
  EXPECT_EQ(rig.joint(0).rotationPhase, 3.0f);
  EXPECT_EQ(rig.moho->snapToTarget, 1u);
  // A moving object (motion mode not 0) is not paused.
  rig.owner.motionMode = 3;
  UpdateTaskMoHo(rig.moho);
  EXPECT_EQ(rig.joint(0).rotationPhase, 4.0f);
  EXPECT_EQ(rig.moho->snapToTarget, 0u);
}

TEST_F(MotionTest, RotationWeightsBySwitchAndDuration) {
  MotionRig rig;
  MoHoJoint& j = rig.joint(14);  // kind 2
  j.rotationKey = Vector4{0.0f, 1.0f, 0.0f, 1.0f};
  j.rotationWork = Vector4{0.0f, -1.0f, 0.0f, 1.0f};
  struct Case {
    float duration, phaseBefore, expectedY;
  };
  // The phase advances by one tick before the evaluation.
  for (const Case c : {Case{0.0f, 5.0f, -1.0f}, Case{1.0f, -0.5f, -1.0f}, Case{1.0f, 0.0f, 1.0f},
                       Case{4.0f, 1.0f, 0.0f}, Case{4.0f, 10.0f, 1.0f}}) {
    j.rotationDuration = c.duration;
    j.rotationPhase = c.phaseBefore;
    UpdateTaskMoHo(rig.moho);
    EXPECT_FLOAT_EQ(j.rotationValue.y, c.expectedY) << c.duration << " " << c.phaseBefore;
  }
}

TEST_F(MotionTest, OutputReachesTheBonesAndTheRoot) {
  MotionRig rig;
  MoHoJoint& hips = rig.joint(0);
  hips.translationTarget = Vector4{3.0f, 4.0f, 5.0f, 1.0f};
  hips.translationDuration = 2.0f;
  hips.translationPhase = 1.0f;
  MoHoJoint& knee = rig.joint(14);
  knee.rotationKey = Vector4{0.0f, 0.4f, 0.0f, 1.0f};
  knee.rotationDuration = 1.0f;
  knee.rotationPhase = 5.0f;
  UpdateTaskMoHo(rig.moho);
  // The phase reached the duration: the root sits at its target.
  const Matrix4& root = rig.model.localMatrices[0];
  EXPECT_EQ(root.at(3, 0), 3.0f);
  EXPECT_EQ(root.at(3, 1), 4.0f);  // no height change at unit scales
  EXPECT_EQ(root.at(3, 2), 5.0f);
  Matrix4 ry;
  MatrixRotationY(&ry, 0.4f);
  for (int e = 0; e < 12; ++e) EXPECT_NEAR(rig.model.localMatrices[14].m[e], ry.m[e], 1e-6f);
  // Joint 14 has no translation transition: its translation row stays.
  EXPECT_EQ(rig.model.localMatrices[14].at(3, 0), 0.0f);
}

TEST_F(MotionTest, SuspendedOutputAdvancesButWritesNothing) {
  MotionRig rig;
  rig.moho->suspendOutput = 1;
  rig.moho->finishRotation = 1;
  rig.joint(14).rotationKey = Vector4{0.0f, 0.4f, 0.0f, 1.0f};
  const Matrix4 before = rig.model.localMatrices[14];
  UpdateTaskMoHo(rig.moho);
  EXPECT_EQ(rig.joint(14).rotationPhase, 1.0f);
  EXPECT_EQ(rig.moho->finishRotation, 0u);
  for (int e = 0; e < 16; ++e) EXPECT_EQ(rig.model.localMatrices[14].m[e], before.m[e]);
}

TEST_F(MotionTest, WithoutBlendEveryTranslationJumps) {
  MotionRig rig;
  rig.moho->blendTranslation = 0;
  MoHoJoint& j = rig.joint(0);
  j.translationTarget = Vector4{7.0f, 8.0f, 9.0f, 1.0f};
  j.translationDuration = 10.0f;
  j.translationPhase = 4.0f;
  UpdateTaskMoHo(rig.moho);
  EXPECT_EQ(j.translationCurrent.x, 7.0f);
  EXPECT_EQ(j.translationPrevious.x, 7.0f);
  EXPECT_EQ(j.translationPhase, 1.0f);  // restarted from 0, then one tick
}

TEST_F(MotionTest, PendingTransitionsHandOverOnlyAtFiftyHertz) {
  MotionRig rig;
  MoHoJoint& j = rig.joint(14);
  j.rotationKey = Vector4{0.0f, 0.3f, 0.0f, 1.0f};
  j.rotationDuration = 2.0f;
  j.rotationPhase = 2.0f;
  j.pendingRotationDuration = 6.0f;
  j.pendingRotationKey = Vector4{0.0f, KeySlotFromAngle(0x1000), 0.0f, 1.0f};
  UpdateTaskMoHo(rig.moho);
  // 60 Hz: the phase runs past the duration and the pending key waits.
  EXPECT_EQ(j.rotationPhase, 3.0f);
  EXPECT_EQ(j.pendingRotationDuration, 6.0f);
  SetFrameRateConstants(50);
  UpdateTaskMoHo(rig.moho);
  // 50 Hz: 3 + 1.2 stays 4.2 on the phase grid; past the duration by 2.2,
  // the pending key takes over with that overshoot.
  EXPECT_EQ(j.rotationDuration, 6.0f);
  EXPECT_FLOAT_EQ(j.rotationPhase, 2.2f);
  EXPECT_EQ(j.pendingRotationDuration, 0.0f);
  EXPECT_FLOAT_EQ(j.rotationKey.y, float(0x1000) * kAngleUnit);
  EXPECT_FLOAT_EQ(j.rotationWork.y, 0.3f);
}

// The joints keep the motion clock's pace at every display rate: a rotation
// and a translation phase advanced frame by frame stay with a clock advanced
// at the same rate (on a 50 or 25 Hz display they move by the display's
// frame step, 1.2 or 2.4 ticks, every frame; at 60 Hz by one tick).
TEST_F(MotionTest, JointPhasesKeepTheMotionClocksPace) {
  struct Case {
    uint32_t rate;
    float timeScale;
  };
  const Case cases[] = {{60, 1.0f}, {50, 1.0f}, {25, 1.0f}, {50, 0.5f}, {25, 2.0f}, {60, 0.5f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.rate << " Hz, time scale " << c.timeScale);
    SetFrameRateConstants(c.rate);
    MotionRig rig;
    rig.mctl->timeScale = c.timeScale;
    MoHoJoint& hips = rig.joint(0);
    hips.rotationDuration = 1000.0f;
    hips.translationDuration = 1000.0f;
    hips.translationTarget = Vector4{10.0f, 0.0f, 0.0f, 1.0f};
    float clock = 0.0f;
    for (int n = 1; n <= 60; ++n) {
      UpdateTaskMoHo(rig.moho);
      AdvanceMotionClock(&clock, c.timeScale);
      ASSERT_NEAR(hips.rotationPhase, clock, 1e-3f) << "frame " << n;
      ASSERT_NEAR(hips.translationPhase, clock, 1e-3f) << "frame " << n;
    }
    // Sixty frames take the same motion time on the clock and on the joints:
    // sixty frame steps.
    EXPECT_NEAR(hips.rotationPhase, 60.0f * FrameTimeScale() * c.timeScale, 1e-2f);
  }
  SetFrameRateConstants(60);
}

TEST_F(MotionTest, RootFollowsTheObjectsPlacementWhenAsked) {
  MotionRig rig;
  rig.moho->placeModelRoot = 1;
  rig.owner.orientation = Vector4{0.0f, 0.5f, 0.0f, 1.0f};
  rig.owner.position = Vector4{100.0f, 0.0f, -50.0f, 1.0f};
  const int before = rig.model.rootChanges;
  UpdateTaskMoHo(rig.moho);
  EXPECT_EQ(rig.model.rootChanges, before + 1);
  EXPECT_EQ(rig.model.rootMatrix.at(3, 0), 100.0f);
  EXPECT_EQ(rig.model.rootMatrix.at(3, 2), -50.0f);
}

TEST_F(MotionTest, ABonelessJointWritesNothingIntoTheRoot) {
  std::vector<std::string> names = motion_test::AllBoneNames();
  std::erase(names, std::string(kBoneNameTable[9]));
  MotionRig rig(names);
  rig.model.rootMatrix.at(0, 1) = 0.25f;  // a mark in the rotation rows
  UpdateTaskMoHo(rig.moho);
  EXPECT_EQ(rig.model.rootMatrix.at(0, 1), 0.25f);
}

// ---------------------------------------------------------------------------
// Turning on the spot.

TEST_F(MotionTest, TurningMovesTheHeadingAndTheRootJointsCorrections) {
  MotionRig rig;
  MoHoJoint& j = rig.joint(0);
  j.correctionA.at(3, 0) = 11.0f;  // translation rows are kept
  MoHoS3mwUpdate(&rig.owner, &rig.root, 0.25f);
  EXPECT_FLOAT_EQ(rig.owner.orientation.y, 0.25f);
  Matrix4 rza, rzb, ry, expected;
  MatrixRotationZ(&rza, kJointFrameAngleA);
  MatrixRotationZ(&rzb, kJointFrameAngleB);
  MatrixRotationY(&ry, -0.25f);
  MatrixIdentity(&expected);
  SdkMatrixMultiply(&expected, expected, rza);
  SdkMatrixMultiply(&expected, expected, ry);
  SdkMatrixMultiply(&expected, expected, rzb);
  for (int e = 0; e < 12; ++e) {
    EXPECT_NEAR(j.correctionA.m[e], expected.m[e], 1e-6f);
    EXPECT_NEAR(j.correctionB.m[e], expected.m[e], 1e-6f);
  }
  EXPECT_EQ(j.correctionA.at(3, 0), 11.0f);
  // Mirrored: the turn reverses; a heading past the bound comes back once.
  rig.owner.requestFlag = 1;
  rig.owner.orientation.y = kHeadingMin + 0.1f;
  MoHoS3mwUpdate(&rig.owner, &rig.root, 0.3f);
  EXPECT_FLOAT_EQ(rig.owner.orientation.y, kHeadingMin + 0.1f - 0.3f + kHeadingPeriod);
}

TEST_F(MotionTest, TurningWithoutAHolderStillTurnsTheHeading) {
  motion_test::CountingObject object;
  TaskBase root(0);
  MoHoS3mwUpdate(&object, &root, 0.5f);
  EXPECT_FLOAT_EQ(object.orientation.y, 0.5f);
  // A turn by 0 leaves the corrections as they were.
  MotionRig rig;
  MoHoS3mwUpdate(&rig.owner, &rig.root, 0.0f);
  Matrix4 identity;
  MatrixIdentity(&identity);
  for (int e = 0; e < 16; ++e) EXPECT_NEAR(rig.joint(0).correctionA.m[e], identity.m[e], 1e-6f);
}

TEST_F(MotionTest, TheS3mwHolderTurnsOnlyWithoutAMotionHolder) {
  MotionRig rig;
  // A second holder under the other tag.
  TaskMoHo* s3mw =
      ConstructTaskMoHo(AllocHeapBlock(sizeof(TaskMoHo), kAllocObject), &rig.root, kMoHoJointCount, 1);
  s3mw->tag = kTagS3MW;
  TaskAppend(&rig.root, s3mw);
  MoHoS3mwUpdate(&rig.owner, &rig.root, 0.5f);
  Matrix4 identity;
  MatrixIdentity(&identity);
  for (int e = 0; e < 16; ++e) EXPECT_EQ(s3mw->joints[0].correctionA.m[e], identity.m[e]);
  EXPECT_NE(rig.joint(0).correctionA.m[5], 1.0f);
}

}  // namespace
