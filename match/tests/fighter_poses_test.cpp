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

  void Play(uint16_t action, uint8_t bank = 0) { StartChannelMotion(motion_, action, bank, 0, 0.0f); }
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

}  // namespace
