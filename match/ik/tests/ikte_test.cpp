// The limb solve on a synthetic arm: a reachable target is reached, an
// unreachable one leaves the bend at 0 and points the straight limb at it,
// blends move the target over their frames, a limb lock of the 'CFLk' task
// is followed, missing joints are skipped, and the requests set their state.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <iterator>
#include <memory>
#include <vector>

#include "engine/core/heap_object.h"
#include "engine/core/tests/test_heaps.h"
#include "engine/math/angles.h"
#include "engine/math/matrix.h"
#include "match/actors/actor.h"
#include "match/contacts/task_cflk.h"
#include "match/contacts/task_cnsp.h"
#include "match/ik/task_ikte.h"
#include "match/motion/motion_blend_data.h"
#include "match/motion/task_lmog.h"
#include "match/motion/tests/blend_test_support.h"
#include "render/display_timing.h"

namespace {

using blend_test::NamedSkeleton;

// Hips at the origin; the left arm hangs off it: LArm at (0, 1, 0), then
// the forearm and the hand one unit further along x each.
class ArmTest : public ::testing::Test {
 protected:
  ArmTest() : skeleton_({"Hips", "LArm", "LForeArm", "LHand", "Head"}) {
    BuildSineTable();
    savedStep_ = gDisplayTiming.frameStep;
    gDisplayTiming.frameStep = 1.0f;
    skeleton_.bones_[1].position = {0.0f, 1.0f, 0.0f, 1.0f};
    skeleton_.bones_[2].position = {1.0f, 0.0f, 0.0f, 1.0f};
    skeleton_.bones_[3].position = {1.0f, 0.0f, 0.0f, 1.0f};
    skeleton_.bones_[4].position = {0.0f, 1.0f, 0.0f, 1.0f};
    skeleton_.bones_[4].parent = 0;
    RestPose();
    actor_.skeletonModel = &skeleton_;
    lmog_ = std::make_unique<TasklMoG>(&actor_);
    lmog_->skeleton = &skeleton_;
    const int32_t slots[][2] = {{0, 0}, {7, 1}, {8, 2}, {9, 3}, {5, 4}};
    for (const auto& s : slots) lmog_->slotSkeletonJoint[s[0]] = s[1];
    ikte_ = std::make_unique<TaskIKTE>(&actor_, lmog_.get());
  }
  ~ArmTest() override {
    actor_.skeletonModel = nullptr;  // the actor deletes a model it owns
    ikte_.reset();
    lmog_.reset();
    gDisplayTiming.frameStep = savedStep_;
  }

  void RestPose() {
    for (int b = 0; b < skeleton_.BoneCount(); ++b) {
      MatrixIdentity(&skeleton_.localMatrices[b]);
      const Vector4& p = skeleton_.bones_[size_t(b)].position;
      skeleton_.localMatrices[b].at(3, 0) = p.x;
      skeleton_.localMatrices[b].at(3, 1) = p.y;
      skeleton_.localMatrices[b].at(3, 2) = p.z;
    }
    skeleton_.PostPoseUpdate();
  }
  // Pulls chain 0 onto the point and solves once.
  void SolveToward(const Vector4& target) {
    ikte_->chains[0].rowB = target;
    ikte_->chains[0].scalarB = 1.0f;
    SolveIkteChains(ikte_.get(), 0);
  }
  Vector4 Hand() const {
    const Matrix4& w = skeleton_.worldMatrices[3];
    return {w.at(3, 0), w.at(3, 1), w.at(3, 2), 1.0f};
  }

  engine_test::ArenaHeaps heaps_{size_t(4) << 20, 3, 512};
  NamedSkeleton skeleton_;
  Actor actor_;
  std::unique_ptr<TasklMoG> lmog_;
  std::unique_ptr<TaskIKTE> ikte_;
  float savedStep_ = 0.0f;
};

TEST_F(ArmTest, ConstructionMeasuresTheLimbs) {
  EXPECT_EQ(ikte_->chains[0].upperLength, 1.0f);
  EXPECT_EQ(ikte_->chains[0].lowerLength, 1.0f);
  EXPECT_EQ(ikte_->chains[0].reach, 2.0f);
  EXPECT_EQ(ikte_->chains[0].endMatrixA, &skeleton_.localMatrices[1]);
  EXPECT_EQ(ikte_->chains[0].endMatrixB, &skeleton_.localMatrices[2]);
  EXPECT_EQ(ikte_->chains[0].jointIndex[0], 3);
  // The right arm's joints are missing: its matrices fall back to the root.
  EXPECT_EQ(ikte_->chains[1].endMatrixA, &skeleton_.rootMatrix);
  EXPECT_EQ(ikte_->chains[1].jointIndex[0], -1);
  EXPECT_NE(ikte_->motionPose, nullptr);
  EXPECT_NE(ikte_->skeletonPose, nullptr);
}

TEST_F(ArmTest, ReachableTargetsAreReached) {
  const Vector4 targets[] = {{1.2f, 1.0f, 0.9f, 1.0f},
                             {0.5f, 2.2f, 0.3f, 1.0f},
                             {-0.6f, 0.2f, -1.1f, 1.0f},
                             {1.9f, 1.1f, 0.0f, 1.0f}};
  for (const Vector4& t : targets) {
    RestPose();
    SolveToward(t);
    const Vector4 h = Hand();
    EXPECT_NEAR(h.x, t.x, 2e-3) << t.x;
    EXPECT_NEAR(h.y, t.y, 2e-3) << t.y;
    EXPECT_NEAR(h.z, t.z, 2e-3) << t.z;
  }
}

TEST_F(ArmTest, AnUnreachableTargetLeavesTheLimbStraightTowardIt) {
  const Vector4 t{4.0f, 1.0f, 3.0f, 1.0f};  // 5 units from the shoulder, reach 2
  SolveToward(t);
  const Matrix4& forearm = skeleton_.localMatrices[2];
  // Bend 0: the middle joint's rotation is the identity about Y.
  EXPECT_EQ(forearm.at(0, 0), 1.0f);
  EXPECT_EQ(forearm.at(0, 2), 0.0f);
  EXPECT_EQ(forearm.at(2, 0), 0.0f);
  const Vector4 h = Hand();
  EXPECT_NEAR(h.x, 2.0f * 0.8f, 2e-3);
  EXPECT_NEAR(h.y, 1.0f, 2e-3);
  EXPECT_NEAR(h.z, 2.0f * 0.6f, 2e-3);
}

TEST_F(ArmTest, BinaryAnglesOfBends) {
  EXPECT_EQ(IkBinaryAngle(0.0f), 0u);
  EXPECT_EQ(IkBinaryAngle(std::nanf("")), 0u);
  EXPECT_EQ(IkBinaryAngle(kIkHalfTurn), 0x8000u);
  EXPECT_EQ(IkBinaryAngle(-kIkHalfTurn / 2.0f), 0xC000u);
  EXPECT_EQ(IkBinaryAngle(1e30f), 0xFFFFu);
}

TEST_F(ArmTest, ABlendMovesTheTargetOverItsFrames) {
  const Vector4 t{1.2f, 1.0f, 0.9f, 1.0f};
  StartChainBlend(ikte_.get(), 0, 4, 0);
  EXPECT_EQ(ikte_->chains[0].blendTime, 0.0f);
  EXPECT_EQ(ikte_->chains[0].blendDuration, 4.0f);
  std::vector<float> distance;
  for (int frame = 1; frame <= 4; ++frame) {
    RestPose();
    SolveToward(t);
    const Vector4 h = Hand();
    distance.push_back(std::hypot(h.x - t.x, h.y - t.y, h.z - t.z));
  }
  EXPECT_GT(distance[0], distance[1]);
  EXPECT_GT(distance[1], distance[2]);
  EXPECT_NEAR(distance[3], 0.0f, 2e-3);
  // The blend is over: the clock is idle again.
  EXPECT_EQ(ikte_->chains[0].blendTime, kIkBlendDefault);
  EXPECT_EQ(ikte_->chains[0].blendDuration, kIkBlendDefault);
  // An immediate hand-over leaves the clock idle.
  FloatKernelC(ikte_.get(), 1, 0, 1);
  EXPECT_EQ(ikte_->chainMode[0], 1u);
  EXPECT_EQ(ikte_->chains[0].blendTime, ikte_->chains[0].blendDuration);
  // Chains outside 0..4 are refused.
  StartChainBlend(ikte_.get(), 5, 3, 9);
  FloatKernelC(ikte_.get(), 9, 99, 0);
  for (uint32_t m : ikte_->chainMode) EXPECT_NE(m, 9u);
}

TEST_F(ArmTest, ALimbLockIsFollowedAndAMissingOneFallsBack) {
  ikte_->chainMode[0] = kLimbLockChainMode;
  // Without a 'CFLk' task: the skeleton's own hand is the target.
  SolveIkteChains(ikte_.get(), 0);
  EXPECT_NEAR(Hand().x, 2.0f, 1e-4);
  auto* cflk = NewHeapObject<TaskCFLk>(&actor_, lmog_.get(), ikte_.get());
  TaskAppend(&actor_.taskRoot, cflk);
  const Vector4 pin{0.4f, 2.0f, 1.0f, 1.0f};
  cflk->locks[2].pinA = pin;  // the left arm's lock
  RestPose();
  SolveIkteChains(ikte_.get(), 0);
  EXPECT_EQ(ikte_->cflkTask, cflk);
  EXPECT_NEAR(Hand().x, pin.x, 2e-3);
  EXPECT_NEAR(Hand().y, pin.y, 2e-3);
  EXPECT_NEAR(Hand().z, pin.z, 2e-3);
}

TEST_F(ArmTest, ContactModeFollowsTheCnspTask) {
  ikte_->chainMode[0] = 0x41;
  // Without a 'CNSP' task: 0x41 is neither 7 nor 1, the skeleton's hand.
  SolveIkteChains(ikte_.get(), 0);
  EXPECT_NEAR(Hand().x, 2.0f, 1e-4);
  // With one: an idle contact slot's point is (0, 0, 0, 1), one unit below
  // the shoulder, which the hand reaches.
  auto* cnsp = NewHeapObject<TaskCNSP>(&actor_, nullptr);
  TaskAppend(&actor_.taskRoot, cnsp);
  RestPose();
  SolveIkteChains(ikte_.get(), 0);
  EXPECT_NEAR(Hand().x, 0.0f, 2e-3);
  EXPECT_NEAR(Hand().y, 0.0f, 2e-3);
  EXPECT_NEAR(Hand().z, 0.0f, 2e-3);
}

TEST_F(ArmTest, MissingJointsSkipTheChain) {
  lmog_->slotSkeletonJoint[7] = -1;  // no shoulder: nothing to solve from
  const Matrix4 before = skeleton_.localMatrices[1];
  SolveToward({1.2f, 1.0f, 0.9f, 1.0f});
  for (int i = 0; i < 16; ++i) EXPECT_EQ(skeleton_.localMatrices[1].m[i], before.m[i]);
  // Without pose blocks or a skeleton the solve does nothing.
  TaskIKTE bare(nullptr, nullptr);
  SolveIkteChains(&bare, 0);
  SolveIkteChains(nullptr, 0);
}

TEST_F(ArmTest, OffsetsFadeAndRequestsSetTheirState) {
  FadeOutChainOffset(ikte_.get(), 0, 0);
  EXPECT_EQ(ikte_->chains[0].targetWord, 0u);
  ikte_->chains[0].targetWord = 5;
  ikte_->chains[0].targetScalarA = 0.5f;
  FadeOutChainOffset(ikte_.get(), 0, 2);
  EXPECT_EQ(ikte_->chains[0].targetScalarB, kCosineFloor / 2.0f);
  SolveIkteChains(ikte_.get(), 0);
  EXPECT_EQ(ikte_->chains[0].targetWord, 0u);
  EXPECT_EQ(ikte_->chains[0].targetRow.w, 1.0f);
  FadeOutChainOffset(ikte_.get(), 9, 0);  // no such code

  FloatKernelH(ikte_.get(), 5, 0);
  EXPECT_EQ(ikte_->wordC, 5u);
  EXPECT_EQ(ikte_->heightCurrent, ikte_->heightTarget);
  FloatKernelH(ikte_.get(), 1, 30);
  EXPECT_EQ(ikte_->heightTarget, 1.0f);
  EXPECT_EQ(ikte_->heightRate[2], 1.0f / 30.0f);

  // Without an opponent the height request does nothing.
  SetIkChainHeightTarget(ikte_.get(), 1, 7, 2);
  EXPECT_EQ(ikte_->chains[0].targetWord, 0u);
  Actor opponent;
  actor_.opponent = &opponent;
  SetIkChainHeightTarget(ikte_.get(), 1, 7, 258);
  const int32_t chain = kIkChainSelectTable[1];
  EXPECT_EQ(ikte_->chains[chain].targetWord, 1u);
  EXPECT_EQ(ikte_->chains[chain].targetScalarB, 0.5f);
  SetIkChainHeightTarget(ikte_.get(), 1, 7, 256);
  EXPECT_EQ(ikte_->chains[chain].targetScalarB, 1.0f);
  actor_.opponent = nullptr;
  ResetIkChainTarget(ikte_.get(), chain);
  EXPECT_EQ(ikte_->chains[chain].targetWord, 0u);
}

TEST_F(ArmTest, TheMotionPoseTakesTheSampledJoints) {
  PoseBlock pose;
  InitFloatBlockB(&pose);
  lmog_->slotLocalJoint[7] = 1;
  pose.rotation[1] = {0.0f, 0.0f, 0.70710678f, 0.70710678f};
  pose.position[1] = {0.0f, 0.0f, 0.0f, kResetW};  // not set: the rest position
  lmog_->poseA.position[1] = {0.0f, 1.0f, 0.0f, 1.0f};
  actor_.tasklMoG = lmog_.get();
  BuildIkMotionPose(ikte_.get(), &pose);
  const Matrix4& m = ikte_->motionPose->local[7];  // pose joint 7 is LArm
  EXPECT_NEAR(m.at(0, 1), 1.0f, 1e-5);
  EXPECT_EQ(m.at(3, 1), 1.0f);
  actor_.tasklMoG = nullptr;
}

// The limb-target command: the left arm's pull point is the hand where it
// is now, the pull weight the switch; other limbs and the reach value leave
// the chains as they are.
TEST_F(ArmTest, ALimbTargetIsTheLimbsBoneWhereItIsNow) {
  skeleton_.worldMatrices[3].at(3, 2) = 0.5f;  // the hand moved since the pose
  skeleton_.worldMatrices[3].at(3, 3) = 7.0f;
  IkteSetLimbTargetFromBone(ikte_.get(), 1, 0);
  const IkChain& arm = ikte_->chains[0];
  EXPECT_EQ(arm.rowB.x, 2.0f);
  EXPECT_EQ(arm.rowB.y, 1.0f);
  EXPECT_EQ(arm.rowB.z, 0.5f);
  EXPECT_EQ(arm.rowB.w, 1.0f);
  EXPECT_EQ(arm.scalarB, 1.0f);
  IkteSetLimbTargetFromBone(ikte_.get(), 0, 0);
  EXPECT_EQ(ikte_->chains[0].scalarB, 0.0f);

  IkteSetLimbTargetFromBone(ikte_.get(), 1, 0);
  std::vector<IkChain> before(std::begin(ikte_->chains), std::end(ikte_->chains));
  auto unchanged = [&] {
    for (int c = 0; c < kIkChains; ++c)
      if (std::memcmp(&before[size_t(c)], &ikte_->chains[c], sizeof(IkChain)) != 0) return false;
    return true;
  };
  for (int32_t limb : {-1, 4, 5}) {
    IkteSetLimbTargetFromBone(ikte_.get(), 1, limb);
    EXPECT_TRUE(unchanged()) << limb;
  }
  // The right arm's bone is not in the skeleton: the limb stays as it was.
  IkteSetLimbTargetFromBone(ikte_.get(), 1, 1);
  EXPECT_TRUE(unchanged());
  IkteSetLimbReach(ikte_.get(), 9);
  EXPECT_TRUE(unchanged());

  // The solve pulls the hand onto the target: it stays where it was put.
  RestPose();
  IkteSetLimbTargetFromBone(ikte_.get(), 1, 0);
  SolveIkteChains(ikte_.get(), 0);
  EXPECT_NEAR(Hand().x, 2.0f, 2e-3);
  EXPECT_NEAR(Hand().y, 1.0f, 2e-3);
  EXPECT_NEAR(Hand().z, 0.0f, 2e-3);
}

TEST_F(ArmTest, ResetFollowsTheModeWord) {
  ikte_->chainMode[2] = 7;
  ikte_->Reset();
  EXPECT_EQ(ikte_->chainMode[2], 0u);
}

}  // namespace

namespace {

TEST(CnspProgress, RatiosStopAtOne) {
  engine_test::ArenaHeaps heaps{size_t(1) << 20};
  const float saved = gDisplayTiming.frameStep;
  gDisplayTiming.frameStep = 1.0f;
  TaskCNSP cnsp(nullptr, nullptr);
  cnsp.durationA[0] = 4.0f;
  cnsp.durationA[1] = kCnspDurationThreshold;  // at the threshold: full at once
  cnsp.durationA[2] = 2.0f;
  cnsp.timerA[2] = 1.0f;  // reaches its duration exactly: 1, not the quotient
  cnsp.durationB[3] = 8.0f;
  cnsp.timerB[3] = 2.0f;
  cnsp.channelWord[1] = 9;
  cnsp.AdvanceChannelRatios();
  EXPECT_EQ(cnsp.ratioA[0], 0.25f);
  EXPECT_EQ(cnsp.ratioA[1], 1.0f);
  EXPECT_EQ(cnsp.ratioA[2], 1.0f);
  EXPECT_EQ(cnsp.ratioB[3], 0.25f);
  cnsp.AdvanceChannelRatios();
  EXPECT_EQ(cnsp.ratioB[3], 0.25f);  // timerB is not advanced
  EXPECT_EQ(cnsp.timerB[3], 2.0f);
  EXPECT_EQ(cnsp.ratioA[0], 0.5f);
  for (uint32_t w : cnsp.channelWord) EXPECT_EQ(w, 0u);
  gDisplayTiming.frameStep = saved;
}

// The actor's task list visit advances the channels once a frame.
TEST(CnspProgress, TheListVisitAdvancesTheChannels) {
  engine_test::ArenaHeaps heaps{size_t(1) << 20};
  const float saved = gDisplayTiming.frameStep;
  gDisplayTiming.frameStep = 1.0f;
  TaskBase root(0);
  TaskCNSP cnsp(nullptr, nullptr);
  root.ownsFollowers = 0;
  TaskAppend(&root, &cnsp);
  cnsp.durationA[0] = 4.0f;
  cnsp.channelWord[0] = 5;
  VisitActiveTasks(&root);
  VisitActiveTasks(&root);
  EXPECT_EQ(cnsp.timerA[0], 2.0f);
  EXPECT_EQ(cnsp.ratioA[0], 0.5f);
  EXPECT_EQ(cnsp.channelWord[0], 0u);
  TaskUnlink(&cnsp);
  gDisplayTiming.frameStep = saved;
}

}  // namespace
