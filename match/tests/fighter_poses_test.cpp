// The sample fighters' poses as their motions play them on the sample
// figure through the motion blender (a new motion blends in over some
// frames): the stance keeps the hips at the figure's hip height, the punch
// carries the punching hand from its guard out to its full reach through
// the attack window and back, and a knocked-out fighter's finishing action
// lays the figure down on the floor. The world's y grows downward: a height
// h above the floor is y -h.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "base/blob.h"
#include "engine/core/heap_object.h"
#include "engine/math/angles.h"
#include "match/actors/actor.h"
#include "match/actors/figure_resource.h"
#include "match/data/packed_record_tables.h"
#include "match/motion/task_lmog.h"
#include "match/tests/fighter_test_support.h"
#include "render/display_timing.h"
#include "render/models/skeleton_model.h"
#include "render/scene/render_node_b.h"
#include "render/scene/sprite_node.h"
#include "tools/sample_data/sample_data.h"

namespace {

class FighterPoseTest : public fighter_test::FighterTest {
 protected:
  FighterPoseTest() {
    BuildSineTable();           // the boot fills it once
    SetFrameRateConstants(60);  // a 60 Hz display: a frame step of one
    savedTables_ = gPackedRecordTables.load();
    ConstructPackedRecordTables(&tables_);
    AttachBlockTable(&tables_, ByteView(block_), 0);
    AttachBareTable(&tables_, ByteView(bare_), 0);
    gPackedRecordTables = &tables_;
    InitSlotAssetRecord(&figure_);
    const std::vector<uint8_t> file = sample_data::SampleFighterFigure();
    EXPECT_EQ(figure_.figureNode->LoadData(file.data(), uint32_t(file.size())), 1u);
    model_ = AllocRenderNodeA();
    model_->SetupModelRenderNode(figure_.figureNode, nullptr);
    actor_.skeletonModel = model_;
    actor_.position = {0.0f, 0.0f, -150.0f, 1.0f};
    motion_ = NewHeapObject<TasklMoG>(&actor_);
  }
  ~FighterPoseTest() override {
    DeleteHeapObject(motion_, 1);
    actor_.skeletonModel = nullptr;
    DeleteSkeletonModel(model_, 1);
    DestroyFigureResource(&figure_);
    gPackedRecordTables = savedTables_;
  }

  void Play(uint16_t action, uint8_t bank = 0, uint8_t variant = 0) {
    StartChannelMotion(motion_, action, bank, variant, 0.0f);
  }
  // Frames enough for a motion to have blended in wholly.
  static constexpr int kSettled = 30;
  void Frames(int n) {
    for (int f = 0; f < n; ++f) UpdateTasklMoG(motion_);
  }
  // A bone's place in the world, from the fighter's position.
  Vector4 Bone(const char* name) {
    const int32_t b = model_->FindBoneByName(name);
    EXPECT_GE(b, 0) << name;
    if (b < 0) return {};
    const Matrix4& w = model_->worldMatrices[b];
    return {w.at(3, 0) - actor_.position.x, w.at(3, 1), w.at(3, 2) - actor_.position.z, 1.0f};
  }

  PackedRecordTables* savedTables_ = nullptr;
  const std::vector<uint8_t> block_ = sample_data::SampleMotionBlockTable();
  const std::vector<uint8_t> bare_ = sample_data::SampleMotionEventTable();
  PackedRecordTables tables_{};
  FigureResource figure_;
  SkeletonModel* model_ = nullptr;
  Actor actor_;
  TasklMoG* motion_ = nullptr;
};

// The stance, the kick and the round-end action stand the figure on its
// feet: the hips at the hip height, the head above them.
TEST_F(FighterPoseTest, TheFighterStandsAtItsHipHeightInItsMoves) {
  for (uint16_t action : {sample_data::kSampleStanceAction, sample_data::kSampleKickAction,
                          sample_data::kSampleRoundEndAction}) {
    SCOPED_TRACE(action);
    Play(action);
    Frames(kSettled);
    EXPECT_NEAR(Bone("Hips").y, sample_data::SampleHeight(sample_data::kSampleHipHeight), 1e-3f);
    EXPECT_LT(Bone("Head").y, Bone("Hips").y);
  }
}

// The punch: the fist (facing -z) starts in its guard, is more than half
// way out on every frame of the move's attack window and at its full reach
// by the window's end, and is back in its guard once the move has ended;
// the other arm stays where it is.
TEST_F(FighterPoseTest, ThePunchCarriesTheFistToItsFullReachThroughTheAttackWindow) {
  Play(sample_data::kSampleStanceAction);
  Frames(kSettled);
  const float guard = Bone("RightHand").z;
  const float otherArm = Bone("LeftHand").z;
  EXPECT_NEAR(guard, -sample_data::kSampleGuardReach, 1e-3f);
  const float halfWay = -(sample_data::kSampleGuardReach + sample_data::kSampleArmReach) / 2.0f;
  Play(sample_data::kSamplePunchAction);
  for (int frame = 1; frame <= int(sample_data::kSamplePunchClearFrame); ++frame) {
    SCOPED_TRACE(frame);
    Frames(1);
    if (frame >= int(sample_data::kSamplePunchFlagFrame)) {
      EXPECT_LT(Bone("RightHand").z, halfWay);
    }
    EXPECT_NEAR(Bone("LeftHand").z, otherArm, 1e-3f);
  }
  EXPECT_NEAR(Bone("RightHand").z, -sample_data::kSampleArmReach, 1e-3f);
  Frames(2 * sample_data::kSamplePunchKeys + kSettled);
  EXPECT_NEAR(Bone("RightHand").z, guard, 1e-3f);
}

// The finishing actions, in any bank the blow chooses: the figure falls
// and lies on the floor, its hips at the lying height and its head and
// feet within a hand's breadth of the floor, where it stays.
TEST_F(FighterPoseTest, AFinishingActionLaysTheFigureDownOnTheFloor) {
  for (uint16_t action : sample_data::kSampleFinishingActions) {
    for (uint8_t bank : {uint8_t(0), uint8_t(sample_data::kSampleFallBanks - 1)}) {
      if (sample_data::IsSampleHoldMotion(action, bank)) continue;
      SCOPED_TRACE(testing::Message() << action << " bank " << int(bank));
      Play(sample_data::kSampleStanceAction);
      Frames(kSettled);
      ASSERT_LT(Bone("Head").y, sample_data::SampleHeight(100.0f));  // standing
      Play(action, bank);
      Frames(2 * sample_data::kSampleFallingKeys + kSettled);
      EXPECT_NEAR(Bone("Hips").y, sample_data::SampleHeight(sample_data::kSampleLyingHipHeight), 1e-3f);
      for (const char* part : {"Head", "LeftFoot", "RightFoot"}) {
        EXPECT_LT(std::fabs(Bone(part).y), 2.0f * sample_data::kSampleLyingHipHeight) << part;
      }
      const float headLying = Bone("Head").y;
      Frames(2 * sample_data::kSampleFallKeys);
      EXPECT_NEAR(Bone("Head").y, headLying, 1e-3f);
    }
  }
}

// The engagement's hold on the mat: the figure goes down as the fall does
// and lies there, through its stage motions too, for as long as it is held;
// the get-up stands it up again by its end.
TEST_F(FighterPoseTest, TheHoldLaysTheFigureDownUntilTheGetUpStandsItUp) {
  Play(sample_data::kSampleStanceAction);
  Frames(kSettled);
  const float standing = Bone("Head").y;
  const auto lying = [this] {
    EXPECT_NEAR(Bone("Hips").y, sample_data::SampleHeight(sample_data::kSampleLyingHipHeight), 1e-3f);
    EXPECT_LT(std::fabs(Bone("Head").y), 2.0f * sample_data::kSampleLyingHipHeight);
  };
  Play(uint16_t(task_data::kDwmgHeldAction), 0);
  Frames(2 * sample_data::kSampleFallingKeys + kSettled);
  lying();
  Frames(4 * sample_data::kSampleHoldKeys);
  lying();
  for (uint8_t bank : sample_data::kSampleHoldLyingBanks) {
    SCOPED_TRACE(int(bank));
    Play(uint16_t(task_data::kDwmgHeldAction), bank);
    Frames(kSettled);
    lying();
  }
  Play(uint16_t(task_data::kDwmgHeldAction), sample_data::kSampleHoldRiseBank);
  Frames(2 * sample_data::kSampleHoldRiseKeys + kSettled);
  EXPECT_NEAR(Bone("Head").y, standing, 1e-3f);
}

// The kick: the kicking foot is out in front and up on every frame of the
// move's attack window, and back where it stood once the move has ended.
TEST_F(FighterPoseTest, TheKickCarriesTheFootOutAndUpThroughTheAttackWindow) {
  Play(sample_data::kSampleStanceAction);
  Frames(kSettled);
  const Vector4 rest = Bone("RightFoot");
  Play(sample_data::kSampleKickAction);
  for (int frame = 1; frame <= int(sample_data::kSampleKickClearFrame); ++frame) {
    Frames(1);
    if (frame < int(sample_data::kSampleKickFlagFrame)) continue;
    SCOPED_TRACE(frame);
    EXPECT_LT(Bone("RightFoot").z, rest.z - sample_data::kSampleKickReach / 2.0f);
    EXPECT_LT(Bone("RightFoot").y, rest.y - sample_data::kSampleKickLift / 2.0f);  // up: y grows downward
  }
  Frames(2 * sample_data::kSampleKickKeys + kSettled);
  EXPECT_NEAR(Bone("RightFoot").z, rest.z, 1e-3f);
}

// The grab carries both hands out through its attack window; the pair's
// throw turns the thrown fighter over onto the mat and stands it up again
// by its end.
TEST_F(FighterPoseTest, TheGrabReachesWithBothHandsAndItsThrowPutsThePartnerDownAndUp) {
  Play(sample_data::kSampleStanceAction);
  Frames(kSettled);
  const float right = Bone("RightHand").z, left = Bone("LeftHand").z;
  const float standing = Bone("Head").y;
  Play(sample_data::kSampleGrabAction);
  Frames(int(sample_data::kSampleGrabClearFrame));
  EXPECT_LT(Bone("RightHand").z, right - sample_data::kSampleGrabReach / 2.0f);
  EXPECT_LT(Bone("LeftHand").z, left - sample_data::kSampleGrabReach / 2.0f);
  Play(sample_data::kSampleGrabAction, sample_data::kSamplePairingId, 1);
  bool lay = false;
  for (int frame = 0; frame < 2 * int(sample_data::kSampleThrowKeys); ++frame) {
    Frames(1);
    lay = lay || std::fabs(Bone("Head").y) < 2.0f * sample_data::kSampleLyingHipHeight;
  }
  EXPECT_TRUE(lay);
  Frames(kSettled);
  EXPECT_NEAR(Bone("Head").y, standing, 1e-3f);
}

// A struck fighter's hips jolt away from the blow: back for a blow in
// front, sideways for a side, forward for one from behind, further the
// heavier the blow's grade; a guarded blow drives the guarding fighter's
// hips back with its gloves up. Each comes back by the motion's end.
TEST_F(FighterPoseTest, AStruckFighterJoltsAwayFromTheBlowAndComesBack) {
  struct Case {
    uint16_t action;
    float x, z;
    bool glovesUp;
  };
  const float light = sample_data::kSampleReactionGrades[0].jolt / 2.0f;
  const float heavy = sample_data::kSampleReactionGrades[1].jolt / 2.0f;
  const float heaviest = sample_data::kSampleReactionGrades[2].jolt / 2.0f;
  const float guarded = sample_data::kSampleGuardedBack[0] / 2.0f;
  const float guardedOdd = sample_data::kSampleGuardedBack[1] / 2.0f;
  const Case cases[] = {{2100, 0.0f, light, false},     {2101, light, 0.0f, false},
                        {2102, -light, 0.0f, false},    {2110, 0.0f, heavy, false},
                        {2122, -heaviest, 0.0f, false}, {2160, 0.0f, -light, false},
                        {2000, 0.0f, guarded, true},    {2003, 0.0f, guardedOdd, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.action);
    Play(sample_data::kSampleStanceAction);
    Frames(kSettled);
    const Vector4 rest = Bone("Hips");
    const float gloves = Bone("RightHand").y;
    Play(c.action);
    float x = 0.0f, z = 0.0f, lift = 0.0f;
    for (int frame = 0; frame < 2 * int(sample_data::kSampleFinishKeys); ++frame) {
      Frames(1);
      const Vector4 hips = Bone("Hips");
      if (std::fabs(hips.x - rest.x) > std::fabs(x)) x = hips.x - rest.x;
      if (std::fabs(hips.z - rest.z) > std::fabs(z)) z = hips.z - rest.z;
      if (gloves - Bone("RightHand").y > lift) lift = gloves - Bone("RightHand").y;  // up: y grows downward
    }
    if (c.x != 0.0f) {
      EXPECT_GT(x * c.x, c.x * c.x) << x;
    }
    if (c.z != 0.0f) {
      EXPECT_GT(z * c.z, c.z * c.z) << z;
    }
    if (c.glovesUp) {
      EXPECT_GT(lift, sample_data::kSampleGuardRaise / 2.0f);
    }
    Frames(kSettled);
    EXPECT_NEAR(Bone("Hips").x, rest.x, 1e-3f);
    EXPECT_NEAR(Bone("Hips").z, rest.z, 1e-3f);
  }
}

// The blows reach as far as they are meant to: the jab's hand goes out to
// its reach and the follow-up's further, the hook's less; the hook comes
// round from the side; each later than the one before (the hand at least
// half out by its move's attack window), and back in the guard by its end.
TEST_F(FighterPoseTest, TheJabTheFollowUpAndTheHookReachAsFarAsTheyAreMeantTo) {
  struct Case {
    uint16_t action;
    uint16_t keys;
    uint16_t flagFrame;
    float reach;
    bool swings;
  };
  const Case cases[] = {
      {sample_data::kSamplePunchAction, sample_data::kSamplePunchKeys, sample_data::kSamplePunchFlagFrame,
       sample_data::kSampleArmReach, false},
      {sample_data::kSampleCrossAction, sample_data::kSampleCrossKeys, sample_data::kSampleCrossFlagFrame,
       sample_data::kSampleCrossReach, false},
      {sample_data::kSampleHookAction, sample_data::kSampleHookKeys, sample_data::kSampleHookFlagFrame,
       sample_data::kSampleHookReach, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.action);
    Play(sample_data::kSampleStanceAction);
    Frames(kSettled);
    const Vector4 guard = Bone("RightHand");
    Play(c.action);
    float out = 0.0f, side = 0.0f;
    for (int frame = 1; frame <= 2 * int(c.keys); ++frame) {
      Frames(1);
      const Vector4 hand = Bone("RightHand");
      if (guard.z - hand.z > out) out = guard.z - hand.z;  // forward is -z
      if (std::fabs(hand.x - guard.x) > side) side = std::fabs(hand.x - guard.x);
      if (frame == int(c.flagFrame)) {
        EXPECT_GT(guard.z - hand.z, (c.reach - sample_data::kSampleGuardReach) / 2.0f);
      }
    }
    EXPECT_NEAR(out, c.reach - sample_data::kSampleGuardReach, 1.0f);
    if (c.swings) {
      EXPECT_GT(side, sample_data::kSampleHookSwing / 2.0f);
    } else {
      EXPECT_LT(side, 1e-3f);
    }
    Frames(kSettled);
    EXPECT_NEAR(Bone("RightHand").z, guard.z, 1e-3f);
  }
}

// The guards: B's plain guard holds both gloves up before the face, the
// close guard forward and lower.
TEST_F(FighterPoseTest, TheGuardsHoldTheGlovesUpOrForward) {
  Play(sample_data::kSampleStanceAction, sample_data::kSampleStandBank);
  Frames(kSettled);
  const Vector4 right = Bone("RightHand"), left = Bone("LeftHand");
  Play(sample_data::kSampleGuardMotion, sample_data::kSampleStandBank);
  Frames(kSettled);
  EXPECT_NEAR(right.y - Bone("RightHand").y, sample_data::kSampleGuardRaise, 1e-3f);
  EXPECT_NEAR(left.y - Bone("LeftHand").y, sample_data::kSampleGuardRaise, 1e-3f);
  Play(sample_data::kSampleCloseGuardMotion, sample_data::kSampleStandBank);
  Frames(kSettled);
  EXPECT_NEAR(right.y - Bone("RightHand").y, sample_data::kSampleCloseGuardRaise, 1e-3f);
  EXPECT_NEAR(right.z - Bone("RightHand").z, sample_data::kSampleCloseGuardForward, 1e-3f);
}

// The actor's motion record is the record its motion plays: its action id
// and frame count, none for a motion the tables do not hold.
TEST_F(FighterPoseTest, TheActorsMotionRecordIsTheMotionItPlays) {
  Play(sample_data::kSamplePunchAction);
  Frames(1);
  EXPECT_EQ(actor_.motionRecord.actionId, sample_data::kSamplePunchAction);
  EXPECT_EQ(actor_.motionRecord.count, sample_data::kSamplePunchKeys);
  Play(sample_data::kSampleGrabAction, sample_data::kSamplePairingId, 1);
  Frames(1);
  EXPECT_EQ(actor_.motionRecord.actionId, sample_data::kSampleGrabAction);
  Play(1234);
  Frames(1);
  EXPECT_EQ(actor_.motionRecord.actionId, 0);
  EXPECT_EQ(actor_.motionRecord.count, 0);
}

}  // namespace
