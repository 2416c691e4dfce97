// The match flow's own step kinds run by the match's runner
// (MatchFlowMachine): the local fight clock, the fight end, the pass and
// tally steps, the judging screen and the victory, against stub fighters,
// scripted presses and the scene's fade task.
#include "engine/records/settled_result.h"
#include "match/camera/fixed_shot_camera.h"
#include "match/camera/match_camera_data.h"
#include "match/view/managed_object_host.h"
#include "screens/ingame/tests/flow_steps_fixture.h"

namespace {

using namespace flow_steps_test;

// The runner accepts fifteen kinds as the flow's own and reports each one back after the switch.
// For the kinds in the second list the factory gives null, 14 among them, which is why other tests
// here switch to 14 when they want the current step deleted and no flow step put in its place.
TEST_F(FlowStepsTest, TheRunnerMakesTheFlowsOwnKinds) {
  for (int32_t kind : {1, 3, 5, 7, 8, 9, 10, 11, 12, 15, 16, 17, 18, 19, 20}) {
    SCOPED_TRACE(kind);
    EXPECT_EQ(IsMatchFlowStepKind(kind), 1);
    runner_.SetFlowState(kind);
    EXPECT_EQ(Kind(), kind);
  }
  for (int32_t kind : {0, 2, 4, 6, 13, 14, 21}) {
    EXPECT_EQ(IsMatchFlowStepKind(kind), 0) << kind;
    EXPECT_EQ(CreateMatchFlowStep(kind), nullptr) << kind;
  }
}

// Each update with the hold word at 0 adds one to the fight ticks and one to the match clock, so
// three updates give 3 and 3. With the hold at 1 the step still runs but neither count moves, and
// four more updates leave both at 3.
TEST_F(FlowStepsTest, TheLocalFightClockCountsWhileTheClockIsNotHeld) {
  runner_.SetFlowState(11);
  ASSERT_EQ(Step<LocalFightClockStep>()->state, LocalFightClockStep::kClockRunning);
  for (int i = 0; i < 3; ++i) runner_.UpdateFlowMachine();
  EXPECT_EQ(FightTickWord.load(), 3);
  EXPECT_EQ(MatchClockFrames, 3u);
  ClockHoldWord = 1;
  for (int i = 0; i < 4; ++i) runner_.UpdateFlowMachine();
  EXPECT_EQ(FightTickWord.load(), 3);
  EXPECT_EQ(MatchClockFrames, 3u);
  EXPECT_EQ(Kind(), 11);  // no end code, no request: the clock goes on
  EXPECT_EQ(Step<LocalFightClockStep>()->state, LocalFightClockStep::kClockRunning);
}

// Traces the end over five updates: two count, the third turns the posted code into a local end,
// the fourth finishes the clock and enters kind 15, and the fifth goes on to kind 17. The outcome
// mark of 2 written by the fourth update is what sends the fight end to the tally and not to the
// pass step.
TEST_F(FlowStepsTest, AnEndCodeEndsTheClockAndTheFightEndFollows) {
  runner_.SetFlowState(11);
  runner_.UpdateFlowMachine();
  runner_.UpdateFlowMachine();
  SettledResult::SetHow(RoundEnd::kEarlyFinish);  // posted by the game
  // A non-zero marker, so that the 0 read further down must come from the fight end's entry.
  gRenderFrameHook.pending = 77;
  runner_.UpdateFlowMachine();
  // The code turns into 7 with the ticks taken before this frame's count.
  EXPECT_EQ(SettledResult::How(), RoundEnd::kEndedLocally);
  EXPECT_EQ(Statics()->U32(G::kFightTicks), 2u);
  EXPECT_EQ(FightTickWord.load(), 2);
  EXPECT_EQ(Step<LocalFightClockStep>()->state, LocalFightClockStep::kClockEnded);
  runner_.UpdateFlowMachine();  // the clock finishes: the local outcome, then kind 15
  EXPECT_EQ(sequenceMarkA, 2u);
  EXPECT_EQ(TestGlobalA(), 1);
  ASSERT_EQ(Kind(), 15);
  // Kind 15 did its work in its entry: the render hook cleared.
  EXPECT_EQ(Step<FightEndStep>()->phase, FightEndStep::kFightEndDone);
  EXPECT_EQ(gRenderFrameHook.pending.load(), 0u);
  EXPECT_GE(FlowActiveWord, 1);
  runner_.UpdateFlowMachine();  // the local outcome takes the tally
  EXPECT_EQ(Kind(), 17);
}

// A request needs the local fight word, a pad from 0 to 3, and START or the bottom face button.
// Each row that stays running breaks one of these conditions.
TEST_F(FlowStepsTest, EndRequestsAreAskedOnlyInALocalFight) {
  struct Case {
    uint32_t localFight;
    uint32_t pad;
    LogicalInputCode input;
    bool ends;
  };
  const Case cases[] = {
      {0, 0, kInputStart, false},     {1, 0, kInputStart, true},
      {1, 3, kInputFaceBottom, true}, {1, 4, kInputStart, false},  // entries 0..3 only
      {1, 1, kInputBack, false},      {1, 2, kInputFaceRight, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.localFight << " " << c.pad << " " << c.input);
    LocalFightWord = c.localFight;
    // A case that ended leaves its end code and tick count behind. Without this reset the next
    // case would end on the old code, whatever its pad did.
    SettledResult::SetHow(RoundEnd::kNone);
    FightTickWord = 0;
    runner_.SetFlowState(11);
    Press(c.pad, c.input);
    runner_.UpdateFlowMachine();
    Release(c.pad);
    EXPECT_EQ(Step<LocalFightClockStep>()->state,
              c.ends ? LocalFightClockStep::kClockEnded : LocalFightClockStep::kClockRunning);
    EXPECT_EQ(SettledResult::How(), c.ends ? RoundEnd::kEndedLocally : RoundEnd::kNone);
    if (c.ends) {
      // On a request the frame is counted before the ticks are stored, so one update gives 1. An
      // end code posted beforehand stops the clock without counting its frame, as the test above
      // shows with 2 ticks after three updates.
      EXPECT_EQ(Statics()->U32(G::kFightTicks), 1u);
    }
  }
}

// With no outcome mark set, kind 15 hands over to the pass step, kind 16, which needs one update
// before the tally follows. The negative start value shows that the flow word is brought to
// exactly 1 and not just incremented.
TEST_F(FlowStepsTest, TheFightEndTakesThePassStepWithoutAnOutcome) {
  FightActiveWord = 1;
  FlowActiveWord = -4;
  runner_.SetFlowState(15);
  runner_.UpdateFlowMachine();
  ASSERT_EQ(Kind(), 16);
  runner_.UpdateFlowMachine();  // passes at its first update
  EXPECT_EQ(FightActiveWord, 0u);
  EXPECT_EQ(FlowActiveWord, 1);
  EXPECT_EQ(Kind(), 17);  // the pass step's follow kind
}

// Five updates take the tally from its entry to its end: the first stores the result, the next two
// wait, the fourth moves on to the tick copy, and the fifth copies and finishes. An early tick
// copy would show in the service call count, which is checked while the step still waits.
TEST_F(FlowStepsTest, TheTallyCopiesTheOutcomeDetailAndCountsTwoUpdates) {
  sequenceMarkA = 2;  // ended locally
  // The detail is stored as one byte, so 0x1234 arrives as its low byte, 0x34.
  sequenceMarkB = 0x1234;
  // Starts non-zero so that the clearing of the spare byte can be seen.
  Statics()->SetU8(G::kResultSpare, 9);
  runner_.SetFlowState(17);
  auto* tally = Step<TallyStep>();
  ASSERT_EQ(tally->phase, TallyStep::kTallyStoreResult);
  runner_.UpdateFlowMachine();
  EXPECT_EQ(Statics()->U8(G::kResultExtra), 0x34);
  EXPECT_EQ(Statics()->U8(G::kResultSpare), 0);
  EXPECT_EQ(tally->phase, TallyStep::kTallyAwaitScreen);
  runner_.UpdateFlowMachine();
  runner_.UpdateFlowMachine();
  EXPECT_EQ(tally->phase, TallyStep::kTallyAwaitScreen);
  EXPECT_EQ(gFlowStepServiceCalls.copyFightTicks, 0u);
  runner_.UpdateFlowMachine();
  EXPECT_EQ(tally->phase, TallyStep::kTallyCopyTicks);
  runner_.UpdateFlowMachine();
  EXPECT_EQ(gFlowStepServiceCalls.copyFightTicks, 1u);
  // Finished with follow kind 0: the runner goes idle.
  EXPECT_EQ(runner_.IsFlowMachineIdle(), 1);
}

// With the mark at 1 the entry goes straight to the wait and never passes through the store phase.
// The detail 0x55 therefore stays out of the result byte, which keeps its 0.
TEST_F(FlowStepsTest, AfterANetworkEndTheTallySkipsTheDetail) {
  sequenceMarkA = 1;  // ended through the session
  sequenceMarkB = 0x55;
  runner_.SetFlowState(17);
  EXPECT_EQ(Step<TallyStep>()->phase, TallyStep::kTallyAwaitScreen);
  runner_.UpdateFlowMachine();
  EXPECT_EQ(Statics()->U8(G::kResultExtra), 0);
}

// Drives the update directly on steps of its own, without the runner, to start in the counting
// phase. The count reaches 0 at the fifth update while the phase stays, and the sixth update finds
// the 0 and moves on. The test for the end is on zero itself: a count of -1 is neither lowered
// further nor taken as finished, so a step given a negative count stays in this phase.
TEST_F(FlowStepsTest, ThePhaseTwoCountdownEndsAtZeroAndKeepsANegativeCount) {
  TallyStep step;
  step.phase = TallyStep::kTallyCountFirst;
  for (int i = 0; i < 5; ++i) UpdateTallyStep(&step);
  EXPECT_EQ(step.firstCount, 0);
  EXPECT_EQ(step.phase, TallyStep::kTallyCountFirst);
  UpdateTallyStep(&step);
  EXPECT_EQ(step.phase, TallyStep::kTallyCopyTicks);
  TallyStep negative;
  negative.phase = TallyStep::kTallyCountFirst;
  negative.firstCount = -1;
  UpdateTallyStep(&negative);
  EXPECT_EQ(negative.phase, TallyStep::kTallyCountFirst);
  EXPECT_EQ(negative.firstCount, -1);
}

// Follows the judging step from its entry to the victory. The entry stops the fight, holds the
// clock, clears both fighters' last draw flag and fades in from opaque black. The step then waits
// for the screen's answer, fades back to black and waits for that fade before kind 19 may start.
TEST_F(FlowStepsTest, TheJudgingStepFadesAroundTheScreen) {
  UseFade();
  InGameFlowTask flow;
  InGameFlowHolder = nullptr;  // no screen switch here: the flow is set below
  root_->lastPart.onlineSessionWord = 1;
  fighters_[0].statusRecord.DrawFlagD = 5;
  fighters_[1].statusRecord.DrawFlagD = 6;
  FightActiveWord = 1;
  runner_.SetFlowState(18);
  EXPECT_EQ(FightActiveWord, 0u);
  EXPECT_EQ(ClockHoldWord, 1u);
  EXPECT_EQ(fighters_[0].statusRecord.DrawFlagD, 0u);
  EXPECT_EQ(fighters_[1].statusRecord.DrawFlagD, 0u);
  EXPECT_EQ(fade_->currentColour, PackColour(0, 0, 0, kFadeOpaque));
  EXPECT_EQ(fade_->targetColour, 0u);
  auto* judging = Step<JudgingStep>();
  EXPECT_EQ(judging->phase, JudgingStep::kJudgingEntered);
  // The flow is put in place after the entry has run, so the entry finds no holder while the
  // waiting updates find the result word.
  InGameFlowHolder = &flow;
  flow.resultWords[0] = 0;
  for (int i = 0; i < 5; ++i) runner_.UpdateFlowMachine();
  EXPECT_EQ(judging->phase, JudgingStep::kJudgingAwaitScreen);  // waits for the screen
  // A non-zero first result word is the screen's answer. The update that sees it changes the phase
  // and nothing else; the fade to black starts one update later.
  flow.resultWords[0] = 1;
  runner_.UpdateFlowMachine();
  EXPECT_EQ(judging->phase, JudgingStep::kJudgingFadeOut);
  runner_.UpdateFlowMachine();
  EXPECT_EQ(judging->phase, JudgingStep::kJudgingAwaitFade);
  EXPECT_EQ(fade_->targetColour, PackColour(0, 0, 0, kFadeOpaque));
  runner_.UpdateFlowMachine();
  EXPECT_EQ(judging->phase, JudgingStep::kJudgingAwaitFade);  // the fade is still running
  EndFade();
  runner_.UpdateFlowMachine();
  EXPECT_EQ(Kind(), 19);
  // The holder points at a local object, so it is emptied before that object goes out of scope.
  // The switch to 14 then deletes the victory step the runner has just made.
  InGameFlowHolder = nullptr;
  runner_.SetFlowState(14);
}

// With no winner posted the entry falls back to fighter 0 as winner and fighter 1 as loser. It
// also undoes what judging left behind: the clock hold is released, while the fight word stays
// down. The loser's record is cleared from 3 to 0, which takes it out of the scene's record.
TEST_F(FlowStepsTest, WithoutADecidedWinnerFighterZeroCelebrates) {
  fighters_[1].statusRecord.recordPresent = 3;
  ClockHoldWord = 1;
  FightActiveWord = 1;
  runner_.SetFlowState(19);
  auto* victory = Step<VictoryStep>();
  EXPECT_EQ(victory->winner, &fighters_[0]);
  EXPECT_EQ(victory->loser, &fighters_[1]);
  // No victory entry in the action table: the default victory action.
  EXPECT_EQ(int32_t(fighters_[0].actionId), int32_t(kDefaultVictoryAction));
  EXPECT_EQ(fighters_[1].statusRecord.recordPresent, 0u);
  EXPECT_EQ(victory->countdown, 60);
  EXPECT_EQ(victory->phase, VictoryStep::kVictoryAwaitBlack);
  EXPECT_EQ(VictoryStepWord, 1u);
  EXPECT_EQ(ClockHoldWord, 0u);
  EXPECT_EQ(FightActiveWord, 0u);
}

// The posted numbers are the reverse of the default pair, so the result cannot come from the
// fallback.
TEST_F(FlowStepsTest, TheDecidedWinnerAndLoserAreTaken) {
  SettledResult::SetWinner(1);
  SettledResult::SetLoser(0);
  runner_.SetFlowState(19);
  EXPECT_EQ(Step<VictoryStep>()->winner, &fighters_[1]);
  EXPECT_EQ(Step<VictoryStep>()->loser, &fighters_[0]);
}

// The hold compares the winner's motion position with the end of its motion. The end itself counts
// as reached: 59.5 keeps the step in its hold and 60 lets it go. Leaving the hold also sets the
// clock hold again.
TEST_F(FlowStepsTest, TheVictoryHoldsUntilTheActionHasPlayed) {
  GiveMotion(0, 31, 0.0f);
  runner_.SetFlowState(19);
  auto* victory = Step<VictoryStep>();
  // The entry has just given the fighter a victory action. It is replaced by 100, outside the
  // range 20500 to 20523 that would end the hold at once, so the motion alone decides here.
  fighters_[0].actionId = 100;  // not an action that ends the hold
  runner_.UpdateFlowMachine();  // no fade task: both fades pass
  runner_.UpdateFlowMachine();
  ASSERT_EQ(victory->phase, VictoryStep::kVictoryHold);
  runner_.UpdateFlowMachine();
  EXPECT_EQ(victory->phase, VictoryStep::kVictoryHold);
  // 31 keys two frames apart: the end lies at frame 60.
  lmogs_[0]->channels[0].position = 59.5f;
  runner_.UpdateFlowMachine();
  EXPECT_EQ(victory->phase, VictoryStep::kVictoryHold);
  // Set to 0 by hand so that the 1 read below is shown to come from the end of the hold.
  ClockHoldWord = 0;
  lmogs_[0]->channels[0].position = 60.0f;
  runner_.UpdateFlowMachine();
  EXPECT_EQ(victory->phase, VictoryStep::kVictoryPadWait);
  EXPECT_EQ(ClockHoldWord, 1u);
}

// The motion stands at frame 0 of 60, so it cannot end the hold in any of these cases. Actions
// from 20500 to 20523 end it, both limits included, and 20524 does not. A press counts from any of
// the pads tried, even pad 5, which belongs to neither fighter. The clock hold is set exactly when
// the hold ends.
TEST_F(FlowStepsTest, AHoldEndsOnAnEndingActionOrAPress) {
  struct Case {
    const char* name;
    int32_t action;
    int32_t pressPad;
    int32_t done;
  };
  const Case cases[] = {{"plain", 100, -1, 0},  {"first ending action", 20500, -1, 1},
                        {"last", 20523, -1, 1}, {"past", 20524, -1, 0},
                        {"pad 5", 100, 5, 1},   {"pad 0", 100, 0, 1}};
  GiveMotion(0, 31, 0.0f);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    VictoryStep step;
    step.winner = &fighters_[0];
    fighters_[0].actionId = c.action;
    ClockHoldWord = 0;
    if (c.pressPad >= 0) Press(uint32_t(c.pressPad), kInputFaceBottom);
    EXPECT_EQ(VictoryHoldDone(&step), c.done);
    EXPECT_EQ(ClockHoldWord, uint32_t(c.done));
    // A press left standing would answer for the cases after it.
    if (c.pressPad >= 0) Release(uint32_t(c.pressPad));
  }
}

// The wait is measured in frames at the display's rate, so it lasts as long at 50 as at 60. One
// more update than the rate is needed: at 60 the count uses up sixty updates and the 61st ends the
// step.
TEST_F(FlowStepsTest, TheFinalWaitLastsOneSecondOrUntilAFighterPresses) {
  for (uint32_t rate : {60u, 50u}) {
    SCOPED_TRACE(rate);
    // The rate is set before the step is made, because the entry is where the countdown gets its
    // start value.
    gDisplayTiming.frameRate = rate;
    runner_.SetFlowState(19);
    auto* victory = Step<VictoryStep>();
    // Jumps over the fades and the hold, so that the updates counted are those of the wait alone.
    victory->phase = VictoryStep::kVictoryPadWait;
    int updates = 0;
    // The limit of 200 keeps a wait that fails to end from hanging the test run.
    while (Kind() == 19 && updates < 200) {
      runner_.UpdateFlowMachine();
      ++updates;
    }
    EXPECT_EQ(updates, int(rate) + 1);
    EXPECT_EQ(VictoryStepWord, 0u);
  }
  runner_.SetFlowState(19);
  auto* victory = Step<VictoryStep>();
  victory->phase = VictoryStep::kVictoryPadWait;
  runner_.UpdateFlowMachine();
  Press(1, kInputFaceBottom);  // fighter 1's controller
  runner_.UpdateFlowMachine();
  EXPECT_EQ(Kind(), 20);
  EXPECT_EQ(VictoryStepWord, 0u);
}

// A press on the pad of a computer fighter is ignored, while the countdown goes on: 60 becomes 59.
// Pad 1 is still pressed when pad 0 ends the wait, so the difference lies in who controls the
// fighter.
TEST_F(FlowStepsTest, AComputerFighterCannotEndTheFinalWait) {
  fighters_[1].computerControlled = 1;
  VictoryStep step;
  step.countdown = 60;
  Press(1, kInputFaceBottom);
  EXPECT_EQ(VictoryPadWait(&step), 0);
  EXPECT_EQ(step.countdown, 59);
  Press(0, kInputFaceBottom);
  EXPECT_EQ(VictoryPadWait(&step), 1);
  EXPECT_EQ(step.countdown, 58);  // counted down all the same
}

TEST_F(FlowStepsTest, TheFinalWaitEndsOnAnyButtonButNotOnADirection) {
  // pressQuery answers for the face buttons, START, BACK, the shoulders,
  // triggers and stick clicks (codes 4..15), never for the D-pad or sticks.
  for (uint32_t code = 0; code < kLogicalInputCodeCount; ++code) {
    SCOPED_TRACE(code);
    // A fresh step for every code keeps the countdown far from its end, so an answer of 1 can come
    // from the press alone.
    VictoryStep step;
    step.countdown = 60;
    Press(0, LogicalInputCode(code));
    EXPECT_EQ(VictoryPadWait(&step), code >= 4 && code <= 15 ? 1 : 0);
    Release(0);
  }
}

// The word is cleared by the step's deletion and does not depend on the step having run to its
// end. Anything that reads the word sees 0 even when the victory is replaced halfway.
TEST_F(FlowStepsTest, DeletingTheVictoryStepClearsItsWord) {
  runner_.SetFlowState(19);
  ASSERT_EQ(VictoryStepWord, 1u);
  runner_.SetFlowState(14);  // replaced early
  EXPECT_EQ(VictoryStepWord, 0u);
}

// A missing fighter or motion task counts as ended, so a wait on it cannot last for ever.
// Otherwise the end lies at the number of keys less one, times two frames: 31 keys give 60, and no
// keys give -2. That is why -3 and -2.5 lie before the end and -2 is on it.
TEST_F(FlowStepsTest, AMotionEndNeedsAFighterWithAMotionTask) {
  EXPECT_TRUE(MotionEndReached(nullptr));
  EXPECT_TRUE(MotionEndReached(&fighters_[0]));  // no 'lMoG' task
  GiveMotion(0, 0, -3.0f);                       // no keys: the end lies at -f
  EXPECT_FALSE(MotionEndReached(&fighters_[0]));
  lmogs_[0]->channels[0].position = -kMotionEndFrameStep;
  EXPECT_TRUE(MotionEndReached(&fighters_[0]));
  // An empty view gives no keys either, so the end stays at -2 and no bound motion has to be read.
  lmogs_[0]->channels[0].motionRef = PackedRecordView{};  // no bound motion: n = 0
  lmogs_[0]->channels[0].position = -2.5f;
  EXPECT_FALSE(MotionEndReached(&fighters_[0]));
  // A position that is not a number also counts as ended. Comparisons with it are false, so a test
  // written the other way round would leave the step waiting.
  lmogs_[0]->channels[0].position = std::numeric_limits<float>::quiet_NaN();
  EXPECT_TRUE(MotionEndReached(&fighters_[0]));
}

// A round handler that records its begin.
class CountingHandler : public HandlerNode {
 public:
  void OnBegin() override { ++begins; }
  int begins = 0;
};

// The entry sends one notice to the slot hosts, and the first update leaves the stage untouched.
// The second update does the whole preparation: it copies the root slot bytes, begins the listed
// handlers, clears the idle flag and the second render word, and finishes. The call counts catch
// work done too early or twice.
TEST_F(FlowStepsTest, KindOnePreparesTheStageInItsSecondUpdate) {
  const uint32_t notices = gSlotHostNotices;
  HandlerChain chain;
  CountingHandler handler;
  chain.head = &handler;
  gSceneHandlerTable = &chain;
  StageRenderFlags.words[1] = 7;
  runner_.SetFlowState(1);
  EXPECT_EQ(gSlotHostNotices, notices + 1);
  EXPECT_EQ(NetMatchObject, nullptr);  // outside a network match
  runner_.UpdateFlowMachine();
  EXPECT_EQ(gFlowStepServiceCalls.copyRootSlotBytes, 0u);
  EXPECT_EQ(handler.begins, 0);
  runner_.UpdateFlowMachine();
  EXPECT_EQ(gFlowStepServiceCalls.copyRootSlotBytes, 1u);
  EXPECT_EQ(handler.begins, 1);  // the list's entries begun
  EXPECT_EQ(chain.idleFlag, 0u);
  EXPECT_EQ(StageRenderFlags.words[1], 0u);
  EXPECT_EQ(Kind(), 2);  // finished in the same update
  // The handler and the chain are locals, and the handler is destroyed first. Both links are cut
  // before that, so the global table is not left pointing at dead objects.
  chain.head = nullptr;
  gSceneHandlerTable = nullptr;
  runner_.SetFlowState(14);
}

// In a network match the entry turns the session's sampled input off and makes the match object. A
// second entry finds the object and keeps it, so a pointer taken after the first entry stays
// valid.
TEST_F(FlowStepsTest, KindOneInANetworkMatchMakesTheNetMatchObject) {
  OnlineMatchSession session;
  session.useSampledInput = 1;
  gOnlineSessionObject = &session;
  root_->lastPart.onlineSessionWord = 1;
  root_->lastPart.sharedFrameMode = 1;
  runner_.SetFlowState(1);
  EXPECT_EQ(session.useSampledInput, 0u);
  ASSERT_NE(NetMatchObject, nullptr);
  NetMatchObjectRecord* made = NetMatchObject;
  runner_.SetFlowState(1);
  EXPECT_EQ(NetMatchObject, made);  // made once
  // The object outlives the step that made it, so the test releases it by itself. The session is a
  // local, and its global pointer must be emptied too.
  ReleaseNetMatchObject();
  gOnlineSessionObject = nullptr;
}

// The entry leaves the black in place and the first update clears it. Later updates must not clear
// again, or they would wipe out a fade that something else has started in the meantime.
TEST_F(FlowStepsTest, KindFiveClearsTheFadeOnce) {
  UseFade();
  fade_->currentColour = PackColour(0, 0, 0, kFadeOpaque);
  runner_.SetFlowState(5);
  EXPECT_EQ(fade_->currentColour, PackColour(0, 0, 0, kFadeOpaque));  // the work is the update's
  auto* step = Step<SceneFadeClearStep>();
  EXPECT_EQ(step->spareWord, 0);
  Step5Update(step);
  EXPECT_EQ(fade_->currentColour, 0u);
  // A marker colour that a second clearing would turn back into 0.
  fade_->currentColour = PackColour(1, 1, 1, 1);
  Step5Update(step);
  EXPECT_EQ(fade_->currentColour, PackColour(1, 1, 1, 1));
  runner_.UpdateFlowMachine();  // finished: kind 6 follows
  EXPECT_EQ(Kind(), 6);
}

// The match session's staged intro: its fixed shot on screen holds the
// step until the shot is done, and the session's intro ends as it goes.
TEST_F(FlowStepsTest, KindFiveWaitsWhileTheIntrosFixedShotHolds) {
  UseFade();
  ManagedObjectHost* host = NewHeapObject<ManagedObjectHost>();
  ASSERT_EQ(gCameraManager, host);
  FixedShotCamera shot;
  const int32_t record[3] = {kFixedShotCameraId, 0, 50};
  const float zeros[5] = {};
  StartFixedCameraShot(nullptr, record, zeros, 0, 1);
  runner_.SetFlowState(5);
  // Uses up the one fade clearing first, so that the runner's updates below depend on the fixed
  // shot alone.
  Step5Update(Step<SceneFadeClearStep>());
  EXPECT_EQ(IsFixedShotHolding(), 0);  // not on screen: no hold
  // Starting the shot is not enough: the hold begins when the camera host has the shot as its
  // current source.
  host->currentSource = &shot;
  EXPECT_EQ(IsFixedShotHolding(), 1);
  runner_.UpdateFlowMachine();
  EXPECT_EQ(Kind(), 5);
  // The shot is stepped by hand for its full number of frames. It is still the current source
  // afterwards, so the hold ends because the shot is done and not because it left the screen.
  for (int32_t frame = 0; frame < kFixedShotFrames; ++frame) StepFixedShot(&shot);
  EXPECT_EQ(IsFixedShotHolding(), 0);
  runner_.UpdateFlowMachine();
  EXPECT_EQ(Kind(), 6);
  // The source is a local object, so the host lets go of it before being deleted.
  host->currentSource = nullptr;
  DeleteHeapObject(host, 1);
}

// Kind 3 is followed by kind 5; kind 4 is not one of the flow's own steps.
TEST_F(FlowStepsTest, KindThreeIsDoneAtItsFirstUpdate) {
  runner_.SetFlowState(3);
  runner_.UpdateFlowMachine();
  EXPECT_EQ(Kind(), 5);
}

// A closed gate holds the step in kind 8 with nothing started, though the entry has already
// brought the flow word from 30 to 1. Once the gate opens, a single update raises the fight word,
// clears the break factor, gives each fighter its tagged task and marker, and finishes.
TEST_F(FlowStepsTest, AFightStartsWhenTheRoundGateLetsIt) {
  // The tagged task is looked up in this second list, so each fighter needs one before the start.
  for (Actor& f : fighters_) GiveSecondList(f);
  fighters_[0].breakFactor = 0.5f;
  RoundGateObject gate;
  gate.openWord = 0;
  RoundGate = &gate;
  FlowActiveWord = 30;
  runner_.SetFlowState(8);
  EXPECT_EQ(FlowActiveWord, 1);
  EXPECT_EQ(FightActiveWord, 0u);
  runner_.UpdateFlowMachine();
  EXPECT_EQ(Kind(), 8);
  EXPECT_EQ(FindTaskByTag(fighters_[0].auxTaskList, kTagDmyP), nullptr);
  gate.openWord = 1;
  runner_.UpdateFlowMachine();  // starts and finishes: kind 9 follows
  EXPECT_EQ(FightActiveWord, 1u);
  EXPECT_EQ(fighters_[0].breakFactor, 0.0f);
  for (Actor& f : fighters_) {
    EXPECT_NE(FindTaskByTag(f.auxTaskList, kTagDmyP), nullptr);
    EXPECT_EQ(f.markerActive, 1u);
  }
  EXPECT_EQ(Kind(), 9);
  RoundGate = nullptr;
}

// With no gate to wait for, the entry itself starts the fight and the first update merely finishes
// the step. The empty actor slot is skipped, so fighter 1 keeps its break factor of 0.25 and gets
// no marker. The local fight word selects kind 11 as the follower, where the test above got 9.
TEST_F(FlowStepsTest, WithoutAGateTheFightStartsAtTheEntryAndAnEmptySlotGetsNothing) {
  GiveSecondList(fighters_[0]);
  SetActorTableEntry(1, nullptr);
  fighters_[1].breakFactor = 0.25f;
  LocalFightWord = 1;
  runner_.SetFlowState(8);
  EXPECT_EQ(Step<FightStartStep>()->phase, FightStartStep::kFightStarted);
  EXPECT_NE(FindTaskByTag(fighters_[0].auxTaskList, kTagDmyP), nullptr);
  EXPECT_EQ(fighters_[1].breakFactor, 0.25f);
  EXPECT_EQ(fighters_[1].markerActive, 0u);
  runner_.UpdateFlowMachine();
  EXPECT_EQ(Kind(), 11);  // a local fight
}

// Adds a match camera, whose script player the opening runs on. Each status word gets a value of
// its own, 1 to 4 in the current record and 5 to 8 in the saved one, so a word that must stay can
// be told from one that was copied or cleared.
class OpeningStepTest : public FlowStepsTest {
 protected:
  OpeningStepTest() {
    camera_ = NewHeapObject<MatchCamera>();
    for (Actor& f : fighters_) {
      f.statusRecord = StatusFlags(1, 2, 3, 4);
      f.savedStatusRecord = StatusFlags(5, 6, 7, 8);
    }
  }
  ~OpeningStepTest() override {
    // The step is deleted while the camera still exists, as its deletion runs code of its own.
    runner_.SetFlowState(14);
    DeleteHeapObject(camera_, 1);
  }
  MatchCamera* camera_ = nullptr;
};

TEST_F(OpeningStepTest, TheEntryClearsBothFightersRecords) {
  runner_.SetFlowState(12);
  for (Actor& f : fighters_) {
    EXPECT_EQ(f.statusRecord.recordPresent, 0u);
    EXPECT_EQ(f.statusRecord.bodyPresent, 0u);
    EXPECT_EQ(f.statusRecord.DrawFlagC, 3u);  // not one of the three
    EXPECT_EQ(f.statusRecord.DrawFlagD, 0u);
    EXPECT_EQ(f.savedStatusRecord.recordPresent, 0u);
    EXPECT_EQ(f.savedStatusRecord.DrawFlagC, 7u);
    EXPECT_EQ(f.savedStatusRecord.DrawFlagD, 0u);
  }
  EXPECT_EQ(Step<MatchOpeningStep>()->phase, MatchOpeningStep::kOpeningStart);
  EXPECT_EQ(Step<MatchOpeningStep>()->soundHandle, kNoSound);
}

// Runs the opening through its four phases for both values of the variant word. The word picks the
// script at the start and the row of the finish table at the end. The hold word of the camera
// stands for the script player: 0 means a script is running, 1 means it idles, and the wait ends
// on 1.
TEST_F(OpeningStepTest, TheOpeningScriptRunsUntilItEndsThenFighterZeroStarts) {
  for (int32_t variantWord : {0, 1}) {
    SCOPED_TRACE(variantWord);
    Statics()->SetS32(G::kOpeningVariant, variantWord);
    runner_.SetFlowState(12);
    auto* step = Step<MatchOpeningStep>();
    runner_.UpdateFlowMachine();
    EXPECT_EQ(camera_->eventRecord.actionId, variantWord == 1 ? kOpeningScriptVariant : kOpeningScript);
    EXPECT_EQ(camera_->eventRecord.thirdKey, kOpeningScriptKey);
    EXPECT_EQ(step->phase, MatchOpeningStep::kOpeningWait);
    camera_->holdTrack = 0;
    runner_.UpdateFlowMachine();
    EXPECT_EQ(step->phase, MatchOpeningStep::kOpeningWait);  // the script runs
    EXPECT_EQ(OpeningPastStart(step), 0);
    camera_->holdTrack = 1;  // the script player idles: the script ended
    runner_.UpdateFlowMachine();
    EXPECT_EQ(step->phase, MatchOpeningStep::kOpeningFinish);
    EXPECT_EQ(OpeningPastStart(step), 1);
    // No record store: fighter 0 is reset with 1 and plays a random variant.
    SeedRandom(7);
    const int32_t expectedVariant = int32_t(NextRandom() % kOpeningVariantCount);
    SeedRandom(7);
    runner_.UpdateFlowMachine();
    EXPECT_EQ(step->phase, MatchOpeningStep::kOpeningDone);
    const int32_t script = kOpeningFinishScripts[variantWord][1];
    EXPECT_EQ(int32_t(fighters_[0].actionId), script);
    EXPECT_EQ(camera_->eventRecord.actionId, script);
    EXPECT_EQ(camera_->eventRecord.secondKey, expectedVariant);
    EXPECT_EQ(fighters_[0].position.y, OpeningParamFloat);
    EXPECT_EQ(fighters_[0].facingAngle, kOpeningFacingYaw);
    runner_.UpdateFlowMachine();
    EXPECT_EQ(Kind(), 12);  // done, the step stays for its outside callers
    EXPECT_EQ(step->phase, MatchOpeningStep::kOpeningDone);
  }
}

// The script is kept running, so a skip is the one thing that can end the wait. The active user
// word names pad 2, hence START on pad 1 does nothing.
TEST_F(OpeningStepTest, TheSkipIsAskedOnlyWithARegistryAndNoOverlay) {
  runner_.SetFlowState(12);
  auto* step = Step<MatchOpeningStep>();
  runner_.UpdateFlowMachine();
  camera_->holdTrack = 0;
  GetGameRoot()->head.words[RootHeadWord::kActiveUser] = 2;
  Press(1, kInputStart);  // not the primary controller
  runner_.UpdateFlowMachine();
  EXPECT_EQ(step->phase, MatchOpeningStep::kOpeningWait);
  Press(2, kInputStart);
  // Pad 2 stays pressed from here on. The first update without the registry ignores it and the
  // next one with the registry takes it, so the registry makes the difference.
  gIndexedRegistry = nullptr;
  runner_.UpdateFlowMachine();
  EXPECT_EQ(step->phase, MatchOpeningStep::kOpeningWait);
  gIndexedRegistry = registry_.get();
  runner_.UpdateFlowMachine();
  EXPECT_EQ(step->phase, MatchOpeningStep::kOpeningFinish);
}

// The front end's stage runs its opening until the front end leaves: the
// link flag a leaving menu sets (the online menu's match start) ends the
// step in whichever phase it is and the runner goes idle; a flag left set by
// the front end the last opening left is cleared as the next one begins.
TEST_F(OpeningStepTest, TheFrontEndsLeaveEndsTheOpeningAndTheRunnerIdles) {
  ASSERT_NE(CreateFrontEndLinkHolder(), nullptr);
  FrontEndLink* link = gFrontEndLinkHolder->link;
  for (int32_t leaveAtPhase : {MatchOpeningStep::kOpeningWait, MatchOpeningStep::kOpeningDone}) {
    SCOPED_TRACE(leaveAtPhase);
    // Had the entry not cleared this old flag, the new opening would end at its first update.
    link->linkFlag = 1;  // the last front end's leave
    runner_.SetFlowState(12);
    EXPECT_EQ(link->linkFlag, 0);
    auto* step = Step<MatchOpeningStep>();
    camera_->holdTrack = 0;
    runner_.UpdateFlowMachine();
    // Takes the step straight to its done phase, so the leave is tried there as well as during the
    // wait.
    if (leaveAtPhase == MatchOpeningStep::kOpeningDone) StageLookupsAndFlow(step);
    for (int32_t k = 0; k < 3; ++k) runner_.UpdateFlowMachine();
    EXPECT_EQ(Kind(), 12);  // the script runs, or the opening is done: it stays
    EXPECT_EQ(step->phase, leaveAtPhase);
    link->linkFlag = 1;
    runner_.UpdateFlowMachine();
    EXPECT_EQ(runner_.IsFlowMachineIdle(), 1);
    EXPECT_EQ(link->linkFlag, 1);  // still there for the next front end
  }
  DestroyFrontEndLinkHolder();
}

// The call finishes the opening without waiting for the script, and later updates leave it
// finished. Deleting the step sets the restored word and puts the scene rate back to the fight
// rate, 0.75 here, whichever phase the step was in.
TEST_F(OpeningStepTest, StageLookupsAndFlowFinishesAtOnceAndTheDeletionRestoresTheRate) {
  runner_.SetFlowState(12);
  auto* step = Step<MatchOpeningStep>();
  StageLookupsAndFlow(step);
  EXPECT_EQ(step->phase, MatchOpeningStep::kOpeningDone);
  runner_.UpdateFlowMachine();
  EXPECT_EQ(step->phase, MatchOpeningStep::kOpeningDone);
  // A phase below the first counts as not past the start.
  step->phase = -1;
  EXPECT_EQ(OpeningPastStart(step), 0);
  FightRateFactor = 0.75f;
  SceneRateFactor = 1.0f;
  BreakRestoredWord = 0;
  runner_.SetFlowState(14);
  EXPECT_EQ(BreakRestoredWord, 1u);
  EXPECT_EQ(SceneRateFactor, 0.75f);
  // Both rates are globals, so they are put back to 1 for the tests that follow.
  FightRateFactor = 1.0f;
  SceneRateFactor = 1.0f;
}

}  // namespace
