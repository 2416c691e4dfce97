// The 'YNav' navigator: the steering step's sectors, codes and blends from a
// stick against the facing, the idle stick; the state chain by action id,
// a stopping layer, the hand-over, the reset; the time step and the layer
// settling.
#include "match/navigation/ynav_navigator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/heap_object.h"
#include "engine/core/tests/test_heaps.h"
#include "engine/game_root.h"
#include "engine/math/angles.h"
#include "match/actors/actor.h"
#include "match/condition/task_chp.h"
#include "match/fighter/character.h"
#include "match/motion/task_lmog.h"
#include "match/navigation/navigation_data.h"
#include "match/navigation/tests/navigation_fixture.h"
#include "match/navigation/ynav_state.h"
#include "match/pad/pad_commands.h"
#include "match/pad/task_gpad.h"
#include "match/pad_data.h"
#include "render/display_timing.h"

namespace {

// Checks the navigator in two ways: its steering, timing, settling and turning functions are
// called directly on the fixture's navigator, and its state chain is run with scripted states in
// place of the real ones. The scripted states append each reset, update and deletion to this
// shared log, so a test can compare the whole order of calls. The log outlives a single test,
// which is why Script() empties it after swapping the states.
std::vector<std::string> gNavCalls;

// Stands in for a real state: it logs what is done to it, returns a fixed result from Update() and
// can offer one successor through next.
class ScriptedState : public YNavState {
 public:
  ScriptedState(YNavNavigator* n, int32_t kind, std::string name, int32_t result = 1)
      : YNavState(n, kind), name(std::move(name)), result(result) {}
  // Logging from the destructor makes the moment of deletion visible between the updates.
  ~ScriptedState() override { gNavCalls.push_back(name + " deleted"); }
  void Reset() override { gNavCalls.push_back(name + " reset"); }
  int32_t Update(TaskBase*) override {
    gNavCalls.push_back(name + " update");
    return result;
  }
  YNavState* NextState() override {
    if (next == nullptr) return nullptr;
    // The successor is given away once. Clearing next before returning leaves the navigator as its
    // holder and prevents a second offer of the same pointer.
    YNavState* handed = next;
    next = nullptr;
    return handed;
  }
  std::string name;
  int32_t result;
  YNavState* next = nullptr;
};

class NavigatorTest : public nav_test::NavigationFixture {
 protected:
  NavigatorTest() { actor_.actionId = 0; }  // the fixture's action is not this suite's
  // Replaces the six states by scripted ones.
  void Script(int32_t layerResults[3]) {
    // Slots, names and kinds are matched by index, so the three arrays must keep the same order.
    YNavState** slots[] = {&navigator_->outsideState,   &navigator_->layerStates[0],
                           &navigator_->layerStates[1], &navigator_->layerStates[2],
                           &navigator_->currentState,   &navigator_->closingState};
    const char* names[] = {"outside", "first", "second", "third", "current", "closing"};
    const int32_t kinds[] = {7, 5, 4, 6, 0, 8};
    for (int i = 0; i < 6; ++i) {
      // The old state goes before its slot is overwritten, since the slot is the navigator's
      // pointer to it.
      DeleteYNavState(*slots[i], 1);
      // Indices 1 to 3 are the layer states and take layerResults[0] to [2]; the other three
      // return 1.
      const int32_t result = i >= 1 && i <= 3 ? layerResults[i - 1] : 1;
      *slots[i] = NewHeapObject<ScriptedState>(navigator_, kinds[i], names[i], result);
    }
    // Calling Script() again deletes earlier scripted states, and their "deleted" entries must not
    // count as part of the test.
    gNavCalls.clear();
  }
  // The stick pushed fully toward a fixed direction.
  void PushStick() { pad_->padWord = nav_test::kStickFirstSector; }
};

TEST_F(NavigatorTest, ConstructionFillsTheSixSlotsAndCachesTheTasks) {
  EXPECT_EQ(navigator_->pad, pad_);
  EXPECT_EQ(navigator_->motionTask, motion_);
  EXPECT_EQ(navigator_->blockerObject, chp_);
  EXPECT_EQ(navigator_->directionBase, kDirectionBase);
  EXPECT_EQ(navigator_->blendPosition, 1.0f);
  ASSERT_NE(navigator_->outsideState, nullptr);
  EXPECT_EQ(navigator_->outsideState->kind, 7);
  EXPECT_EQ(navigator_->layerStates[0]->kind, 5);
  EXPECT_EQ(navigator_->layerStates[1]->kind, 4);
  EXPECT_EQ(navigator_->layerStates[2]->kind, 6);
  EXPECT_EQ(navigator_->currentState->kind, 0);
  EXPECT_EQ(navigator_->closingState->kind, 8);
  // The actor took the base motion; the old action is the previous one.
  EXPECT_EQ(actor_.actionId, int32_t(navigator_->motionWord));
  EXPECT_EQ(motion_->channels[0].motionId, uint16_t(navigator_->motionWord));
  EXPECT_EQ(motion_->channels[0].motionBank, uint8_t(kDirectionBase));
}

TEST_F(NavigatorTest, TheSteeringSectorsFollowTheOffsetFromTheFacing) {
  PushStick();
  actor_.facingAngle = 0.0f;
  NavigatorSteer(navigator_);
  // The angle below is taken from the stick vector, so the test ends here if the stick reads as
  // idle.
  ASSERT_GT(navigator_->stickLength, 0.0f);
  // The stick's own 12-bit angle T; the facing is set to land H = T - offset
  // in the middle of a unit (offset -100: H above T, the difference wraps).
  const Vector4 v = navigator_->stickVector;
  const float yaw = YawBetweenPoints(Vector3{0.0f, 0.0f, 0.0f}, Vector3{v.x, v.y, v.z});
  // The stick's angle as a whole number of 12-bit units. The loop inverts this formula to build a
  // facing that lies a chosen number of units away.
  const int32_t t = int32_t((yaw + kNavWrapPeriod) * kNavAngleScale);
  struct Case {
    int32_t offset, code, next;
  };
  // The code is 11 + offset / 512, and the next code wraps from 18 to 11. For 1536 that is 11 + 3
  // = 14, then 15. For -100 the wrapped offset is 3996, so the code is 11 + 7 = 18 and the blend
  // remainder is 412.
  const Case cases[] = {{0, 11, 12},    {511, 11, 12},  {512, 12, 13}, {1536, 14, 15},
                        {3584, 18, 11}, {4095, 18, 11}, {-100, 18, 11}};
  for (const Case& c : cases) {
    const float h = float(t - c.offset) + 0.5f;
    actor_.facingAngle = h / kNavAngleScale - kNavWrapPeriod;
    NavigatorSteer(navigator_);
    // The mask wraps a negative offset into 0 to 4095, as the navigator's own difference does.
    const int32_t expected = c.offset & 0xFFF;
    EXPECT_EQ(navigator_->directionOffset, expected) << c.offset;
    EXPECT_EQ(navigator_->directionCode, c.code) << c.offset;
    EXPECT_EQ(navigator_->nextDirectionCode, c.next) << c.offset;
    EXPECT_EQ(navigator_->directionBlend, float(expected % 512) * kNavSectorFraction) << c.offset;
    EXPECT_EQ(navigator_->blendPosition, 1.0f);
  }
}

TEST_F(NavigatorTest, AnIdleStickGivesNoDirection) {
  pad_->padWord = 0;
  // A leftover direction, so that the idle code 10 must be written by the steering step. Code 10
  // lies outside the 11 to 18 used for real directions.
  navigator_->directionCode = 15;
  NavigatorSteer(navigator_);
  EXPECT_EQ(navigator_->directionCode, 10);
  EXPECT_EQ(navigator_->nextDirectionCode, 10);
  EXPECT_EQ(navigator_->directionOffset, 0);
  EXPECT_EQ(navigator_->stickLength, 0.0f);
  EXPECT_EQ(navigator_->directionBlend, 0.0f);
  EXPECT_EQ(navigator_->stickVector.x, 0.0f);
  EXPECT_EQ(navigator_->stickVector.z, 0.0f);
  EXPECT_EQ(navigator_->stickVector.w, 1.0f);
}

TEST_F(NavigatorTest, OutsideTheNavigationMotionsOnlyTheOutsideStateRuns) {
  int32_t results[3] = {1, 1, 1};
  struct Case {
    int32_t action;
    std::vector<std::string> calls;
  };
  const std::vector<std::string> chain = {"first update", "second update", "third update", "current update",
                                          "closing update"};
  // The cases sit on both edges of the range: 20500 and 20523 still run the chain, 20499 and 20524
  // do not.
  const Case cases[] = {
      {20499, {"outside update"}}, {20524, {"outside update"}}, {20500, chain}, {20523, chain}};
  for (const Case& c : cases) {
    // Fresh states and an empty log for each case; otherwise the calls of the preceding one would
    // be compared too.
    Script(results);
    actor_.actionId = c.action;
    EXPECT_EQ(navigator_->UpdateYNavNavigator(nullptr), 1);
    EXPECT_EQ(gNavCalls, c.calls) << c.action;
  }
}

TEST_F(NavigatorTest, AStoppingLayerEndsTheFrame) {
  int32_t results[3] = {1, 0, 1};
  Script(results);
  actor_.actionId = 20500;
  // Steering yields 10 or 11 to 18, so 77 survives only if the steering step did not run.
  navigator_->directionCode = 77;
  // The zero from the second layer state becomes the navigator's own result, and neither the
  // third, the current nor the closing state is updated.
  EXPECT_EQ(navigator_->UpdateYNavNavigator(nullptr), 0);
  EXPECT_EQ(gNavCalls, (std::vector<std::string>{"first update", "second update"}));
  EXPECT_EQ(navigator_->directionCode, 77);  // no steering step
}

TEST_F(NavigatorTest, TheHandOverDeletesTheOldStateBeforeTheNewOneRuns) {
  int32_t results[3] = {1, 1, 1};
  Script(results);
  auto* current = static_cast<ScriptedState*>(navigator_->currentState);
  // The new state is heap-allocated because the navigator takes it over and later deletes it like
  // any other state.
  current->next = NewHeapObject<ScriptedState>(navigator_, 1, "start");
  actor_.actionId = 20510;
  navigator_->UpdateYNavNavigator(nullptr);
  // The log has no "current update": the outgoing state is deleted without running, and its
  // successor takes its turn in the same frame, after the layers and before the closing state.
  EXPECT_EQ(gNavCalls, (std::vector<std::string>{"first update", "second update", "third update",
                                                 "current deleted", "start update", "closing update"}));
  EXPECT_EQ(navigator_->currentState->kind, 1);
}

TEST_F(NavigatorTest, AResetResetsEveryStateAndStartsAFreshStandState) {
  int32_t results[3] = {1, 1, 1};
  Script(results);
  // Kept to show that the closing state is reset in place, while the current one is replaced.
  YNavState* closing = navigator_->closingState;
  navigator_->ResetYNavNavigator();
  // The current state is reset along with the others before it is deleted. Its replacement is a
  // real state and so leaves no log entry.
  EXPECT_EQ(gNavCalls,
            (std::vector<std::string>{"outside reset", "first reset", "second reset", "third reset",
                                      "current reset", "closing reset", "current deleted"}));
  EXPECT_EQ(navigator_->currentState->kind, 0);
  EXPECT_EQ(navigator_->closingState, closing);
}

TEST_F(NavigatorTest, TheTimeStepIsScaledUnlessTheStepIsUnscaled) {
  gDisplayTiming.frameStep = 1.0f / 60.0f;
  chp_->stepScale = 0.5f;
  EXPECT_EQ(NavigatorTimeStep(navigator_), (1.0f / 60.0f) * 0.5f);
  // The scale is still 0.5 here, so the full frame step shows that the flag overrides it.
  actor_.unscaledStep = 1;
  EXPECT_EQ(NavigatorTimeStep(navigator_), 1.0f / 60.0f);
  actor_.unscaledStep = 0;
  // Without a 'CHP ' task there is nothing to scale by.
  navigator_->blockerObject = nullptr;
  EXPECT_EQ(NavigatorTimeStep(navigator_), 1.0f / 60.0f);
  // A fresh 'CHP ' task scales by one.
  EXPECT_EQ(TaskCHP(&actor_, 0u).stepScale, kChpUnitStepScale);
}

TEST_F(NavigatorTest, TheLayersAreMarkedThenSettledOnce) {
  ChannelBlock* layers = motion_->channels;
  // Banks 10 and 18 get marked and 13 does not, which gives one unmarked layer to compare with.
  const uint8_t codes[3] = {10, 13, 18};
  for (int k = 0; k < 3; ++k) {
    layers[k].motionBank = codes[k];
    layers[k].position = 0.5f;
  }
  // A position equal to the decrement is the edge case: the layer is marked, but its position is
  // not reduced.
  layers[2].position = kNavSettleDecrement;
  // While this flag is set the call marks layers without moving them. Clearing it lets the next
  // call use up the marks.
  actor_.unscaledStep = 1;
  NavigatorSettleLayers(navigator_);
  EXPECT_EQ(layers[0].motionVariant, 1u);
  EXPECT_EQ(layers[1].motionVariant, 0u);
  EXPECT_EQ(layers[2].motionVariant, 1u);
  actor_.unscaledStep = 0;
  NavigatorSettleLayers(navigator_);
  EXPECT_EQ(layers[0].position, 0.5f - kNavSettleDecrement);
  EXPECT_EQ(layers[0].frame, layers[0].position);
  EXPECT_EQ(layers[0].prevFrame, layers[0].position);
  EXPECT_EQ(layers[1].position, 0.5f);                 // not marked
  EXPECT_EQ(layers[2].position, kNavSettleDecrement);  // not above the decrement
  for (int k = 0; k < 3; ++k) EXPECT_EQ(layers[k].motionVariant, 0u) << k;
  // The marks were cleared by the preceding call, so this one must not subtract a second time.
  NavigatorSettleLayers(navigator_);
  EXPECT_EQ(layers[0].position, 0.5f - kNavSettleDecrement);  // once
}

TEST_F(NavigatorTest, TheTurnNeedsAValueAboveTheThreshold) {
  actor_.facingAngle = 0.0f;
  actor_.wantedFacing = 1.0f;
  // A value equal to the threshold does not turn the actor. At 0.6 against 0.5 the facing moves by
  // one kNavTurnStep toward the wanted 1.0 instead of jumping to it.
  NavigatorTurnToTarget(navigator_, 0.5f, 0.5f);
  EXPECT_EQ(actor_.facingAngle, 0.0f);
  NavigatorTurnToTarget(navigator_, 0.6f, 0.5f);
  EXPECT_EQ(actor_.facingAngle, kNavTurnStep);
}

}  // namespace
