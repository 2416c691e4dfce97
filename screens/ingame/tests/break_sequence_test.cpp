// The round break and its step (kind 10): the start (placement, collision
// out, the first script), the script cycle while the break screen runs, the
// common action, the condition reactions, the settle and hand-back, and the
// step's fades around it, against stub fighters.
#include <gtest/gtest.h>

#include <limits>

#include "engine/game_root.h"
#include "engine/math/angles.h"
#include "engine/records/settled_result.h"
#include "match/actors/task_jdgp.h"
#include "match/contacts/task_ligx.h"
#include "match/motion/float_kernels.h"
#include "match/steps/break_step.h"
#include "online/front_end_state.h"
#include "online/net_params.h"
#include "screens/ingame/tests/flow_steps_fixture.h"

namespace {

using namespace flow_steps_test;

class BreakTest : public MotionStepsTest {
 protected:
  BreakTest() {
    camera_ = NewHeapObject<MatchCamera>();
    CurrentRoundIndex = 0;
  }
  ~BreakTest() override {
    runner_.SetFlowState(14);
    DeleteHeapObject(camera_, 1);
    InGameFlowHolder = nullptr;
    CurrentRoundIndex = 0;
  }
  BreakSequence* Record() { return Step<RoundBreakStep>()->breakSequence; }

  MatchCamera* camera_ = nullptr;
};

TEST_F(BreakTest, TheStepIsMadeFinishedWithItsRecordInitialised) {
  auto* step = static_cast<RoundBreakStep*>(CreateMatchFlowStep(10));
  ASSERT_NE(step, nullptr);
  EXPECT_EQ(step->phase, RoundBreakStep::kBreakDone);
  EXPECT_EQ(step->ChosenNextId(), 8);
  ASSERT_NE(step->breakSequence, nullptr);
  const BreakSequence& r = *step->breakSequence;
  EXPECT_EQ(r.stage, BreakSequence::kBreakScripts);
  EXPECT_EQ(r.settledA, 0u);
  EXPECT_EQ(r.settledB, 1u);
  EXPECT_EQ(r.ringCallPending, 1u);
  EXPECT_EQ(r.spanFrames, 60 * kBreakSpanSeconds);
  EXPECT_EQ(BreakActiveWord, 1u);
  DeleteFlowState(step, 1);
  EXPECT_EQ(BreakActiveWord, 0u);
}

TEST_F(BreakTest, TheStartPlacesTheFightersAndTakesCollisionOut) {
  MatchClockFrames = 500;
  CurrentRoundIndex = 1;
  fighters_[0].position = Vector4{3.0f, 4.0f, 5.0f, 7.0f};
  runner_.SetFlowState(10);
  EXPECT_EQ(MatchClockFrames, 0u);
  EXPECT_EQ(CurrentRoundIndex, 2);
  EXPECT_EQ(SettledResult::Round(), 2);  // the last round that counts
  EXPECT_EQ(Step<RoundBreakStep>()->phase, RoundBreakStep::kBreakAwaitBlack);
  for (int32_t k = 0; k < 2; ++k) {
    EXPECT_EQ(int32_t(fighters_[k].actionId), int32_t(kBreakPlacementAction) + k);
    EXPECT_EQ(fighters_[k].recordR1Word, 1u);
    EXPECT_EQ(fighters_[k].unscaledStep, 1u);
    EXPECT_EQ(refl_[k]->active, 0u);
  }
  EXPECT_EQ(fighters_[0].position.x, 0.0f);
  EXPECT_EQ(fighters_[0].position.y, OpeningParamFloat);
  EXPECT_EQ(fighters_[0].position.w, 7.0f);  // w is not written
  EXPECT_EQ(rctl_->active, 0u);
  EXPECT_EQ(SceneRateFactor, 1.0f);
  EXPECT_EQ(BreakRestoredWord, 0u);
  EXPECT_EQ(camera_->eventRecord.actionId, kBreakScriptBase);
  EXPECT_EQ(Record()->scriptCount, 1);
}

TEST_F(BreakTest, WhileTheScreenRunsTheScriptsCycleWheneverThePlayerIdles) {
  runner_.SetFlowState(10);  // no in-game flow: never ready
  const int32_t expected[] = {kBreakScriptBase + 1, kBreakScriptBase + 2, kBreakScriptBase,
                              kBreakScriptBase + 1};
  for (int32_t script : expected) {
    camera_->holdTrack = 1;  // idle
    runner_.UpdateFlowMachine();
    EXPECT_EQ(camera_->eventRecord.actionId, script);
    camera_->holdTrack = 0;  // busy: no new script
    runner_.UpdateFlowMachine();
    EXPECT_EQ(camera_->eventRecord.actionId, script);
  }
  EXPECT_EQ(Record()->scriptCount, 5);
  EXPECT_EQ(Record()->stage, BreakSequence::kBreakScripts);
}

TEST_F(BreakTest, ABreakRunsFromTheCommonActionToTheHandBackAndTheNextFight) {
  InGameFlowTask flow;
  InGameFlowHolder = &flow;
  fighters_[0].countWordA = 4;
  fighters_[1].repeatCount = 2;
  fighters_[0].savedStatusRecord = StatusFlags(1, 2, 3, 4);
  FightRateFactor = 0.9f;
  runner_.SetFlowState(10);
  runner_.UpdateFlowMachine();  // the screen is done: the common action
  EXPECT_EQ(Record()->stage, BreakSequence::kBreakCommonMotion);
  EXPECT_EQ(int32_t(fighters_[0].actionId), int32_t(kBreakCommonAction));
  runner_.UpdateFlowMachine();
  EXPECT_EQ(Record()->stage, BreakSequence::kBreakCommonMotion);
  EndMotion(1);  // either fighter ends the common action
  runner_.UpdateFlowMachine();
  EXPECT_EQ(Record()->stage, BreakSequence::kBreakReactions);
  // No 'CHP ' task: full condition, no table entry: the rest action.
  EXPECT_EQ(int32_t(fighters_[0].actionId), int32_t(kBreakRestAction));
  EXPECT_EQ(int32_t(fighters_[1].actionId), int32_t(kBreakRestAction) + 1);
  EXPECT_EQ(fighters_[0].breakFactor, 1.0f);
  EXPECT_EQ(BreakRestoredWord, 1u);
  EXPECT_EQ(SceneRateFactor, 0.9f);
  EXPECT_EQ(Record()->ringCallPending, 0u);
  runner_.UpdateFlowMachine();
  EXPECT_EQ(Record()->stage, BreakSequence::kBreakReactions);  // fighter 0's reaction still plays
  EndMotion(0);
  // Fighter 1 is the computer's: the round reset gives it its round state
  // back; fighter 0, a player's, keeps its own. Both take the current
  // lights and turn toward the opponent they stand against.
  fighters_[1].computerControlled = 1;
  for (Actor& f : fighters_) {
    f.roundByteB = 0;
    f.lightTask.changeFlags = 0;
  }
  fighters_[0].opponentSlot = -1;
  fighters_[0].opponent = &fighters_[1];
  fighters_[1].opponentSlot = 0;
  fighters_[1].opponent = &fighters_[0];
  fighters_[0].position = Vector4{3.0f, 0.0f, 0.0f, 1.0f};
  fighters_[1].position = Vector4{0.0f, 0.0f, 0.0f, 1.0f};
  fighters_[1].facingAngle = 2.5f;
  float toward = YawBetweenPoints(Vector3{0.0f, 0.0f, 0.0f}, Vector3{3.0f, 0.0f, 0.0f});
  FloatKernelP(&toward);
  const uint32_t shows = gRoundCaption.shows;
  runner_.UpdateFlowMachine();
  EXPECT_EQ(Record()->stage, BreakSequence::kBreakScreenOut);
  EXPECT_EQ(fighters_[0].roundByteB, 0);
  EXPECT_EQ(fighters_[1].roundByteB, 1);
  for (const Actor& f : fighters_) EXPECT_EQ(f.lightTask.changeFlags & kLightFollowView, kLightFollowView);
  EXPECT_EQ(fighters_[0].opponent, nullptr);
  EXPECT_NE(toward, 2.5f);
  EXPECT_EQ(fighters_[1].facingAngle, toward);
  EXPECT_EQ(Record()->outcome, kBreakSettledOutcome);
  EXPECT_EQ(rctl_->active, 1u);
  for (TaskBase* refl : refl_) EXPECT_EQ(refl->active, 1u);
  EXPECT_EQ(gRoundCaption.shows, shows + 1);
  EXPECT_EQ(fighters_[0].countWordA, 0);
  EXPECT_EQ(fighters_[1].repeatCount, 0);
  EXPECT_EQ(fighters_[0].breakEndedWord, 1u);
  EXPECT_EQ(fighters_[0].statusRecord.recordPresent, 1u);
  EXPECT_EQ(fighters_[0].statusRecord.DrawFlagC, 0u);  // the spare's word at 8 cleared first
  EXPECT_EQ(fighters_[0].recordR1Word, 0u);
  // Handed back, the fighters' steps are scaled again: their navigation
  // walks the next round as it did the first.
  for (int32_t k = 0; k < 2; ++k) EXPECT_EQ(fighters_[k].unscaledStep, 0u) << k;
  SettledResult::SetHow(RoundEnd::kRoundTimeUp);
  runner_.UpdateFlowMachine();  // the flow's animation is done: the record too
  EXPECT_EQ(Kind(), 8);
  EXPECT_EQ(SettledResult::How(), RoundEnd::kNone);
  EXPECT_EQ(BreakActiveWord, 0u);
}

TEST_F(BreakTest, TheStepFadesInAndClearsBeforeItWaitsForTheRecord) {
  UseFade();
  runner_.SetFlowState(10);
  auto* step = Step<RoundBreakStep>();
  fade_->durationFrames = 8;
  fade_->frameCounter = 0;
  runner_.UpdateFlowMachine();
  EXPECT_EQ(step->phase, RoundBreakStep::kBreakAwaitBlack);  // the previous fade still runs
  EndFade();
  runner_.UpdateFlowMachine();
  EXPECT_EQ(step->phase, RoundBreakStep::kBreakAwaitFadeIn);
  EXPECT_EQ(fade_->currentColour, PackColour(0, 0, 0, kFadeOpaque));
  runner_.UpdateFlowMachine();
  EXPECT_EQ(step->phase, RoundBreakStep::kBreakAwaitFadeIn);
  EndFade();
  runner_.UpdateFlowMachine();
  EXPECT_EQ(step->phase, RoundBreakStep::kBreakAwaitSequence);
  EXPECT_EQ(fade_->currentColour, 0u);
}

TEST_F(BreakTest, AnEndedSessionFinishesTheBreakAtOnceWithTheFightEndNext) {
  OnlineMatchSession session;
  gOnlineSessionObject = &session;
  FrontEndState state{};
  gFrontEndState = &state;
  gNetSessionSettings = NetSessionSettings{};
  runner_.SetFlowState(10);
  runner_.UpdateFlowMachine();
  EXPECT_EQ(Kind(), 10);
  session.state = kMatchFinished;  // the run machine has ended the match
  runner_.UpdateFlowMachine();
  EXPECT_EQ(Kind(), 15);
  EXPECT_EQ(gNetSessionSettings.applied, 0u);
  EXPECT_EQ(gNetSessionSettings.params.mode, 2u);  // the default record
  gOnlineSessionObject = nullptr;
  gFrontEndState = nullptr;
}

TEST(BreakReactionTest, TheConditionChoosesTheReaction) {
  struct Case {
    int32_t fighter;
    float ratio;
    uint32_t entry;
    uint32_t action;
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const Case cases[] = {
      {0, 0.49f, 7, kBreakLowAction},
      {1, 0.5f, 7, kBreakMiddleAction + 1},
      {0, kBreakMiddleCondition, 7, 7},
      {1, 1.0f, 0, kBreakRestAction + 1},
      {0, nan, 7, 7},
      {1, -1.0f, 0, kBreakLowAction + 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(BreakReactionAction(c.fighter, c.ratio, c.entry), c.action) << c.fighter << " " << c.ratio;
  }
}

TEST(BreakLevelTest, TheRestoredLevelKeepsToTheFloor) {
  EXPECT_EQ(LoweredHostLevel(10, 4, 8), 8);
  EXPECT_EQ(LoweredHostLevel(10, 1, 8), 9);
  EXPECT_EQ(LoweredHostLevel(3, -2, 8), 8);
}

}  // namespace
