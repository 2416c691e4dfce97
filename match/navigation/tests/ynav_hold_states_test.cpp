// The navigator's hold and command states: the close hold against a near
// attack, the plain hold with its play-position reductions, the release to
// the base motion, the press window, and the command state's gates.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "match/data/packed_record_tables.h"
#include "match/fighter/action_predicates.h"
#include "match/navigation/navigation_data.h"
#include "match/navigation/tests/navigation_fixture.h"
#include "match/pad/stick_geometry.h"
#include "tools/fixtures/motion_record_writer.h"

namespace {

// Puts the navigator's first two layer states through single updates and reads back what they left
// in the motion layers, the actor and the pad. Each test starts from the constructor's scene, an
// opponent in action 2350 at half the near distance, and then changes the input under test. Hold()
// and Command() reach the states directly, so neither the state chain nor the steering step takes
// part, except in the last test, which runs a whole navigator update. The frozen channel's weight
// decides whether a hold or a release may change motions, so tests set it before updating.
constexpr uint32_t kHoldCommand = 43;

class HoldStatesTest : public nav_test::NavigationFixture {
 protected:
  HoldStatesTest() {
    // The actor and opponent keep pointers to members of this fixture, so a test moves a fighter
    // by assigning to its point.
    actor_.opponent = &opponent_;
    actor_.positionSource = &actorPoint_;
    opponent_.positionSource = &opponentPoint_;
    opponent_.actionId = 2350;
    motion_->channels[kFrozenChannel].weight.value = 0.0f;
    // 20510 is neither hold motion (20502 or 20503), so a layer still showing it was left alone by
    // the update.
    for (int32_t k = 0; k < 3; ++k) Layer(k).motionId = 20510;
  }
  // The global points into tables_. This body runs before the members are destroyed, so the global
  // is cleared while the table still exists.
  ~HoldStatesTest() override { gPackedRecordTables = nullptr; }
  YNavState* Hold() { return navigator_->layerStates[0]; }
  YNavState* Command() { return navigator_->layerStates[1]; }
  // Command 43 held with the stick as given.
  void HoldCommand(uint32_t stick) { pad_->padWord = nav_test::CommandButton(kHoldCommand) | stick; }

  Actor opponent_;
  Vector4 actorPoint_{0.0f, 0.0f, 0.0f, 1.0f};
  Vector4 opponentPoint_{kNavHoldNearDistance * 0.5f, 0.0f, 0.0f, 1.0f};
  // Declared before tables_ and so destroyed after it, which keeps the bytes alive for as long as
  // the table attached to them.
  std::vector<uint8_t> block_;
  std::unique_ptr<PackedRecordTables> tables_;
};

TEST_F(HoldStatesTest, ANearAttackGetsTheCloseHold) {
  HoldCommand(nav_test::kStickFirstSector);
  // Marks the button as newly pressed as well as held, which the press window checked below
  // depends on. The cast keeps the low 16 bits; the stick bits lie above them.
  pad_->pressedNow = uint16_t(nav_test::CommandButton(kHoldCommand));
  // A non-zero start makes the zero positions below proof that the close hold restarts all three
  // layers.
  for (int32_t k = 0; k < 3; ++k) Layer(k).position = 4.0f;
  EXPECT_EQ(Hold()->Update(nullptr), 1);
  EXPECT_EQ(Layer(0).motionId, 20503);
  EXPECT_EQ(Layer(0).motionBank, kDirectionBase);
  EXPECT_EQ(Layer(0).weight.value, 1.0f);
  // The first layer jumps to full weight, while the other two are given a rate instead of a new
  // value.
  EXPECT_EQ(Layer(1).weight.rate, kNavHoldSnapshotAim);
  EXPECT_EQ(Layer(2).weight.rate, kNavHoldSnapshotAim);
  for (int32_t k = 0; k < 3; ++k) EXPECT_EQ(Layer(k).position, 0.0f) << k;
  EXPECT_EQ(TestActorWordA(&actor_), 2);
  // The close hold opens a press window of 20 frames with mode 2. The plain hold test below
  // expects mode 0 when a window is already running.
  EXPECT_EQ(actor_.holdPressMode, 2);
  EXPECT_EQ(actor_.holdPressKind, 4);
  EXPECT_EQ(actor_.holdPressFrames, 20);
  EXPECT_EQ(motion_->channels[kFrozenChannel].weight.rate, kNavHoldSnapshotAim);
}

TEST_F(HoldStatesTest, AFrozenPoseAboveTheLimitChangesOnlyTheWord) {
  HoldCommand(nav_test::kStickFirstSector);
  // The weight equals the limit, so equality already blocks the motion change. The actor's word
  // still becomes 2, because the near attack is recognised regardless of the pose.
  motion_->channels[kFrozenChannel].weight.value = kNavHoldBlendLimit;
  EXPECT_EQ(Hold()->Update(nullptr), 1);
  EXPECT_EQ(Layer(0).motionId, 20510);
  EXPECT_EQ(TestActorWordA(&actor_), 2);
}

// One row of inputs with the expected result. Motion 20503 goes with word 2 (close hold) and
// motion 20502 with word 1 (plain hold).
struct HoldCase {
  const char* name;
  int32_t opponentAction;
  float distance;
  uint32_t stick;
  bool withOpponent;
  uint16_t motion;
  int32_t word;
};

TEST_F(HoldStatesTest, WithoutANearAttackTheHoldIsThePlainOne) {
  const float near = kNavHoldNearDistance * 0.5f;
  // Each later row differs from the first in a single input, so a failure points to one condition.
  // The distance test is strict: an opponent at kNavHoldNearDistance itself gets the plain hold.
  const HoldCase cases[] = {
      {"near attack", 2350, near, nav_test::kStickFirstSector, true, 20503, 2},
      {"late attack", 2799, near, nav_test::kStickFirstSector, true, 20503, 2},
      {"opponent not attacking", 2000, near, nav_test::kStickFirstSector, true, 20502, 1},
      {"opponent in action 2500", 2500, near, nav_test::kStickFirstSector, true, 20502, 1},
      {"exactly at the near distance", 2350, kNavHoldNearDistance, nav_test::kStickFirstSector, true, 20502,
       1},
      {"stick elsewhere", 2350, near, 0xC0u << 16, true, 20502, 1},
      {"no opponent", 2350, near, nav_test::kStickFirstSector, false, 20502, 1},
  };
  for (const HoldCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The preceding case left a hold motion in the layers, so they go back to 20510 before the
    // next update.
    for (int32_t k = 0; k < 3; ++k) Layer(k).motionId = 20510;
    opponent_.actionId = c.opponentAction;
    // The height of 9 is present in every row, including the two that expect the close hold, so it
    // must not push the opponent out of range.
    opponentPoint_ = Vector4{c.distance, 9.0f, 0.0f, 1.0f};
    actor_.opponent = c.withOpponent ? &opponent_ : nullptr;
    HoldCommand(c.stick);
    // Puts the pose back below the limit; otherwise the update could change the word without
    // changing the motion.
    motion_->channels[kFrozenChannel].weight.value = 0.0f;
    EXPECT_EQ(Hold()->Update(nullptr), 1);
    EXPECT_EQ(Layer(0).motionId, c.motion);
    EXPECT_EQ(TestActorWordA(&actor_), c.word);
  }
}

TEST_F(HoldStatesTest, ThePlainHoldTakesTheRecordsReductionOffEachLayer) {
  // Records of the hold motion: limit 3 for the first layer's key (d = 4),
  // limit 0 for the third's (d = -2); the second's key is not held (d = 0).
  using fixtures::PackedEntrySpec;
  // The variants serve as record keys: 1 and 3 have entries in the block below, 2 has none and so
  // gets no reduction.
  Layer(0).motionVariant = 1;
  Layer(1).motionVariant = 2;
  Layer(2).motionVariant = 3;
  block_ = fixtures::WritePackedBlockTable(
      {PackedEntrySpec{20502, 10, 1, 3, 0, {}}, PackedEntrySpec{20502, 10, 3, 0, 0, {}}}, {{0, 0}}, 0);
  tables_ = std::make_unique<PackedRecordTables>();
  // The table is constructed, then given its block, then published through the global. All three
  // steps must come before the update that looks records up.
  ConstructPackedRecordTables(tables_.get());
  AttachBlockTable(tables_.get(), ByteView(block_), 0);
  gPackedRecordTables = tables_.get();
  Layer(0).position = 4.0f;  // equal to its reduction: kept
  Layer(1).position = 2.0f;
  Layer(2).position = 1.0f;
  // Having no opponent rules out the close hold, so the update must take the plain one.
  actor_.opponent = nullptr;
  HoldCommand(0);
  // A window with 5 frames left meets a fresh press. If it were restarted, the count would no
  // longer be 5.
  actor_.holdPressFrames = 5;
  pad_->pressedNow = uint16_t(nav_test::CommandButton(kHoldCommand));
  EXPECT_EQ(Hold()->Update(nullptr), 1);
  for (int32_t k = 0; k < 3; ++k) {
    EXPECT_EQ(Layer(k).motionId, 20502) << k;
    EXPECT_EQ(Layer(k).motionBank, kDirectionBase) << k;
    EXPECT_EQ(Layer(k).loopFrame, 1) << k;
  }
  EXPECT_EQ(Layer(0).position, 4.0f);
  EXPECT_EQ(Layer(1).position, 2.0f);
  // The reduction here is negative: 1 - (-2) = 3, so the position moves forward. Frame and
  // previous frame are set to the same value.
  EXPECT_EQ(Layer(2).position, 3.0f);
  EXPECT_EQ(Layer(2).frame, 3.0f);
  EXPECT_EQ(Layer(2).prevFrame, 3.0f);
  EXPECT_EQ(navigator_->motionWord, 20502u);
  EXPECT_EQ(TestActorWordA(&actor_), 1);
  // A running press window is not restarted.
  EXPECT_EQ(actor_.holdPressFrames, 5);
  EXPECT_EQ(actor_.holdPressMode, 0);
}

TEST_F(HoldStatesTest, ReleasedTheLayersGoBackToTheBaseMotion) {
  for (int32_t k = 0; k < 3; ++k) Layer(k).motionId = 20502;
  pad_->padWord = 0;
  // The frozen pose still above the limit: nothing but the word.
  motion_->channels[kFrozenChannel].weight.value = 1.0f;
  actor_.frameBlock.wordC = 1;
  EXPECT_EQ(Hold()->Update(nullptr), 1);
  EXPECT_EQ(Layer(0).motionId, 20502);
  EXPECT_EQ(TestActorWordA(&actor_), 0);
  // Below it: the base motion (entry 0 of the action table; none here).
  motion_->channels[kFrozenChannel].weight.value = 0.0f;
  // A stale motion word, so that the zero checked below must come from this update.
  navigator_->motionWord = 20502;
  EXPECT_EQ(Hold()->Update(nullptr), 1);
  for (int32_t k = 0; k < 3; ++k) EXPECT_EQ(Layer(k).motionId, 0) << k;
  EXPECT_EQ(navigator_->motionWord, 0u);
  // The release starts the frozen pose moving at the stand rate, not at the rate the close hold
  // uses.
  EXPECT_EQ(motion_->channels[kFrozenChannel].weight.rate, kNavStandSnapshotAim);
}

TEST_F(HoldStatesTest, TheCommandStateNeedsAFreeActorAndAReadyCommand) {
  // Exhausted and not in statistic 15: the pad is not read.
  chp_->exhausted = 1;
  pad_->padWord = nav_test::CommandButton(52) | nav_test::kStickFirstSector;
  // The mark shows whether the command was taken: it stays 0 while the actor is exhausted and
  // becomes 1 once the command goes through.
  pad_->commandMark = 0;
  EXPECT_EQ(Command()->Update(nullptr), 1);
  EXPECT_EQ(pad_->commandMark, 0);
  // Free: a ready command with a direction requests action 2020 and stops.
  chp_->exhausted = 0;
  // Zero tells the caller to stop the frame, whereas the blocked update above returned 1 and would
  // let the chain go on.
  EXPECT_EQ(Command()->Update(nullptr), 0);
  EXPECT_EQ(pad_->commandMark, 1);
  EXPECT_EQ(actor_.actionId, 2020);
  EXPECT_EQ(actor_.actionSubState, RelativeStickQuadrant(pad_));
  // Without command 52 nothing happens.
  pad_->padWord = nav_test::kStickFirstSector;
  EXPECT_EQ(Command()->Update(nullptr), 1);
}

TEST_F(HoldStatesTest, AStoppingCommandEndsTheNavigatorsFrame) {
  pad_->padWord = nav_test::CommandButton(52) | nav_test::kStickFirstSector;
  // Remembered to show that the current state is not handed over when an earlier layer state stops
  // the frame.
  const int32_t kind = navigator_->currentState->kind;
  EXPECT_EQ(navigator_->UpdateYNavNavigator(nullptr), 0);
  EXPECT_EQ(navigator_->currentState->kind, kind);
  EXPECT_EQ(navigator_->stickLength, 0.0f);  // no steering step ran
}

}  // namespace
