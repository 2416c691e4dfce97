// The results step (kind 20): the booking and the ladder's unlock
// countdown, the screens it switches and the choice that picks the result
// code and the next kind.
#include "match/steps/results_step.h"

#include <gtest/gtest.h>

#include "engine/records/player_record_store.h"
#include "engine/records/record_layouts.h"
#include "engine/records/settled_result.h"
#include "engine/records/slot_data.h"
#include "engine/records/slot_record_host.h"
#include "engine/records/unlock_store.h"
#include "match/arena/bout/scene_start_sequence.h"
#include "match/match_sequence.h"
#include "match/steps/screen_services_port.h"
#include "screens/ingame/tests/flow_steps_fixture.h"
#include "tools/fixtures/records_writer.h"

namespace {

using namespace flow_steps_test;

class ResultsStepTest : public FlowStepsTest {
 protected:
  ResultsStepTest() {
    CreatePlayerRecordStore();
    // Every id the ladder unlocks is defined, none is linked.
    const std::vector<fixtures::UnlockIdSpec> ids(60);
    EXPECT_TRUE(LoadUnlockIdTable(ByteView(fixtures::WriteUnlockIdTable(ids))));
    EXPECT_TRUE(LoadUnlockLinkTable(ByteView(fixtures::WriteUnlockLinkTable({}))));
    Statics()->SetS32(G::kNextSequenceCode, kUnlockSequence);
    fighters_[0].tableIndex = 0;
    fighters_[0].characterCode = 10101;
    SettledResult::SetWinner(0);
    threshold_ = GetRootSlot(ResolveRecordSlot(1));
  }
  ~ResultsStepTest() override {
    InGameFlowHolder = nullptr;
    DestroyUnlockStore();
    DestroyPlayerRecordStore();
  }
  int32_t Word(size_t w) { return int32_t(LoadBE32(GetRecordStoreBase() + 4 * w)); }
  void SetWord(size_t w, int32_t v) { StoreBE32(GetRecordStoreBase() + 4 * w, uint32_t(v)); }
  void SetThreshold(int32_t t) { threshold_->SetS32(SlotDataLayout::kUnlockThreshold, t); }
  static int32_t TestIdFlag1(int32_t id) { return TestIdFlag(id, 1); }
  uint32_t Dirty() { return LoadBE32(GetRecordStoreStatics() + RecordStaticsLayout::kChangedWord); }

  SlotData* threshold_ = nullptr;
};

TEST_F(ResultsStepTest, ALadderWinCountsDownAndTheLastWinUnlocks) {
  ASSERT_NE(threshold_, nullptr);
  SetWord(1, 2);  // ladder index 2
  SetWord(2 + 2, 2);
  SetThreshold(1);
  ResultsBookkeeping();
  EXPECT_EQ(Word(0), 101);  // the category of fighter 0's character
  EXPECT_EQ(Word(2 + 2), 1);
  EXPECT_EQ(Dirty(), 1u);
  EXPECT_EQ(TestIdFlag1(22), 0);
  ResultsBookkeeping();
  EXPECT_EQ(Word(2 + 2), 0);
  EXPECT_NE(TestIdFlag1(22), 0);
  EXPECT_NE(TestIdFlag1(15), 0);
}

TEST_F(ResultsStepTest, TheCountdownKeepsToItsGuards) {
  struct Case {
    const char* name;
    int32_t sequence;
    int8_t winner;
    int32_t index;
    int32_t counter, threshold;
    int32_t counterAfter;
    bool category;
  };
  const Case cases[] = {
      {"threshold -1: off", kUnlockSequence, 0, 1, 3, -1, 3, true},
      {"below the threshold", kUnlockSequence, 0, 1, 1, 2, 1, true},
      {"fighter 1 won: only the category", kUnlockSequence, 1, 1, 3, 0, 3, true},
      {"no winner", kUnlockSequence, -1, 1, 3, 0, 3, false},
      {"another sequence", 11, 0, 1, 3, 0, 3, false},
      {"index 5 is outside the counters", kUnlockSequence, 0, 5, 3, 0, 3, true},
      {"index -1", kUnlockSequence, 0, -1, 3, 0, 3, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Statics()->SetS32(G::kNextSequenceCode, c.sequence);
    SettledResult::SetWinner(uint8_t(c.winner));
    SetWord(0, 0);
    SetWord(1, c.index);
    SetWord(2 + 1, c.counter);
    SetThreshold(c.threshold);
    CountDownUnlock();
    EXPECT_EQ(Word(2 + 1), c.counterAfter);
    EXPECT_EQ(Word(0), c.category ? 101 : 0);
  }
}

TEST_F(ResultsStepTest, AZeroCounterUnlocksAgainAtEveryWin) {
  SetWord(1, 3);
  SetWord(2 + 3, 0);
  SetThreshold(0);
  CountDownUnlock();
  EXPECT_EQ(Word(2 + 3), 0);
  EXPECT_NE(TestIdFlag1(23), 0);
  EXPECT_NE(TestIdFlag1(0), 0);
}

TEST_F(ResultsStepTest, OutsideTheLadderNothingIsBooked) {
  Statics()->SetS32(G::kNextSequenceCode, 11);
  ResultsBookkeeping();
  EXPECT_EQ(Dirty(), 0u);
}

TEST_F(ResultsStepTest, TheChoicePicksTheResultCodeAndTheNextKind) {
  InGameFlowTask flow;
  InGameFlowHolder = &flow;
  struct Case {
    uint32_t choice;
    int32_t code, extra, next;
  };
  const Case cases[] = {{1, 1, 0, 15}, {2, 2, 0, 15}, {3, 0, 0, 15}, {4, 9, 1, 13}, {5, 4, 0, 15}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.choice);
    Statics()->SetU8(G::kResultCode, 9);
    Statics()->SetU8(G::kResultExtra, 0);
    Statics()->SetU8(kStaticsRepeatFlag, 0);
    const uint32_t notices = gSlotHostNotices;
    ResultsStep step;
    step.phase = ResultsStep::kResultsAwaitChoice;
    flow.resultWords[2] = c.choice;
    UpdateResultsStep(&step);
    EXPECT_EQ(step.phase, ResultsStep::kResultsDone);
    EXPECT_EQ(step.ChosenNextId(), c.next);
    EXPECT_EQ(Statics()->U8(G::kResultCode), c.code);
    EXPECT_EQ(Statics()->U8(G::kResultExtra), c.extra);
    EXPECT_EQ(gSlotHostNotices, notices + (c.choice == 4 ? 1u : 0u));
    // Only the retry asks the match sequence to play the match again.
    EXPECT_EQ(Statics()->U8(kStaticsRepeatFlag), c.choice == 2 ? 1 : 0);
  }
  for (uint32_t choice : {0u, 6u}) {
    ResultsStep step;
    step.phase = ResultsStep::kResultsAwaitChoice;
    flow.resultWords[2] = choice;
    UpdateResultsStep(&step);
    EXPECT_EQ(step.phase, ResultsStep::kResultsAwaitChoice) << choice;
  }
}

// The retry saves the match's records first: the step ends only once the
// save it began has; a save that is not begun (nothing changed) holds
// nothing up.
TEST_F(ResultsStepTest, TheRetryWaitsForTheSaveItBegins) {
  struct SavingServices final : ScreenServicesPort {
    bool BeginRecordsSave() override {
      ++begun;
      return save;
    }
    bool RecordsSaveDone() override { return done; }
    bool save = true;
    bool done = false;
    int begun = 0;
  } services;
  SetScreenServicesPort(&services);
  InGameFlowTask flow;
  InGameFlowHolder = &flow;
  ResultsStep step;
  step.phase = ResultsStep::kResultsAwaitChoice;
  flow.resultWords[2] = 1;  // CONTINUE saves in the front end
  UpdateResultsStep(&step);
  EXPECT_EQ(step.phase, ResultsStep::kResultsDone);
  EXPECT_EQ(services.begun, 0);
  step.phase = ResultsStep::kResultsAwaitChoice;
  flow.resultWords[2] = 2;  // RETRY
  UpdateResultsStep(&step);
  EXPECT_EQ(services.begun, 1);
  EXPECT_EQ(step.Finished(), 0);
  UpdateResultsStep(&step);
  EXPECT_EQ(step.Finished(), 0);
  services.done = true;
  UpdateResultsStep(&step);
  EXPECT_EQ(step.Finished(), 1);
  EXPECT_EQ(step.ChosenNextId(), 15);
  services.save = false;
  step.phase = ResultsStep::kResultsAwaitChoice;
  UpdateResultsStep(&step);
  EXPECT_EQ(step.Finished(), 1);
  SetScreenServicesPort(nullptr);
}

TEST_F(ResultsStepTest, TheEntryBooksTheMatchAndWithoutAFlowWaitsForAChoice) {
  gFlowStepServiceCalls = FlowStepServiceCalls{};
  runner_.SetFlowState(20);
  EXPECT_EQ(gFlowStepServiceCalls.playerRecordTableRuns, 1u);
  EXPECT_EQ(gFlowStepServiceCalls.userTableRuns, 1u);
  EXPECT_EQ(Step<ResultsStep>()->phase, ResultsStep::kResultsAwaitChoice);
  runner_.UpdateFlowMachine();
  EXPECT_EQ(Kind(), 20);
}

// The rematch: the results' choice 4 leads to the scene start sequence
// (state 13), which puts the scene back to its start (the last bout's end
// code and winner gone, the fighters' start words set while it fades to
// black and back) and hands over to the fight's start (state 8).
TEST_F(ResultsStepTest, TheRematchRunsTheSceneStartThenTheFightStarts) {
  UseFade();
  InGameFlowTask flow;
  InGameFlowHolder = &flow;
  SettledResult::SetHow(RoundEnd::kDecision);
  SettledResult::SetWinner(1);
  runner_.SetFlowState(20);
  flow.resultWords[2] = 4;
  runner_.UpdateFlowMachine();
  ASSERT_EQ(Kind(), kSceneStartStateId);
  auto* start = Step<SceneStartSequence>();
  EXPECT_EQ(start->phase, SceneStartSequence::kStartChecks);  // entered at its first state
  bool startWordsSet = false;
  for (int frame = 0; frame < 40 && Kind() == kSceneStartStateId; ++frame) {
    runner_.UpdateFlowMachine();
    if (Kind() == kSceneStartStateId && fighters_[0].startWordD == 1) startWordsSet = true;
    EndFade();
  }
  EXPECT_EQ(Kind(), 8);
  EXPECT_TRUE(startWordsSet);
  EXPECT_EQ(fighters_[0].startWordD, 0u);  // cleared once the fight may start
  EXPECT_EQ(SettledResult::How(), RoundEnd::kNone);
  EXPECT_EQ(SettledResult::WinnerByte(), 0xFF);
}

}  // namespace
