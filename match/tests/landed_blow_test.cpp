// Blows that land: the punch's motion opens its attack window at the move's
// flag frame and closes it at the clear frame; in between the punching
// arm's spheres are on, and the attack test finds the other fighter's body
// when the two stand at punching distance. The landed blow reaches the
// struck fighter's condition once per punch.
#include <gtest/gtest.h>

#include <vector>

#include "engine/foundation/table_a.h"
#include "engine/game_root.h"
#include "engine/math/angles.h"
#include "engine/math/matrix.h"
#include "engine/records/settled_result.h"
#include "match/actor_table.h"
#include "match/arena/bout/bout_outcome.h"
#include "match/condition_data.h"
#include "match/fighter/task_actl.h"
#include "match/motion/motion_records.h"
#include "match/motion/task_lmog.h"
#include "match/steps/early_steps.h"
#include "match/tests/contact_test_support.h"
#include "tools/fixtures/table_a_writer.h"
#include "tools/sample_data/sample_data.h"

namespace {

using contact_test::ClearTraces;
using contact_test::ContactTasks;
using contact_test::GiveContactTasks;
using fighter_test::FighterTest;

// The probe spheres that the punch's flag (the second arm's) turns on.
uint32_t PunchingArmMask() {
  uint32_t mask = 0;
  for (int32_t j = 0; j < kProbeSphereCount; ++j)
    if ((kPartMaskTableA[size_t(j)] & 0x408u) != 0) mask |= 1u << j;
  return mask;
}

// One fighter: its joints (every joint at the fighter's place, the
// punching arm's reaching forward along +X), its contact tasks and its
// motion blender playing the punch.
struct Boxer {
  Actor actor;
  Matrix4 joints[kBonePointersBCount];
  ContactTasks tasks{};
  TasklMoG* lmog = nullptr;
  ChannelBlock channel{};

  void Place(float x, float reach) {
    for (uint32_t j = 0; j < kBonePointersBCount; ++j) {
      MatrixIdentity(&joints[j]);
      joints[j].at(3, 0) = x;
      joints[j].at(3, 1) = 100.0f;
      actor.bonePointersB[j] = &joints[j];
    }
    // The arm the punch's flag names: its spheres (3 and 10) at the fist.
    for (int32_t j : {3, 10}) joints[j].at(3, 0) = x + reach;
  }
};

class LandedBlowTest : public FighterTest {
 protected:
  LandedBlowTest() {
    ClearTraces();
    CreateTableA();
    const std::vector<uint8_t> moves = sample_data::SampleMoveTable();
    ReloadTableA(moves.data(), uint32_t(moves.size()));
    GetGameStatics()->SetU32(GameStaticsLayout::kSuspendContacts, 0);
    SettledResult::SetHow(RoundEnd::kNone);
    actl_ = NewHeapObject<TaskACTL>();
  }
  ~LandedBlowTest() override {
    for (Boxer* b : {&a_, &b_})
      if (b->lmog != nullptr) DeleteHeapObject(b->lmog, 1);
    if (actl_ != nullptr) DeleteTaskACTL(actl_, 1);
    CurrentTaskACTL = nullptr;
    DestroyTableA();
    ClearTraces();
  }

  // Both fighters set up facing each other `distance` apart along X; the
  // attacker's fist reaches `reach` ahead of it.
  void SetUp2(float distance, float reach = 40.0f) {
    a_.Place(0.0f, reach);
    b_.Place(distance, -reach);
    a_.actor.position = {0.0f, 0.0f, 0.0f, 1.0f};
    b_.actor.position = {distance, 0.0f, 0.0f, 1.0f};
    a_.actor.opponent = &b_.actor;
    b_.actor.opponent = &a_.actor;
    int32_t index = 0;
    for (Boxer* b : {&a_, &b_}) {
      b->actor.slotIndex = index;
      b->tasks = GiveContactTasks(&b->actor, index++);
      b->tasks.cata->activity = 1;
      actl_->members[actl_->memberCount++] = b->tasks.cata;
      b->lmog = NewHeapObject<TasklMoG>(&b->actor);
    }
  }

  // The attacker starts the sample's punch: its motion from frame 0.
  void StartPunch(Boxer* b) {
    b->actor.actionId = sample_data::kSamplePunchAction;
    b->actor.actionSubState = 0;
    b->actor.actionParam = 0;
    b->channel.motionId = sample_data::kSamplePunchAction;
    b->channel.motionBank = 0;
    b->channel.motionVariant = 0;
    b->channel.prevFrame = -1.0f;
    b->channel.frame = 0.0f;
  }

  // One frame of the match: the motion advances by a frame and opens or
  // closes its windows over the frames just played; the shape sets follow
  // their actors; the attack test runs.
  void Frame(Boxer* attacker) {
    ChannelBlock& c = attacker->channel;
    ApplyMotionFlagFrames(attacker->lmog, &c, int32_t(c.prevFrame), int32_t(c.frame));
    for (Boxer* b : {&a_, &b_}) b->tasks.cata->Visit();
    UpdateAttackHits(actl_);
    c.prevFrame = c.frame;
    c.frame += 1.0f;
  }

  Boxer a_, b_;
  TaskACTL* actl_ = nullptr;
};

TEST_F(LandedBlowTest, ThePunchsSpheresAreOnFromItsFlagFrameUntilItsClearFrame) {
  SetUp2(1000.0f);  // out of reach: only the spheres are watched
  StartPunch(&a_);
  const uint32_t arm = PunchingArmMask();
  ASSERT_NE(arm, 0u);
  for (int32_t f = 0; f <= sample_data::kSamplePunchClearFrame + 4; ++f) {
    SCOPED_TRACE(f);
    Frame(&a_);
    const bool open = f >= sample_data::kSamplePunchFlagFrame && f < sample_data::kSamplePunchClearFrame;
    EXPECT_EQ(a_.tasks.cata->probeMask, open ? arm : 0u);
    EXPECT_EQ(a_.tasks.cata->attackShapes->strength, open ? 1.0f : 0.0f);
    EXPECT_EQ(a_.tasks.cata->attackShapes->boundRadius > 0.0f, open);
    // The fighter who does not punch never probes.
    EXPECT_EQ(b_.tasks.cata->probeMask, 0u);
  }
}

TEST_F(LandedBlowTest, AnActionTheMoveTableDoesNotHoldOpensNoWindow) {
  SetUp2(50.0f);
  StartPunch(&a_);
  a_.channel.motionId = sample_data::kSamplePunchAction + 1;
  for (int32_t f = 0; f <= sample_data::kSamplePunchClearFrame; ++f) Frame(&a_);
  EXPECT_EQ(a_.actor.stateRecord.windowFlags, 0u);
  EXPECT_EQ(gRegisteredHitTrace.count, 0u);
  EXPECT_EQ(b_.tasks.chp->totalCurrent, b_.tasks.chp->totalMaximum);
}

struct Reach {
  float distance;
  bool lands;
};
class LandedBlowReachTest : public LandedBlowTest, public ::testing::WithParamInterface<Reach> {};

TEST_P(LandedBlowReachTest, APunchAtPunchingDistanceLandsOnceAndOneOutOfReachNever) {
  SetUp2(GetParam().distance);
  const float before = b_.tasks.chp->totalCurrent;
  StartPunch(&a_);
  int32_t landedAt = -1;
  for (int32_t f = 0; f <= sample_data::kSamplePunchClearFrame + 4; ++f) {
    const uint32_t count = gRegisteredHitTrace.count;
    Frame(&a_);
    if (count == 0 && gRegisteredHitTrace.count != 0) landedAt = f;
  }
  if (!GetParam().lands) {
    EXPECT_EQ(gRegisteredHitTrace.count, 0u);
    EXPECT_EQ(b_.tasks.chp->totalCurrent, before);
    return;
  }
  // The blow lands in the first frame of the window, once: the hit list
  // keeps the struck fighter until the window closes.
  EXPECT_EQ(gRegisteredHitTrace.count, 1u);
  EXPECT_EQ(landedAt, int32_t(sample_data::kSamplePunchFlagFrame));
  EXPECT_EQ(gRegisteredHitTrace.attacker, &a_.actor);
  EXPECT_EQ(gRegisteredHitTrace.defender, &b_.actor);
  EXPECT_LT(b_.tasks.chp->totalCurrent, before);
  // A second punch lands again.
  StartPunch(&a_);
  for (int32_t f = 0; f <= sample_data::kSamplePunchClearFrame; ++f) Frame(&a_);
  EXPECT_EQ(gRegisteredHitTrace.count, 2u);
}

INSTANTIATE_TEST_SUITE_P(Distances, LandedBlowReachTest,
                         ::testing::Values(Reach{50.0f, true}, Reach{1000.0f, false}));

// A fighter that stands still through the break between rounds takes no
// navigation that would take its round-end request; the next round's fight
// start drops it, and a punch in reach lands on that fighter again.
TEST_F(LandedBlowTest, APunchInReachLandsInTheRoundAfterABreakTheStruckFighterStoodThrough) {
  SetUp2(50.0f);
  SetActorTableEntry(0, &a_.actor);
  SetActorTableEntry(1, &b_.actor);
  auto punch = [this] {
    StartPunch(&a_);
    for (int32_t f = 0; f <= sample_data::kSamplePunchClearFrame; ++f) Frame(&a_);
  };
  ResetFightersAtRoundEnd();
  punch();  // the round is over: nothing lands
  EXPECT_EQ(gRegisteredHitTrace.count, 0u);
  FightStartStep step;
  FightStart(&step);
  ASSERT_EQ(step.phase, 1);
  punch();
  EXPECT_EQ(gRegisteredHitTrace.count, 1u);
  EXPECT_EQ(gRegisteredHitTrace.defender, &b_.actor);
  SetActorTableEntry(0, nullptr);
  SetActorTableEntry(1, nullptr);
}

}  // namespace

namespace {

// A fighter's heading and position, as a case of the placement tests.
struct FighterPlacement {
  float heading;
  Vector4 position;
};

}  // namespace

// The fighter's bones stand where the fighter stands: the skeleton's
// placement carries a point of the body as the heading turns the root
// motion's steps, then moves it to the fighter's position.
TEST(SkeletonPlacementTest, TheSkeletonFollowsTheFightersPositionAndHeading) {
  engine_test::ArenaHeaps heaps{size_t(1) << 20, 3, 512};
  fighter_test::NamedBoneModel model({"Hips"});
  Actor actor;
  TasklMoG lmog(&actor);
  lmog.skeleton = &model;
  const FighterPlacement cases[] = {{0.0f, {0.0f, 0.0f, 0.0f, 1.0f}},
                                    {1.5707964f, {100.0f, 0.0f, 50.0f, 1.0f}},
                                    {3.1415927f, {-40.0f, 5.0f, 0.0f, 1.0f}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.heading);
    actor.position = c.position;
    actor.orientation.y = c.heading;
    PlaceSkeletonAtActor(&lmog);
    model.PostPoseUpdate();  // builds the placement the bones hang from
    Vector3 expected{0.0f, 0.0f, -sample_data::kSampleArmReach};
    RotateVectorAboutY(&expected, c.heading);
    const Vector4 local{0.0f, 0.0f, -sample_data::kSampleArmReach, 1.0f};
    Vector4 world{};
    for (int col = 0; col < 4; ++col)
      (&world.x)[col] =
          local.x * model.placementMatrix.at(0, col) + local.y * model.placementMatrix.at(1, col) +
          local.z * model.placementMatrix.at(2, col) + local.w * model.placementMatrix.at(3, col);
    EXPECT_NEAR(world.x, expected.x + c.position.x, 1e-3f);
    EXPECT_NEAR(world.y, expected.y + c.position.y, 1e-3f);
    EXPECT_NEAR(world.z, expected.z + c.position.z, 1e-3f);
    EXPECT_FLOAT_EQ(world.w, 1.0f);
  }
}

// The pose update builds the bones from the placement: a bone hung from the
// skeleton's root stands at the fighter's position (its offset turned by the
// heading) after the update, not back at the origin.
TEST(SkeletonPlacementTest, ThePoseUpdateBuildsTheBonesWhereTheFighterStands) {
  engine_test::ArenaHeaps heaps{size_t(1) << 20, 3, 512};
  fighter_test::NamedBoneModel model({"Hips", "Fist"});
  std::vector<Matrix4> local(2);
  for (Matrix4& m : local) MatrixIdentity(&m);
  local[0].at(3, 1) = sample_data::kSampleHipHeight;
  local[1].at(3, 2) = -sample_data::kSampleArmReach;
  model.localMatrices = local.data();
  Actor actor;
  TasklMoG lmog(&actor);
  lmog.skeleton = &model;
  const FighterPlacement cases[] = {{0.0f, {0.0f, 0.0f, -150.0f, 1.0f}},
                                    {3.1415927f, {0.0f, 0.0f, 150.0f, 1.0f}},
                                    {1.5707964f, {100.0f, 0.0f, 50.0f, 1.0f}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.heading);
    actor.position = c.position;
    actor.orientation.y = c.heading;
    PlaceSkeletonAtActor(&lmog);
    model.PostPoseUpdate();
    // Both bones are roots here (the model names no parents): each hangs
    // from the placement.
    EXPECT_NEAR(model.worldMatrices[0].at(3, 0), c.position.x, 1e-3f);
    EXPECT_NEAR(model.worldMatrices[0].at(3, 1), c.position.y + sample_data::kSampleHipHeight, 1e-3f);
    EXPECT_NEAR(model.worldMatrices[0].at(3, 2), c.position.z, 1e-3f);
    Vector3 reach{0.0f, 0.0f, -sample_data::kSampleArmReach};
    RotateVectorAboutY(&reach, c.heading);
    EXPECT_NEAR(model.worldMatrices[1].at(3, 0), c.position.x + reach.x, 1e-3f);
    EXPECT_NEAR(model.worldMatrices[1].at(3, 2), c.position.z + reach.z, 1e-3f);
  }
}
