// The navigator's locomotion state: no stream 51, the stick's sectors and
// nearest sector, the settle after the grace frames, the weight steps
// without a snap, the walk/run words and the direction-change mark.
#include <gtest/gtest.h>

#include <cmath>

#include "match/fighter/action_predicates.h"
#include "match/motion/motion_records.h"
#include "match/navigation/navigation_data.h"
#include "match/navigation/tests/navigation_fixture.h"
#include "match/pad/stick_geometry.h"

namespace {

// Runs the third layer state on its own and checks how it turns the stick and the facing into two
// neighbouring direction banks, a blend between them and a movement weight. Layer 3 carries the
// sector at or below the offset and layer 4 the next one, weighted by the remainder. The weight
// moves by kNavFallStep per update, and the actor's walk/run word and move rate follow from it.
// The state keeps values between updates, so the number and order of Update() calls matter.
constexpr uint32_t kStreamCommand = 51;

class LocomotionStateTest : public nav_test::NavigationFixture {
 protected:
  // The cast is unchecked and relies on the navigator filling slot 2 with the locomotion state.
  YNavLocomotionState* Loco() { return static_cast<YNavLocomotionState*>(navigator_->layerStates[2]); }
  int32_t Update() { return Loco()->Update(nullptr); }
  // Stream 51 held with the stick as given.
  void Stick(uint32_t stick) { pad_->padWord = nav_test::CommandButton(kStreamCommand) | stick; }
  // The facing that puts the stick's 12-bit angle `r` units past it.
  void FaceForOffset(int32_t r) {
    // Reads the stick, so the pad word must be set before this helper is called.
    float x = 0.0f, z = 0.0f;
    StickMoveVectorInStance(pad_, &x, &z);
    // With k < 1 the smoothed direction still points the stick's way.
    const float yaw = YawBetweenPoints(Vector3{0.0f, 0.0f, 0.0f}, Vector3{x, 0.0f, z});
    const int32_t t = int32_t((yaw + kNavWrapPeriod) * kNavAngleScale);
    // The half unit puts the facing in the middle of a 12-bit step, so float rounding cannot tip
    // it into a neighbour. With r = 256 the facing truncates to t - 256, and the state sees an
    // offset of 256.
    const float h = float(t - r) + 0.5f;
    actor_.facingAngle = h / kNavAngleScale - kNavWrapPeriod;
  }
};

TEST_F(LocomotionStateTest, ConstructionAndResetGiveTheStartingValues) {
  YNavLocomotionState* loco = Loco();
  // Three fields are moved off their starting values first, so the checks show that Reset() writes
  // them.
  loco->moveWeight = 0.5f;
  loco->subIndexA = 14;
  loco->dirW = 0.0f;
  loco->Reset();
  EXPECT_EQ(loco->moveWeight, 0.0f);
  EXPECT_EQ(loco->subIndexA, 10);
  EXPECT_EQ(loco->subIndexB, 10);
  EXPECT_EQ(loco->dirW, 1.0f);
  EXPECT_EQ(loco->graceFrames, 0);
}

TEST_F(LocomotionStateTest, WithoutStream51TheWeightDecaysToZero) {
  // Two and a half steps test the clamp: 2.5, 1.5, 0.5, then 0 instead of -0.5.
  Loco()->moveWeight = 2.5f * kNavFallStep;
  actor_.directionSector = 5;
  // The stick is pushed but the command is not held, so the stick alone must not keep the weight
  // up.
  pad_->padWord = nav_test::kStickFirstSector;
  EXPECT_EQ(Update(), 1);
  EXPECT_EQ(actor_.directionSector, 0);
  EXPECT_EQ(Loco()->moveWeight, 1.5f * kNavFallStep);
  EXPECT_EQ(Layer(3).motionId, 20501);
  Update();
  Update();
  EXPECT_EQ(Loco()->moveWeight, 0.0f);
  Update();
  EXPECT_EQ(Loco()->moveWeight, 0.0f);
  EXPECT_EQ(Layer(3).weight.value, 0.0f);
  EXPECT_EQ(motion_->layers[3].weight.value, 0.0f);
  EXPECT_EQ(TestActorWordB(&actor_), 0);
}

TEST_F(LocomotionStateTest, TheRelativeDirectionPicksTheSectorsAndTheNearestOne) {
  Stick(nav_test::kStickFirstSector);
  struct Case {
    int32_t r, subA, subB, dirSector;
  };
  // The bank is 11 + r / 512 and the next one wraps from 18 to 11. The nearest sector rounds at
  // half a sector: 255 gives 1 and 256 gives 2, while 3840 + 256 = 4096 wraps back to 1.
  const Case cases[] = {{255, 11, 12, 1}, {256, 11, 12, 2},  {511, 11, 12, 2},
                        {512, 12, 13, 2}, {3840, 18, 11, 1}, {3583, 17, 18, 8}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.r);
    // Starts each case from the reset state, so nothing kept from the preceding facing enters the
    // result.
    Loco()->Reset();
    FaceForOffset(c.r);
    Update();
    EXPECT_EQ(Loco()->subIndexA, c.subA);
    EXPECT_EQ(Loco()->subIndexB, c.subB);
    EXPECT_EQ(Layer(3).motionBank, c.subA);
    EXPECT_EQ(Layer(4).motionBank, c.subB);
    // The remainder within the sector is the second layer's weight: 511 gives 511 units, 512 gives
    // 0 in the next sector.
    EXPECT_EQ(Layer(4).weight.value, float(c.r & 0x1FF) * kNavSectorFraction);
    EXPECT_EQ(Layer(3).weight.value, 1.0f);
    EXPECT_EQ(actor_.directionSector, c.dirSector);
  }
}

TEST_F(LocomotionStateTest, ARestingStickSettlesOnTheFifthUpdate) {
  Stick(nav_test::kStickFirstSector);
  Update();
  EXPECT_EQ(Loco()->graceFrames, 4);  // set to 5, then counted down
  // Stream 51 held, the stick centred.
  Stick(0);
  // Four grace frames are left, so four centred updates stay unsettled and the one after them
  // settles.
  for (int i = 0; i < 4; ++i) {
    Update();
    EXPECT_EQ(Loco()->settled, 0) << i;
  }
  Update();
  EXPECT_EQ(Loco()->settled, 1);
  // Settling falls back to the first sector pair with no weight on the second layer, as for an
  // offset of 0.
  EXPECT_EQ(Loco()->subIndexA, 11);
  EXPECT_EQ(Loco()->subIndexB, 12);
  EXPECT_EQ(Layer(4).weight.value, 0.0f);
  EXPECT_EQ(actor_.directionSector, 1);
}

TEST_F(LocomotionStateTest, TheWeightStepsTowardTheSpeedWithoutASnap) {
  Stick(nav_test::kStickFirstSector);
  const float target = StickSpeedFactor(pad_);
  Loco()->moveWeight = target - kNavWeightChangeThreshold;  // within: stays
  Update();
  EXPECT_EQ(Loco()->moveWeight, target - kNavWeightChangeThreshold);
  Loco()->moveWeight = 0.0f;
  Update();
  EXPECT_EQ(Loco()->moveWeight, kNavFallStep);
  EXPECT_EQ(motion_->layers[3].weight.value, kNavFallStep);
  for (int i = 0; i < 64; ++i) Update();
  // The steps end once the weight is inside the threshold band, not on the target, so closeness is
  // tested instead of equality.
  EXPECT_LE(std::fabs(Loco()->moveWeight - target), kNavWeightChangeThreshold);
  EXPECT_LE(Loco()->moveWeight, 1.0f);
}

TEST_F(LocomotionStateTest, TheWalkRunWordFollowsTheWeight) {
  pad_->padWord = 0;  // no stream: only the decay runs
  struct Case {
    float weightAfter;
    int32_t word;
    float rate;
  };
  const float walk = 0.5f;
  // The walk rate grows from 1.0 at a weight of one fall step. A weight of zero has its own rate,
  // 0.5, and a weight equal to kNavRunThreshold already counts as running.
  const Case cases[] = {
      {0.0f, 0, 0.5f},
      {walk, 1, std::fmaf(walk - kNavFallStep, kNavWalkRateSlope, 1.0f)},
      {kNavRunThreshold, 2, 1.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.weightAfter);
    // The update takes one step off before the word and rate are set, so the start lies one step
    // higher. The checks are exact, so a new row needs a weight that survives adding and
    // subtracting the step in float.
    Loco()->moveWeight = c.weightAfter + kNavFallStep;
    if (c.weightAfter == 0.0f) Loco()->moveWeight = 0.0f;
    Update();
    EXPECT_EQ(Loco()->moveWeight, c.weightAfter);
    EXPECT_EQ(TestActorWordB(&actor_), c.word);
    EXPECT_EQ(actor_.moveRate, c.rate);
  }
}

TEST_F(LocomotionStateTest, TheDirectionChangeIsMarkedOnlyOnAChange) {
  Stick(nav_test::kStickFirstSector);
  FaceForOffset(0);
  Update();
  EXPECT_EQ(actor_.directionChanged, 1);
  // Cleared by hand, so that a second update in the same direction would show if it set the mark
  // again.
  actor_.directionChanged = 0;
  Update();
  EXPECT_EQ(actor_.directionChanged, 0);
  EXPECT_EQ(actor_.lastDirSector, 1);
}

}  // namespace
