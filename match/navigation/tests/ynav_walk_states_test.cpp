// The navigator's current states: the stick script through stand, start,
// walk and stop and back, the stand's anchor, the start's and the walk's
// layers and words, the walked distance, and the stop's hand-overs.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "match/fighter/action_predicates.h"
#include "match/navigation/navigation_data.h"
#include "match/navigation/tests/navigation_fixture.h"

namespace {

class WalkStatesTest : public nav_test::NavigationFixture {
 protected:
  int32_t Frame() {
    navigator_->UpdateYNavNavigator(nullptr);
    return navigator_->currentState->kind;
  }
  // Frames until the current kind changes (at most `limit`); the new kind.
  int32_t RunUntilChange(int32_t limit, int32_t* frames) {
    const int32_t start = navigator_->currentState->kind;
    for (*frames = 1; *frames <= limit; ++*frames)
      if (Frame() != start) return navigator_->currentState->kind;
    return start;
  }
};

// Updates until a level moved by `step` a frame from `from` reaches `to`.
int32_t StepsToReach(float from, float to, float step) {
  return int32_t(std::ceil(std::fabs(to - from) / step));
}

TEST_F(WalkStatesTest, TheStickScriptWalksThroughTheStatesAndBack) {
  EXPECT_EQ(Frame(), 0);
  EXPECT_EQ(actor_.statusRecord.navStateWord, 0u);
  EXPECT_EQ(actor_.statusRecord.navIdleWord, 1u);
  // Pushed: the steering step of the same frame lets the stand hand over.
  pad_->padWord = nav_test::kStickFirstSector;
  EXPECT_EQ(Frame(), 1);
  EXPECT_EQ(actor_.statusRecord.navStateWord, 1u);
  EXPECT_EQ(actor_.statusRecord.navIdleWord, 0u);
  // The start hands over one update after its level reached 0.
  int32_t frames = 0;
  EXPECT_EQ(RunUntilChange(64, &frames), 2);
  EXPECT_EQ(frames, StepsToReach(1.0f - kNavFallStep, 0.0f, kNavFallStep) + 1);
  EXPECT_EQ(actor_.statusRecord.navStateWord, 2u);
  // Released: five idle updates, then the stop.
  pad_->padWord = 0;
  EXPECT_EQ(RunUntilChange(64, &frames), 3);
  EXPECT_EQ(frames, 6);
  EXPECT_EQ(actor_.statusRecord.navStateWord, 3u);
  // The stop rises to full weight and hands back to the stand.
  EXPECT_EQ(RunUntilChange(64, &frames), 0);
  // It took over the walk's third layer, which rose through the five idle
  // updates, and rose once more in the update that made it.
  const float first = std::fmin(1.0f, 6.0f * kNavRiseStep);
  EXPECT_EQ(frames, StepsToReach(first, 1.0f, kNavRiseStep) + 1);
  EXPECT_EQ(Layer(0).weight.value, 1.0f);
  EXPECT_EQ(Layer(2).weight.value, 0.0f);
}

TEST_F(WalkStatesTest, AStickPushedFourUpdatesWhileStoppingStartsAgain) {
  pad_->padWord = nav_test::kStickFirstSector;
  Frame();
  int32_t frames = 0;
  RunUntilChange(64, &frames);
  pad_->padWord = 0;
  ASSERT_EQ(RunUntilChange(64, &frames), 3);
  auto* stop = static_cast<YNavStopState*>(navigator_->currentState);
  // Three pushed updates and a rest reset the count.
  stop->stopLevel = 0.0f;
  navigator_->stickLength = 1.0f;
  for (int i = 0; i < 3; ++i) stop->Update(nullptr);
  EXPECT_EQ(stop->driveFrames, 3);
  EXPECT_EQ(stop->NextState(), nullptr);
  navigator_->stickLength = 0.0f;
  stop->Update(nullptr);
  EXPECT_EQ(stop->driveFrames, 0);
  // Four in a row hand over to the start; at full level the stand wins.
  stop->stopLevel = 0.0f;
  navigator_->stickLength = 1.0f;
  for (int i = 0; i < 4; ++i) stop->Update(nullptr);
  YNavState* next = stop->NextState();
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(next->kind, 1);
  DeleteYNavState(next, 1);
  stop->stopLevel = 1.0f;
  next = stop->NextState();
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(next->kind, 0);
  DeleteYNavState(next, 1);
  stop->stopLevel = std::numeric_limits<float>::quiet_NaN();
  next = stop->NextState();
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(next->kind, 0);
  DeleteYNavState(next, 1);
}

TEST_F(WalkStatesTest, TheStandHandsOverOnlyAboveTheWalkThreshold) {
  navigator_->stickLength = kNavWalkThreshold;
  EXPECT_EQ(navigator_->currentState->NextState(), nullptr);
  navigator_->stickLength = std::nextafter(kNavWalkThreshold, 1.0f);
  YNavState* next = navigator_->currentState->NextState();
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(next->kind, 1);
  DeleteYNavState(next, 1);
}

TEST_F(WalkStatesTest, TheStandHoldsTheActorToItsAnchor) {
  auto* stand = static_cast<YNavStandState*>(navigator_->currentState);
  actor_.position = Vector4{10.0f, 0.0f, 20.0f, 1.0f};
  // Until the motion has played through once nothing is anchored.
  Layer(0).ended = 0;
  stand->Update(nullptr);
  EXPECT_EQ(stand->anchored, 0);
  Layer(0).ended = 1;
  stand->Update(nullptr);
  EXPECT_EQ(stand->anchored, 1);
  EXPECT_EQ(actor_.position.x, 10.0f);
  // A small drift is undone; height does not count toward it.
  const float small = kNavAnchorDriftLimit * 0.5f;
  actor_.position = Vector4{10.0f + small, 30.0f, 20.0f, 1.0f};
  stand->Update(nullptr);
  EXPECT_EQ(actor_.position.x, 10.0f);
  EXPECT_EQ(actor_.position.y, 0.0f);
  // A larger one re-anchors where the actor is.
  const float large = kNavAnchorDriftLimit * 2.0f;
  actor_.position = Vector4{10.0f, 0.0f, 20.0f + large, 1.0f};
  stand->Update(nullptr);
  EXPECT_EQ(actor_.position.z, 20.0f + large);
  EXPECT_EQ(stand->anchorPosition.z, 20.0f + large);
  // A hold for one frame clears the anchor; the next frame saves it anew.
  actor_.frameBlock.wordC = 1;
  stand->Update(nullptr);
  EXPECT_EQ(stand->anchored, 0);
  actor_.frameBlock.wordC = 0;
  actor_.position = Vector4{-5.0f, 0.0f, 0.0f, 1.0f};
  stand->Update(nullptr);
  EXPECT_EQ(stand->anchored, 1);
  EXPECT_EQ(stand->anchorPosition.x, -5.0f);
  // The stand keeps the first layer alone at full weight.
  EXPECT_EQ(Layer(0).weight.value, 1.0f);
  EXPECT_EQ(Layer(1).weight.value, 0.0f);
  EXPECT_EQ(Layer(2).weight.value, 0.0f);
}

TEST_F(WalkStatesTest, TheStandEntryStartsFromTheStopsThirdLayer) {
  navigator_->motionWord = 20510;
  actor_.moveFlagA = 1;
  actor_.moveFlagB = 1;
  Layer(2).position = 7.5f;
  YNavState* stop = CreateYNavState(3, navigator_);
  MakeCurrent(0, stop);
  DeleteYNavState(stop, 1);
  for (int32_t k = 0; k < 3; ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(Layer(k).motionId, 20510);
    EXPECT_EQ(Layer(k).motionBank, kDirectionBase);
    EXPECT_EQ(Layer(k).position, 7.5f);
    EXPECT_EQ(Layer(k).speed, NavigatorTimeStep(navigator_));
  }
  EXPECT_EQ(Layer(0).weight.value, 1.0f);
  EXPECT_EQ(Layer(1).weight.value, 0.0f);
  EXPECT_EQ(actor_.moveFlagA, 0);
  EXPECT_EQ(actor_.moveFlagB, 0);
  EXPECT_EQ(motion_->channels[kFrozenChannel].weight.rate, kNavStandSnapshotAim);
  // From a reset (no predecessor) it starts at 0.
  Layer(2).position = 7.5f;
  MakeCurrent(0);
  EXPECT_EQ(Layer(0).position, 0.0f);
}

TEST_F(WalkStatesTest, DestroyingTheStandClearsTheIdleWord) {
  navigator_->currentState->Update(nullptr);
  EXPECT_EQ(actor_.statusRecord.navIdleWord, 1u);
  DeleteYNavNavigator(navigator_, 1);
  navigator_ = nullptr;
  EXPECT_EQ(actor_.statusRecord.navIdleWord, 0u);
  EXPECT_EQ(actor_.statusRecord.navStateWord, 0u);
}

TEST_F(WalkStatesTest, TheStartDrivesTheDirectionsAndKeepsThemWhileIdle) {
  navigator_->directionCode = 13;
  navigator_->nextDirectionCode = 14;
  navigator_->directionBlend = 0.25f;
  navigator_->directionOffset = 1152;
  Layer(0).position = 3.0f;
  auto* start = static_cast<YNavStartState*>(MakeCurrent(1, navigator_->currentState));
  EXPECT_EQ(start->startLevel, 1.0f);
  EXPECT_EQ(Layer(0).motionBank, 13);
  EXPECT_EQ(Layer(1).motionBank, 14);
  EXPECT_EQ(Layer(2).motionBank, kDirectionBase);
  EXPECT_EQ(Layer(1).weight.value, 0.25f);
  EXPECT_EQ(Layer(2).weight.value, 1.0f);
  // From the stand the undirected layer goes on at the stand's position.
  EXPECT_EQ(Layer(2).position, 3.0f);
  EXPECT_EQ(Layer(0).position, 0.0f);
  // Idle: the saved directions stay, the level still falls.
  navigator_->stickLength = 0.0f;
  navigator_->directionCode = 10;
  navigator_->nextDirectionCode = 10;
  start->Update(nullptr);
  EXPECT_EQ(Layer(0).motionBank, 13);
  EXPECT_EQ(Layer(1).motionBank, 14);
  EXPECT_EQ(start->startLevel, 1.0f - kNavFallStep);
  EXPECT_EQ(Layer(2).weight.value, 1.0f - kNavFallStep);
  // Down to exactly 0: the next NextState hands over; above it stays.
  start->startLevel = kNavFallStep;
  start->Update(nullptr);
  EXPECT_EQ(start->startLevel, 0.0f);
  YNavState* next = start->NextState();
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(next->kind, 2);
  DeleteYNavState(next, 1);
  start->startLevel = 0.001f;
  EXPECT_EQ(start->NextState(), nullptr);
}

TEST_F(WalkStatesTest, TheStartTurnsOnlyAboveTheTurnThreshold) {
  auto* start = static_cast<YNavStartState*>(MakeCurrent(1));
  actor_.facingAngle = 0.0f;
  actor_.wantedFacing = 1.0f;
  navigator_->stickLength = kNavTurnThreshold;
  start->Update(nullptr);
  EXPECT_EQ(actor_.facingAngle, 0.0f);
  navigator_->stickLength = 1.0f;
  start->Update(nullptr);
  EXPECT_GT(actor_.facingAngle, 0.0f);
}

TEST_F(WalkStatesTest, TheWalkTakesTheLayersOverAndCountsItsDistance) {
  Layer(0).weight.value = 1.0f;
  Layer(0).motionBank = 12;
  Layer(1).weight.value = 0.5f;
  Layer(1).motionBank = 13;
  Layer(2).weight.value = 0.0f;
  Layer(0).motionId = 20505;
  motion_->channels[kFrozenChannel].weight.value = 0.3f;
  actor_.position = Vector4{1.0f, 0.0f, 1.0f, 1.0f};
  auto* walk = static_cast<YNavWalkState*>(MakeCurrent(2));
  // Nothing restarted, no blend pair set.
  EXPECT_EQ(Layer(0).motionId, 20505);
  EXPECT_EQ(motion_->channels[kFrozenChannel].weight.value, 0.3f);
  EXPECT_EQ(walk->savedDirectionCode, 12);
  EXPECT_EQ(walk->savedNextDirectionCode, 13);
  // Moving with unchanged codes: no pair; the distance is X-Z only.
  navigator_->stickLength = 1.0f;
  navigator_->directionCode = 12;
  navigator_->nextDirectionCode = 13;
  actor_.position = Vector4{4.0f, 50.0f, 5.0f, 1.0f};
  walk->Update(nullptr);
  EXPECT_EQ(motion_->channels[kFrozenChannel].weight.value, 0.3f);
  EXPECT_FLOAT_EQ(actor_.walkDistance, 5.0f);
  EXPECT_EQ(actor_.statusRecord.navStateWord, 2u);
  // Only the second code changes: the pair is set once.
  navigator_->nextDirectionCode = 14;
  walk->Update(nullptr);
  EXPECT_EQ(motion_->channels[kFrozenChannel].weight.value, kNavSnapshotLevel);
  EXPECT_EQ(motion_->channels[kFrozenChannel].weight.rate, kNavWalkSnapshotAim);
  motion_->channels[kFrozenChannel].weight.value = 0.3f;
  walk->Update(nullptr);
  EXPECT_EQ(motion_->channels[kFrozenChannel].weight.value, 0.3f);
  // Idle updates still count the distance; the level rises and stays in range.
  navigator_->stickLength = 0.0f;
  actor_.position = Vector4{4.0f, 0.0f, 6.0f, 1.0f};
  for (int i = 0; i < 4; ++i) walk->Update(nullptr);
  EXPECT_FLOAT_EQ(actor_.walkDistance, 6.0f);
  EXPECT_EQ(walk->idleFrames, 4);
  EXPECT_LE(walk->walkLevel, 1.0f);
  EXPECT_EQ(walk->NextState(), nullptr);
  navigator_->stickLength = 1.0f;
  walk->Update(nullptr);
  EXPECT_EQ(walk->idleFrames, 0);
  EXPECT_GE(walk->walkLevel, 0.0f);
  navigator_->stickLength = 0.0f;
  for (int i = 0; i < 5; ++i) walk->Update(nullptr);
  YNavState* next = walk->NextState();
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(next->kind, 3);
  DeleteYNavState(next, 1);
}

TEST_F(WalkStatesTest, TheStopRisesFromTheWalksThirdLayer) {
  auto* walk = MakeCurrent(2);
  Layer(2).weight.value = 0.25f;
  actor_.moveFlagA = 1;
  auto* stop = static_cast<YNavStopState*>(MakeCurrent(3, walk));
  EXPECT_EQ(stop->stopLevel, 0.25f);
  EXPECT_EQ(actor_.moveFlagA, 0);
  Layer(0).weight.value = 0.7f;
  stop->Update(nullptr);
  EXPECT_EQ(stop->stopLevel, 0.25f + kNavRiseStep);
  EXPECT_EQ(Layer(2).weight.value, 0.25f + kNavRiseStep);
  EXPECT_EQ(Layer(0).weight.value, 0.7f);  // the first two are left alone
  // From the stand (another kind) the rise starts at 0.
  auto* fromStand = static_cast<YNavStopState*>(MakeCurrent(3));
  EXPECT_EQ(fromStand->stopLevel, 0.0f);
}

}  // namespace
