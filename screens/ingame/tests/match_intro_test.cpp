// The match introduction and the introduction step (kind 7): the solo and
// pair motions, the skip test, the hand-over, the close, and the step's run
// from the overlay to the opened fight, against stub fighters.
#include <gtest/gtest.h>

#include <array>

#include "engine/records/intro_seen_flag.h"
#include "match/actors/task_jdgp.h"
#include "match/camera/match_camera.h"
#include "match/ring/ring_word_pair.h"
#include "match/steps/intro_start.h"
#include "online/front_end_state.h"
#include "online/net_params.h"
#include "screens/ingame/tests/flow_steps_fixture.h"

namespace {

using namespace flow_steps_test;

// Holds an introduction record of its own, which is not the scene's current one until a test makes
// it so. The fighters are made each other's opponents, and the seen flag is cleared on both sides
// of a test because it decides whether the special introduction may be skipped.
class MatchIntroTest : public MotionStepsTest {
 protected:
  MatchIntroTest() {
    fighters_[0].opponent = &fighters_[1];
    fighters_[1].opponent = &fighters_[0];
    gFlowStepServiceCalls = FlowStepServiceCalls{};
    IntroSeenFlag = 0;
    ConstructMatchIntro(&intro_);
  }
  ~MatchIntroTest() override {
    ReleaseIntroDisplays(&intro_);
    // The current pointer may still name the member record, which is about to be destroyed with
    // the fixture.
    CurrentMatchIntro = nullptr;
    for (Actor& f : fighters_) f.opponent = nullptr;
    IntroSeenFlag = 0;
  }

  MatchIntro intro_;
};

// A new record counts as done until it is begun. Fighter 1's pair flag is set from the start, so
// the pair state waits for fighter 0's motion alone.
TEST_F(MatchIntroTest, ARecordStartsInStateOneWithThePairFlagOfFighterOneSet) {
  EXPECT_EQ(intro_.introDone, 1u);
  EXPECT_EQ(intro_.introState, 1);
  EXPECT_EQ(intro_.pairFinished[0], 0u);
  EXPECT_EQ(intro_.pairFinished[1], 1u);
  EXPECT_EQ(intro_.skipCuePending, 1u);
}

// The begin sets the scene rate to 1 whatever the fight rate is, switches the collision tasks off,
// and makes the fighters' steps unscaled. Each fighter gets a name plate, and fighter 0's solo
// motion starts at once.
TEST_F(MatchIntroTest, TheBeginTakesCollisionOutAndStartsFighterZero) {
  FightRateFactor = 0.8f;
  SceneRateFactor = 0.8f;
  EXPECT_EQ(BeginMatchIntro(&intro_), 1);
  EXPECT_EQ(SceneRateFactor, 1.0f);
  EXPECT_EQ(BreakRestoredWord, 0u);
  EXPECT_EQ(intro_.introDone, 0u);
  EXPECT_EQ(intro_.skipCuePending, 0u);
  EXPECT_EQ(rctl_->active, 0u);
  for (int32_t k = 0; k < 2; ++k) {
    EXPECT_EQ(refl_[k]->active, 0u);
    EXPECT_EQ(fighters_[k].unscaledStep, 1u);
    ASSERT_NE(intro_.introDisplays[k], nullptr);
    EXPECT_EQ(intro_.introDisplays[k]->actor, &fighters_[k]);
  }
  EXPECT_EQ(GlobalI, 1u);
  // No solo entry in the action table: 9000 + the fighter.
  EXPECT_EQ(int32_t(fighters_[0].actionId), int32_t(kIntroSoloBase));
}

// Traces the states in order: 1 and 2 are the solo motions of fighters 0 and 1, 3 is the pair
// motion, 4 waits for the screen and 5 is the end. A call that changes the state still returns 0;
// the 1 comes from the call that finds state 5 already reached.
TEST_F(MatchIntroTest, TheIntroductionRunsSoloSoloPairThenWaitsForTheScreen) {
  FightRateFactor = 0.8f;
  BeginMatchIntro(&intro_);
  // The nines mark the saved record, so the hand-over's restoring of it shows in the current
  // record.
  fighters_[0].savedStatusRecord = StatusFlags(9, 9, 9, 9);
  EXPECT_EQ(StepMatchIntro(&intro_), 0);
  EXPECT_EQ(intro_.introState, 1);  // fighter 0 still plays
  EndMotion(0);
  EXPECT_EQ(StepMatchIntro(&intro_), 0);
  EXPECT_EQ(intro_.introState, 2);
  EXPECT_EQ(intro_.introFighter, 1);
  EXPECT_EQ(static_cast<JobHandler*>(intro_.introDisplays[0])->enabled.load(), 0u);
  EXPECT_EQ(int32_t(fighters_[1].actionId), int32_t(kIntroSoloBase) + 1);
  StepMatchIntro(&intro_);
  EXPECT_EQ(intro_.introState, 2);
  // Rewinds fighter 0 before fighter 1's motion ends. Otherwise its old end position would pass
  // the pair state's test before the pair motion had played.
  RestartMotion(0);
  EndMotion(1);
  StepMatchIntro(&intro_);
  EXPECT_EQ(intro_.introState, 3);
  EXPECT_EQ(intro_.introFighter, 2);
  // The hand-over: records restored, the placement applied, then the pair
  // motions.
  EXPECT_EQ(fighters_[0].statusRecord.recordPresent, 9u);
  EXPECT_EQ(gFlowStepServiceCalls.defaultPlacements, 1u);
  // The hand-over brings the scene rate from 1 back to the fight rate.
  EXPECT_EQ(SceneRateFactor, 0.8f);
  EXPECT_EQ(int32_t(fighters_[0].actionId), int32_t(kIntroPairBase));
  EXPECT_EQ(int32_t(fighters_[1].actionId), int32_t(kIntroPairBase) + 1);
  EXPECT_EQ(BreakRestoredWord, 1u);
  RestartMotion(1);
  StepMatchIntro(&intro_);
  EXPECT_EQ(intro_.introState, 3);  // fighter 0's pair motion plays
  EndMotion(0);
  CurrentRoundIndex = 0;
  const uint32_t shows = gRoundCaption.shows;
  StepMatchIntro(&intro_);
  EXPECT_EQ(intro_.introState, 4);  // fighter 1's flag was set from the start
  EXPECT_EQ(intro_.introEndCode, kIntroEndCode);
  EXPECT_EQ(gRoundCaption.shows, shows + 1);
  EXPECT_EQ(gRoundCaption.shownIndex, 0);
  // The placement is applied twice, once before the pair motions and once after them, so the
  // fighters stand at their start places when the fight opens.
  EXPECT_EQ(gFlowStepServiceCalls.defaultPlacements, 2u);
  EXPECT_EQ(StepMatchIntro(&intro_), 0);  // the screen is done: state 5
  EXPECT_EQ(intro_.introState, 5);
  EXPECT_EQ(StepMatchIntro(&intro_), 1);
  // The end undoes the begin: the collision tasks run again and the introduction word returns to
  // 0.
  EndMatchIntro(&intro_);
  EXPECT_EQ(rctl_->active, 1u);
  for (TaskBase* refl : refl_) EXPECT_EQ(refl->active, 1u);
  EXPECT_EQ(GlobalI, 0u);
  EXPECT_EQ(RingWordFirst, 0u);
}

// The motion has not reached its end, so the press alone moves the state on. One call goes one
// state further: the press does not skip fighter 1's motion as well.
TEST_F(MatchIntroTest, ASkipEndsTheSoloMotionAndTheNextStartsInTheSameCall) {
  BeginMatchIntro(&intro_);
  Press(0, kInputFaceBottom);
  StepMatchIntro(&intro_);
  EXPECT_EQ(intro_.introState, 2);
  EXPECT_EQ(int32_t(fighters_[1].actionId), int32_t(kIntroSoloBase) + 1);
}

// A fighter that is not computer controlled answers with the pad of its own number. If it is
// computer controlled, the other fighter's pad is asked, and if both are, pad 0. So for fighter 1
// the answer comes from pad 1 in the first two rows and from pad 0 in the rest.
TEST_F(MatchIntroTest, TheSkipIsAskedOfTheLocalFightersController) {
  struct Case {
    const char* name;
    uint32_t computer0, computer1;
    int32_t fighter;
    uint32_t pad;
    int32_t answer;
  };
  const Case cases[] = {
      {"own pad", 0, 0, 1, 1, 1},
      {"other pad", 0, 0, 1, 0, 0},
      {"fighter 1 automatic: fighter 0's pad answers", 0, 1, 1, 0, 1},
      {"neither local: pad 0", 1, 1, 1, 0, 1},
      {"neither local: not pad 1", 1, 1, 1, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fighters_[0].computerControlled = c.computer0;
    fighters_[1].computerControlled = c.computer1;
    Press(c.pad, kInputFaceBottom);
    EXPECT_EQ(FighterRequestsSkip(&intro_, c.fighter), c.answer);
    Release(c.pad);
  }
}

// The press stays down through the whole test, and what changes its answer is the seen flag that
// the end of the introduction sets.
TEST_F(MatchIntroTest, TheSpecialIntroductionCanBeSkippedOnlyOnceSeen) {
  Statics()->SetS32(G::kNextSequenceCode, kSpecialIntroSequence);
  // The character is compared by its hundreds, so the added 7 does not matter. The sequence code
  // must match too: with 11 the same fighters are no special case.
  fighters_[1].characterCode = kSpecialIntroCharacters[1] * 100 + 7;
  EXPECT_EQ(IsSpecialIntroCase(&intro_), 1);
  Press(0, kInputFaceBottom);
  EXPECT_EQ(FighterRequestsSkip(&intro_, 0), 0);
  EndMatchIntro(&intro_);
  EXPECT_EQ(IntroSeenFlag, 1u);
  EXPECT_EQ(FighterRequestsSkip(&intro_, 0), 1);
  Statics()->SetS32(G::kNextSequenceCode, 11);
  EXPECT_EQ(IsSpecialIntroCase(&intro_), 0);
}

// Both missing objects answer 0 and raise no error: a fighter without a pad task, and a number
// beyond the two fighters.
TEST_F(MatchIntroTest, ANetworkFighterSkipsWithThePadTasksSkipBit) {
  root_->lastPart.onlineSessionWord = 1;
  EXPECT_EQ(FighterRequestsSkip(&intro_, 0), 0);  // no pad task
  EXPECT_EQ(FighterRequestsSkip(&intro_, 5), 0);  // no fighter
}

// State 6 is not taken as finished, since the call returns 0 and leaves the state alone. Fighter
// number 2 stands for the pair, which has no plate, so the switch changes neither display.
TEST_F(MatchIntroTest, StatesAboveFiveChangeNothingAndTheDisplaySwitchNeedsASoloFighter) {
  intro_.introState = 6;
  EXPECT_EQ(StepMatchIntro(&intro_), 0);
  EXPECT_EQ(intro_.introState, 6);
  BeginMatchIntro(&intro_);
  // On shows the plate's next page and switches its drawing on; off fades
  // it out on that page.
  ActorInfoPlate* first = intro_.introDisplays[0];
  EXPECT_EQ(first->DrawEnabled(), 0u);
  SwitchIntroDisplay(&intro_, 1);
  EXPECT_EQ(first->page, 0);
  EXPECT_EQ(first->DrawEnabled(), 1u);
  EXPECT_EQ(first->fade.target, kPlateShownLevel);
  SwitchIntroDisplay(&intro_, 0);
  EXPECT_EQ(first->page, 0);
  EXPECT_EQ(first->fade.target, kPlateHiddenLevel);
  intro_.introFighter = 2;
  SwitchIntroDisplay(&intro_, 1);
  EXPECT_EQ(first->page, 0);
  EXPECT_EQ(intro_.introDisplays[1]->page, -1);
  EXPECT_EQ(intro_.introDisplays[1]->DrawEnabled(), 0u);
}

// The camera's plate opcode reaches the current introduction's display:
// code 1 shows the introduced fighter's next page, another code below 100
// hides it, codes from 100 on and a scene without an introduction reach
// nothing.
TEST_F(MatchIntroTest, TheCamerasPlateCodeSwitchesTheIntroducedFightersPlate) {
  BeginMatchIntro(&intro_);
  MatchCamera* camera = NewHeapObject<MatchCamera>();
  ASSERT_NE(camera, nullptr);
  std::array<uint8_t, 256> lengths{};
  // The opcode takes two bytes, itself and its code, which matches the length passed to the run.
  lengths[164] = 2;
  const auto run = [&](uint8_t code) {
    const uint8_t op[] = {164, code};
    EXPECT_EQ(RunCameraOpcodes(camera, 2, op, lengths.data()), 0);
  };
  ActorInfoPlate* first = intro_.introDisplays[0];
  ASSERT_NE(first, nullptr);
  run(1);
  EXPECT_EQ(first->page, -1) << "no current introduction";
  CurrentMatchIntro = &intro_;
  struct Case {
    uint8_t code;
    int32_t page;
    float target;
  };
  for (const Case& c :
       {Case{1, 0, kPlateShownLevel}, Case{0, 0, kPlateHiddenLevel}, Case{100, 0, kPlateHiddenLevel},
        Case{1, 1, kPlateShownLevel}, Case{7, 1, kPlateHiddenLevel}, Case{200, 1, kPlateHiddenLevel}}) {
    SCOPED_TRACE(int(c.code));
    run(c.code);
    EXPECT_EQ(first->page, c.page);
    EXPECT_EQ(first->fade.target, c.target);
  }
  // Hiding lowers the fade's target and leaves drawing switched on, so the plate can fade out.
  EXPECT_EQ(first->DrawEnabled(), 1u);
  EXPECT_EQ(intro_.introDisplays[1]->page, -1) << "only the introduced fighter's plate";
  DeleteMatchCamera(camera, 1);
}

// With no record the step needs one update to place the fighters and one for the screen, then six
// more for the countdown before kind 8 follows. The break word stays at 1 through all of this and
// is cleared when the step is deleted.
TEST_F(MatchIntroTest, WithoutAnIntroductionTheStepOpensTheFightSixFramesLater) {
  runner_.SetFlowState(7);
  auto* step = Step<IntroductionStep>();
  EXPECT_EQ(BreakActiveWord, 1u);
  EXPECT_EQ(step->state, IntroductionStep::kIntroCloseOverlay);
  runner_.UpdateFlowMachine();
  EXPECT_EQ(step->state, IntroductionStep::kIntroAwaitScreen);  // no record: straight to the screen wait
  runner_.UpdateFlowMachine();
  EXPECT_EQ(step->state, IntroductionStep::kIntroOpenFight);
  EXPECT_EQ(step->phase, kOpenFightCountdown);
  int frames = 0;
  FlowActiveWord = 0;
  // The limit of 20 ends the loop if the step never opens the fight.
  while (Kind() == 7 && frames < 20) {
    runner_.UpdateFlowMachine();
    ++frames;
  }
  EXPECT_EQ(frames, 6);
  EXPECT_EQ(FlowActiveWord, 1);
  EXPECT_EQ(Kind(), 8);
  EXPECT_EQ(BreakActiveWord, 0u);  // the step's deletion
}

// The actors' set-up leaves the collision bodies inert; without an
// introduction to switch them on at its end, the step does so as it places
// the fighters, so they collide from the fight's first frame.
TEST_F(MatchIntroTest, WithoutAnIntroductionTheStepSwitchesTheCollisionPassOnAsItPlacesTheFighters) {
  rctl_->active = 0;
  for (TaskBase* refl : refl_) refl->active = 0;
  runner_.SetFlowState(7);
  // The entry leaves the collision tasks off; the first update switches them on together with the
  // placement.
  EXPECT_EQ(rctl_->active, 0u);
  runner_.UpdateFlowMachine();
  EXPECT_EQ(Step<IntroductionStep>()->state, IntroductionStep::kIntroAwaitScreen);
  EXPECT_EQ(gFlowStepServiceCalls.defaultPlacements, 1u);
  EXPECT_EQ(rctl_->active, 1u);
  for (TaskBase* refl : refl_) EXPECT_EQ(refl->active, 1u);
}

// The in-game flow is switched off while the stage is prepared (kind 1)
// and on again as the fight opens: stepping, drawing and its HUD layer.
// The introduction's own end switches it on with the HUD layer still off.
struct FlowSwitches {
  uint32_t frame, job, hud;
  bool operator==(const FlowSwitches&) const = default;
};
// The flow task has two bases, each with an enabled word of its own. The casts choose between
// them, as the plain name would be ambiguous.
FlowSwitches SwitchesOf(InGameFlowTask* flow) {
  return {static_cast<FrameHandler*>(flow)->enabled.load(), static_cast<JobHandler*>(flow)->enabled.load(),
          flow->hudFlag};
}

TEST_F(MatchIntroTest, TheFlowIsOffWhileTheStageIsPreparedAndOnOnceTheFightOpens) {
  InGameFlowTask flow;
  InGameFlowHolder = &flow;
  // Everything is on before kind 1 runs, so the three zeros after its second update come from the
  // preparation.
  SetInGameFlowActive(&flow, 1);
  runner_.SetFlowState(1);
  runner_.UpdateFlowMachine();
  runner_.UpdateFlowMachine();  // the preparation
  EXPECT_EQ(SwitchesOf(&flow), (FlowSwitches{0, 0, 0}));
  runner_.SetFlowState(7);
  for (int frames = 0; Kind() == 7 && frames < 20; ++frames) runner_.UpdateFlowMachine();
  EXPECT_EQ(Kind(), 8);
  EXPECT_EQ(SwitchesOf(&flow), (FlowSwitches{1, 1, 1}));
  // The step is replaced before the holder is emptied, and the holder is emptied before the local
  // flow object is destroyed.
  runner_.SetFlowState(14);
  InGameFlowHolder = nullptr;
}

TEST_F(MatchIntroTest, TheIntroductionsEndSwitchesTheFlowOnWithItsHudLayerOff) {
  InGameFlowTask flow;
  InGameFlowHolder = &flow;
  SetInGameFlowActive(&flow, 0);
  BeginMatchIntro(&intro_);
  // Puts the record at the end of the pair state with both motions finished, so a single call
  // makes the change to state 4.
  intro_.introState = 3;
  intro_.pairFinished[0] = intro_.pairFinished[1] = 1;
  StepMatchIntro(&intro_);
  EXPECT_EQ(intro_.introState, 4);
  EXPECT_EQ(SwitchesOf(&flow), (FlowSwitches{1, 1, 0}));
  InGameFlowHolder = nullptr;
}

// Here the step owns the end of the record's life: it runs the introduction, ends it and destroys
// it, so the local pointer must not be used once the loop is over.
TEST_F(MatchIntroTest, TheStepRunsTheIntroductionToItsEndAndDestroysIt) {
  // The record as the scene builder makes it.
  MatchIntro* record = CreateMatchIntro();
  ASSERT_NE(record, nullptr);
  BeginMatchIntro(record);
  runner_.SetFlowState(7);
  auto* step = Step<IntroductionStep>();
  runner_.UpdateFlowMachine();
  EXPECT_EQ(step->state, IntroductionStep::kIntroRunIntro);
  // Both motions stand at their ends before the loop, so no state has to wait for one.
  for (int32_t k = 0; k < 2; ++k) EndMotion(k);
  int frames = 0;
  while (step->state == IntroductionStep::kIntroRunIntro && frames < 20) {
    runner_.UpdateFlowMachine();
    ++frames;
  }
  EXPECT_EQ(step->state, IntroductionStep::kIntroAwaitScreen);
  runner_.UpdateFlowMachine();
  EXPECT_EQ(step->state, IntroductionStep::kIntroOpenFight);
  EXPECT_EQ(CurrentMatchIntro, nullptr);
  EXPECT_EQ(rctl_->active, 1u);
  // The fight scales the fighters' steps again: their navigation walks.
  for (int32_t k = 0; k < 2; ++k) EXPECT_EQ(fighters_[k].unscaledStep, 0u);
}

// Making a record also makes it the current one, and a second call returns the same record without
// starting it anew. Destroying empties the pointer, so a repeated tear-down finds nothing to free.
TEST_F(MatchIntroTest, TheSceneBuilderMakesOneRecordAndTheTearDownFreesIt) {
  ASSERT_EQ(CurrentMatchIntro, nullptr);
  MatchIntro* record = CreateMatchIntro();
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(CurrentMatchIntro, record);
  EXPECT_EQ(record->introState, 1);
  EXPECT_EQ(record->introDone, 1u);
  EXPECT_EQ(record->introFighter, 0);
  EXPECT_EQ(record->skipCuePending, 1u);
  EXPECT_EQ(CreateMatchIntro(), record);  // one record a scene
  DestroyMatchIntro();
  EXPECT_EQ(CurrentMatchIntro, nullptr);
  DestroyMatchIntro();  // nothing held: nothing happens
  EXPECT_EQ(CurrentMatchIntro, nullptr);
}

// The entry fills the session settings, and the limit it chooses grows with the count: 0 and 6
// both give 2, 7 gives 3 and 10 gives 5. The settings are emptied before each case so that nothing
// from the case before can pass for the entry's work.
TEST_F(MatchIntroTest, ANetworkSessionIsConfiguredAndABusySessionHoldsTheStep) {
  struct Case {
    uint32_t count, limit;
  };
  FrontEndState state{};
  gFrontEndState = &state;
  root_->lastPart.onlineSessionWord = 1;
  for (const Case& c : {Case{0, 2}, Case{6, 2}, Case{7, 3}, Case{10, 5}}) {
    SCOPED_TRACE(c.count);
    gNetSessionSettings = NetSessionSettings{};
    gNetSessionSettings.netCount = c.count;
    runner_.SetFlowState(7);
    EXPECT_EQ(gNetSessionSettings.netLimit, c.limit);
    EXPECT_EQ(gNetSessionSettings.params.mode, kSessionNetMode);
    EXPECT_EQ(gNetSessionSettings.params.flag, kSessionNetFlag);
    EXPECT_EQ(gNetSessionSettings.params.slotCount, 34);
    EXPECT_EQ(gNetSessionSettings.applied, 1u);
    EXPECT_EQ(gNetSessionSettings.netFlag, 1u);
    EXPECT_EQ(gNetSessionSettings.netTimeout, kSessionNetTimeout);
  }
  OnlineMatchSession session;
  // A paused session keeps the step in its first state, and sampled input stays off. The first
  // update after the pause moves on and switches it on.
  session.paused = 1;
  gOnlineSessionObject = &session;
  root_->lastPart.sharedFrameMode = 1;
  runner_.UpdateFlowMachine();
  EXPECT_EQ(Step<IntroductionStep>()->state, IntroductionStep::kIntroCloseOverlay);
  EXPECT_EQ(session.useSampledInput, 0u);
  session.paused = 0;
  runner_.UpdateFlowMachine();
  EXPECT_EQ(Step<IntroductionStep>()->state, IntroductionStep::kIntroAwaitScreen);
  // Without an introduction the session is flagged as its start would: the
  // fighters' published words are the sampled ones from now on.
  EXPECT_EQ(session.useSampledInput, 1u);
  root_->lastPart.sharedFrameMode = 0;
  gOnlineSessionObject = nullptr;
  gFrontEndState = nullptr;
  gNetSessionSettings = NetSessionSettings{};
}

}  // namespace

namespace {

using namespace flow_steps_test;

// Starts each test with no hook pending or current and with the sequence in which a hook is due.
// Both hook words are global, so they are cleared again afterwards.
class RenderHookTest : public FlowStepsTest {
 protected:
  RenderHookTest() {
    gRenderFrameHook.pending = 0;
    gRenderFrameHook.current = 0;
    Statics()->SetS32(G::kNextSequenceCode, kRenderHookSequence);
  }
  ~RenderHookTest() override {
    gRenderFrameHook.pending = 0;
    gRenderFrameHook.current = 0;
  }
};

TEST_F(RenderHookTest, TheHookIsDueOnlyWithNoneSetInSequenceNine) {
  EXPECT_EQ(IsRenderHookDue(), 1);
  gRenderFrameHook.current = 5;
  EXPECT_EQ(IsRenderHookDue(), 0);  // a current hook
  gRenderFrameHook.current = 0;
  Statics()->SetS32(G::kNextSequenceCode, 8);
  EXPECT_EQ(IsRenderHookDue(), 0);
}

// The finishing function is called each time, whether or not a hook is due. The pending 9 makes
// the hook not due, so it survives the second call, while setting the hook directly overwrites it
// without asking.
TEST_F(RenderHookTest, FinishingSetsTheHookOnlyWhenDueWhileSetAlwaysReplacesIt) {
  int finished = 0;
  FinishWithRenderHook(&finished, [](void* o) { ++*static_cast<int*>(o); });
  EXPECT_EQ(finished, 1);
  EXPECT_EQ(gRenderFrameHook.pending.load(), StaticRenderHookAddress());
  gRenderFrameHook.pending = 9;
  FinishWithRenderHook(&finished, [](void* o) { ++*static_cast<int*>(o); });
  EXPECT_EQ(finished, 2);
  EXPECT_EQ(gRenderFrameHook.pending.load(), 9u);  // a pending hook stays
  SetRenderHook();
  EXPECT_EQ(gRenderFrameHook.pending.load(), StaticRenderHookAddress());
}

// Starting the presentation begins the record that is current at that moment, so the fixture's
// record is made current first. The session switches to sampled input in the same call, before any
// step of the introduction has run.
TEST_F(MatchIntroTest, TheIntroductionStartsWithTheFightersInputOff) {
  OnlineMatchSession session;
  gOnlineSessionObject = &session;
  root_->lastPart.sharedFrameMode = 1;
  root_->lastPart.onlineSessionWord = 1;  // a network match: no arena pass
  CurrentMatchIntro = &intro_;
  StartIntroPresentation(nullptr);
  EXPECT_EQ(intro_.introDone, 0u);  // begun
  EXPECT_EQ(GlobalI, 1u);
  EXPECT_EQ(session.useSampledInput, 1u);
  CurrentMatchIntro = nullptr;
  gOnlineSessionObject = nullptr;
}

}  // namespace
