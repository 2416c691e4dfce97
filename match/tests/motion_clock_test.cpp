// The motion clock, the figure re-basing, pose blocks and the 'SARA' task.
#include "match/motion/motion_clock.h"

#include <gtest/gtest.h>

#include <cmath>

#include "match/fighter/task_sara.h"
#include "match/task_tags.h"
#include "match/tests/motion_test_support.h"

namespace {

using motion_test::CountingObject;
using motion_test::MotionRig;
using motion_test::MotionTest;

TEST_F(MotionTest, ClocksAdvanceByTheFrameAndSnapOnlyAtFiftyHertz) {
  float clock = 0.3f;
  AdvanceMotionClock(&clock, 1.5f);
  EXPECT_FLOAT_EQ(clock, 0.3f + 1.5f);
  phaseRate = 0.5f;
  AdvanceMotionClock(&clock, 2.0f);
  EXPECT_FLOAT_EQ(clock, 0.3f + 1.5f + 1.0f);
  SetFrameRateConstants(50);
  phaseRate = kPhaseRateUnit;
  for (float rate : {0.3f, 1.0f, 1.7f, 2.9f}) {
    AdvanceMotionClock(&clock, rate);
    const float steps = clock / kClockSnapStep;
    EXPECT_EQ(steps, std::floor(steps)) << rate;
  }
  AdvanceMotionClock(nullptr, 1.0f);
  // The phase advance rounds the same way, on the clock's grid.
  const float phase = AdvanceMotionPhase(0.0f, 1.0f);
  EXPECT_EQ(phase / kPhaseSnapStep, std::floor(phase / kPhaseSnapStep));
  EXPECT_NEAR(phase, FrameTimeScale(), 1e-4f);
  SetFrameRateConstants(60);
  EXPECT_FLOAT_EQ(AdvanceMotionPhase(0.25f, 2.0f), 2.25f);
}

// The snapping keeps a clock on its grid without slowing it: at 50 and 25 Hz
// a clock advanced at rate one moves by the display's frame step every call.
TEST_F(MotionTest, SnappedClocksKeepTheDisplaysPace) {
  for (uint32_t rate : {50u, 25u}) {
    SCOPED_TRACE(rate);
    SetFrameRateConstants(rate);
    float clock = 0.0f;
    for (int n = 1; n <= 50; ++n) {
      AdvanceMotionClock(&clock, 1.0f);
      ASSERT_NEAR(clock, float(n) * FrameTimeScale(), 1e-4f) << n;
    }
    // Half the rate moves by half the step.
    clock = 0.0f;
    AdvanceMotionClock(&clock, 0.5f);
    EXPECT_NEAR(clock, 0.5f * FrameTimeScale(), 1e-4f);
  }
}

TEST_F(MotionTest, MotionTimeFromAFrameNumber) {
  CountingObject owner;
  TaskMCTL task(&owner, nullptr);
  SetMotionTimeFromInt(&task, -6);
  EXPECT_EQ(owner.requestTime, -6.0f);
  SetMotionTimeFromInt(nullptr, 3);
  TaskMCTL orphan(nullptr, nullptr);
  SetMotionTimeFromInt(&orphan, 3);
}

TEST_F(MotionTest, FiguresReBaseTheirFirstRecordOnTheGround) {
  MotionRig rig;
  CountingObject figure;
  Vector4 ground{10.0f, 30.0f, -20.0f, 1.0f};
  figure.positionSource = &ground;
  figure.scaleA = 2.0f;
  MoHoJoint& record = rig.joint(0);
  record.restMatrix.at(3, 0) = 4.0f;
  record.restMatrix.at(3, 1) = 6.0f;
  record.restMatrix.at(3, 2) = 8.0f;
  record.translationCurrent = Vector4{5.0f, 7.0f, 9.0f, 1.0f};
  record.translationTarget = Vector4{6.0f, 8.0f, 10.0f, 1.0f};
  TaskSARA sara(&figure, rig.moho->joints);
  // Keeping the height: x and z follow the ground and the record is
  // re-centred.
  FloatKernelQ(&sara, kNoHeight);
  EXPECT_EQ(figure.position.x, 10.0f);
  EXPECT_EQ(figure.position.z, -20.0f);
  EXPECT_EQ(figure.position.y, 0.0f);
  EXPECT_EQ(record.restMatrix.at(3, 0), 0.0f);
  EXPECT_EQ(record.translationCurrent.x, 1.0f);
  EXPECT_EQ(record.translationTarget.z, 2.0f);
  EXPECT_EQ(record.restMatrix.at(3, 1), 6.0f);
  // A height: the origin's y becomes (ground y - height) / scaleA and the
  // two points move with it.
  FloatKernelQ(&sara, 10.0f);
  EXPECT_EQ(figure.position.y, 10.0f);
  EXPECT_EQ(record.restMatrix.at(3, 1), 10.0f);
  EXPECT_EQ(record.translationCurrent.y, 7.0f + 4.0f);
  EXPECT_EQ(record.translationTarget.y, 8.0f + 4.0f);
  // Without point records only the owner moves.
  TaskSARA actorSara(&figure, nullptr);
  FloatKernelQ(&actorSara, 12.0f);
  EXPECT_EQ(figure.position.y, 12.0f);
  FloatKernelQ(nullptr, 1.0f);
}

TEST_F(MotionTest, PoseBlocksStartAtRest) {
  JointPoseBlock block;
  std::memset(&block, 0x7F, sizeof block);
  InitPoseBlock(&block);
  for (const PoseJointRecord& j : block.joints) {
    EXPECT_EQ(j.rotationA.w, 1.0f);
    EXPECT_EQ(j.rotationB.x, 0.0f);
    EXPECT_EQ(j.pair[1], 0.0f);
  }
  EXPECT_EQ(block.rotationD.w, 1.0f);
  Matrix4 identity;
  MatrixIdentity(&identity);
  for (int e = 0; e < 16; ++e) {
    EXPECT_EQ(block.matrixA.m[e], identity.m[e]);
    EXPECT_EQ(block.matrixB.m[e], identity.m[e]);
  }
  EXPECT_EQ(HundredthsToWhole(-250), -2);
  EXPECT_EQ(HundredthsToWhole(199), 1);
}

TEST_F(MotionTest, SaraTasksTieAnOwnerToItsPointRecords) {
  CountingObject actor;
  TaskSARA* sara = ConstructTaskSARA(AllocHeapBlock(sizeof(TaskSARA), kAllocObject), &actor, nullptr);
  EXPECT_EQ(sara->tag, kTagSARA);
  EXPECT_EQ(sara->payload, sara);
  EXPECT_EQ(sara->owner, &actor);
  EXPECT_EQ(sara->pointRecords, nullptr);
  TaskBase root(0);
  TaskAppend(&root, sara);
  EXPECT_EQ(GetTaskSARA(&root), sara);
  DeleteTaskList(&root);
  EXPECT_EQ(GetTaskSARA(&root), nullptr);
}

}  // namespace
