// The walk in play: a pushed stick takes the navigator from its stand
// through its start into its walk, whose motion layers play the sample's
// walk motions; their root motion moves the fighter every frame the way the
// stick points, and a resting stick leaves it where it stands.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "base/blob.h"
#include "engine/core/heap_object.h"
#include "engine/core/tests/test_heaps.h"
#include "engine/game_root.h"
#include "engine/math/angles.h"
#include "engine/math/matrix.h"
#include "match/actors/actor.h"
#include "match/condition/task_chp.h"
#include "match/condition/task_cpro.h"
#include "match/data/packed_record_tables.h"
#include "match/motion/task_lmog.h"
#include "match/navigation/tests/navigation_fixture.h"
#include "match/navigation/ynav_navigator.h"
#include "match/navigation/ynav_state.h"
#include "match/pad/pad_commands.h"
#include "match/pad/stick_geometry.h"
#include "match/pad/task_gpad.h"
#include "match/pad_data.h"
#include "match/tests/fighter_test_support.h"
#include "render/display_timing.h"
#include "tools/sample_data/sample_data.h"

namespace {

using nav_test::NavigationFixture;

// A full tilt of the movement stick inside its first sector.
constexpr uint32_t kStickPushed = nav_test::kStickFirstSector;

// The navigating actor of the state tests, with the sample's motion tables
// in play, a hips bone its 'lMoG' task binds and the sample's stance as the
// base motion of its action-id table.
class WalkMotionTest : public NavigationFixture {
 protected:
  WalkMotionTest() {
    gDisplayTiming.frameStep = 1.0f / 60.0f;  // a 60 Hz display
    savedTables_ = gPackedRecordTables.load();
    ConstructPackedRecordTables(&tables_);
    AttachBlockTable(&tables_, ByteView(block_), 0);
    AttachBareTable(&tables_, ByteView(bare_), 0);
    gPackedRecordTables = &tables_;
    MatrixIdentity(&hips_);
    model_.localMatrices = &hips_;
    actor_.skeletonModel = &model_;
    SetupTasklMoG(motion_, &actor_);
    // Entry 0 of the action-id table, big-endian as the record store keeps it.
    words_[0] = uint8_t(sample_data::kSampleStanceAction >> 8);
    words_[1] = uint8_t(sample_data::kSampleStanceAction);
    cpro_ = ConstructTaskCPRO(cproMemory_, &actor_, params_.data(), words_.data());
    actor_.taskLinks[kTaskLinkCPRO] = cpro_;
    actor_.position = {0.0f, 0.0f, -150.0f, 1.0f};
  }
  ~WalkMotionTest() override {
    actor_.taskLinks[kTaskLinkCPRO] = nullptr;
    if (cpro_ != nullptr) cpro_->~TaskCPRO();
    actor_.skeletonModel = nullptr;
    gPackedRecordTables = savedTables_;
  }

  // The fighter faces the way the pushed stick points (no view turns it),
  // its body too, and the navigator starts on its stance.
  float FaceTheStick() {
    SetPadWord(pad_, kStickPushed);
    float x = 0.0f, z = 0.0f;
    StickMoveVector(pad_, &x, &z);
    SetPadWord(pad_, 0);
    const float yaw = YawBetweenPoints(Vector3{0.0f, 0.0f, 0.0f}, Vector3{x, 0.0f, z});
    actor_.facingAngle = yaw;
    actor_.wantedFacing = yaw;
    actor_.orientation.y = yaw;
    DeleteYNavNavigator(navigator_, 1);
    navigator_ = NewHeapObject<YNavNavigator>(&actor_);
    EXPECT_EQ(actor_.actionId, int32_t(sample_data::kSampleStanceAction));
    return yaw;
  }

  // One frame of play: the navigator, then the motion blender.
  void Frame(uint32_t padWord) {
    SetPadWord(pad_, padWord);
    navigator_->UpdateYNavNavigator(nullptr);
    UpdateTasklMoG(motion_);
  }

  PackedRecordTables* savedTables_ = nullptr;
  const std::vector<uint8_t> block_ = sample_data::SampleMotionBlockTable();
  const std::vector<uint8_t> bare_ = sample_data::SampleMotionEventTable();
  PackedRecordTables tables_{};
  fighter_test::NamedBoneModel model_{std::vector<std::string>{"Hips"}};
  Matrix4 hips_{};
  std::vector<uint8_t> params_ = std::vector<uint8_t>(kCproParamBytes, 0);
  std::vector<uint8_t> words_ = std::vector<uint8_t>(kCproWordTableBytes, 0);
  alignas(TaskCPRO) unsigned char cproMemory_[sizeof(TaskCPRO)] = {};
  TaskCPRO* cpro_ = nullptr;
};

TEST_F(WalkMotionTest, UnderTheStickTheFighterWalksAheadEveryFrame) {
  const float yaw = FaceTheStick();
  const Vector3 ahead{-std::sin(yaw), 0.0f, -std::cos(yaw)};
  const Vector4 start = actor_.position;
  // The stand hands over to the start, the start to the walk.
  for (int f = 0; f < 20; ++f) Frame(kStickPushed);
  ASSERT_NE(navigator_->currentState, nullptr);
  EXPECT_EQ(navigator_->currentState->kind, 2);
  // From then on every frame takes the fighter further ahead, and not off
  // to a side.
  float along = (actor_.position.x - start.x) * ahead.x + (actor_.position.z - start.z) * ahead.z;
  EXPECT_GT(along, 0.0f);
  for (int f = 0; f < 30; ++f) {
    SCOPED_TRACE(f);
    Frame(kStickPushed);
    const float now = (actor_.position.x - start.x) * ahead.x + (actor_.position.z - start.z) * ahead.z;
    EXPECT_GT(now, along);
    along = now;
    const float side = (actor_.position.x - start.x) * ahead.z - (actor_.position.z - start.z) * ahead.x;
    EXPECT_LT(std::fabs(side), 0.01f * along + 0.01f);
  }
  EXPECT_EQ(actor_.position.y, start.y);
}

TEST_F(WalkMotionTest, WithTheStickAtRestTheFighterStaysOnItsSpot) {
  FaceTheStick();
  const Vector4 start = actor_.position;
  for (int f = 0; f < 40; ++f) Frame(0);
  EXPECT_EQ(navigator_->currentState->kind, 0);
  EXPECT_EQ(actor_.position.x, start.x);
  EXPECT_EQ(actor_.position.z, start.z);
}

TEST_F(WalkMotionTest, ReleasedTheWalkStopsAndTheFighterComesToRest) {
  FaceTheStick();
  for (int f = 0; f < 40; ++f) Frame(kStickPushed);
  // The walk runs out over its stop and the stand holds the fighter.
  for (int f = 0; f < 40; ++f) Frame(0);
  EXPECT_EQ(navigator_->currentState->kind, 0);
  const Vector4 rested = actor_.position;
  for (int f = 0; f < 10; ++f) Frame(0);
  EXPECT_EQ(actor_.position.x, rested.x);
  EXPECT_EQ(actor_.position.z, rested.z);
}

}  // namespace
