// The end of a match, from the bout to the records: the bout outcome task
// writes the round-end code and the result slots (a knock-out, or the
// judges' cards at the final bell), the fight step reads the same words when
// the in-game flow reports its end-of-match screen finished, the runner goes
// on through the judges and the victory to the results, and the finished
// fight is booked into the player records and the record store's counters.
#include <gtest/gtest.h>
#include <spdlog/sinks/ostream_sink.h>

#include <memory>
#include <sstream>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/log_lines.h"
#include "engine/foundation/table_a.h"
#include "engine/records/item_inventory.h"
#include "engine/records/player_record_services.h"
#include "engine/records/player_record_store.h"
#include "engine/records/settled_result.h"
#include "match/actors/task_cope.h"
#include "match/actors/task_jdgp.h"
#include "match/arena/bout/bout_outcome.h"
#include "match/arena/bout/event_statistics.h"
#include "match/arena/bout/knock_down.h"
#include "match/arena/bout/match_clock.h"
#include "match/condition/task_chp.h"
#include "match/fighter/action_predicates.h"
#include "match/fighter/control_record.h"
#include "match/fighter/fighter_data.h"
#include "match/steps/fight_step.h"
#include "match/steps/hit_registration.h"
#include "match/steps/match_step_data.h"
#include "match/task_data.h"
#include "match/ynav_manager.h"
#include "screens/ingame/in_game_flow_data.h"
#include "screens/ingame/tests/flow_steps_fixture.h"
#include "screens/match_control/match_session.h"
#include "tools/fixtures/table_a_writer.h"

namespace {

using namespace flow_steps_test;

// Player record 3 is the local fighter's character (its code's hundreds).
constexpr int32_t kLocalCharacter = 305;
constexpr int32_t kLocalRecord = kLocalCharacter / 100;
// The sequence whose matches count into the record store's totals.
constexpr int32_t kCountedSequence = 12;

class FightEndTest : public FlowStepsTest {
 protected:
  FightEndTest() {
    CreatePlayerRecordStore();
    for (int32_t k = 0; k < 2; ++k) {
      GiveMotion(k, 31, 0.0f);
      GiveSecondList(fighters_[k]);
      cards_[k] = NewHeapObject<TaskJdgP>(&fighters_[k]);
      TaskAppend(fighters_[k].auxTaskList, cards_[k]);
      fighters_[k].tableIndex = k;
      fighters_[k].opponentSlot = 1 - k;
    }
    fighters_[0].characterCode = kLocalCharacter;
    fighters_[1].characterCode = 100;
    InGameFlowHolder = &flow_;
    flow_.stateCode = 0;
    ForcedFightEndWord = 0;
    // A new match: the match record cleared as the arena's scene reset
    // leaves it (no code, no winner or loser).
    SettledResult::SetHow(RoundEnd::kNone);
    SettledResult::ClearWinner();
    SettledResult::SetLoser(SettledResult::kNoSlotByte);
    Statics()->SetS32(G::kNextSequenceCode, kCountedSequence);
    // One round of one minute.
    Statics()->SetU8(G::kRoundMinutes, 1);
    Statics()->SetU8(G::kRoundCount, 1);
    SettledResult::SetRound(0);
    CurrentRoundIndex = 0;
    outcome_ = CreateBoutOutcomeTask();
    RestartMatchEventStats();
  }
  ~FightEndTest() override {
    DestroyMatchEventStats();
    DestroyBoutOutcomeTask();
    runner_.SetFlowState(14);
    InGameFlowHolder = nullptr;
    ForcedFightEndWord = 0;
    CurrentRoundIndex = 0;
    DestroyPlayerRecordStore();
  }

  static int32_t PlayerCounter(int32_t which) {
    return GetRecordCounter(GetPlayerRecord(kLocalRecord), which);
  }
  static int32_t StoreCounter(int32_t which) { return GetResultCounter(GetRecordStoreBase(), which); }
  // Word k of a side's block as the results screen reads it (its level gains).
  static int32_t SideGain(int32_t side, int32_t k) {
    return GetGameStatics()->S32(kSideGainsOffset + size_t(side) * kSideGainsStride + size_t(k) * 4);
  }

  // One game frame of the match: the bout outcome task (frame group 15),
  // then the runner. Once the bout has a round-end code, the flow's finished
  // state stands in for what the fighters' end-of-round camera events bring
  // to the flow in the game data.
  void Frame() {
    BoutOutcomeUpdate(outcome_);
    if (flowStandIn_ && SettledResult::Ended() && flow_.stateCode == 0)
      flow_.stateCode = kFlowStateFightOverA;
    runner_.UpdateFlowMachine();
    if (kinds_.empty() || kinds_.back() != Kind()) kinds_.push_back(Kind());
  }
  bool RunTo(int32_t kind, int limit) {
    for (int i = 0; i < limit && Kind() != kind; ++i) Frame();
    return Kind() == kind;
  }
  // From the fight to the results' choice: the judges (when the fight went
  // the distance), the victory (a press ends its wait), the results screen's
  // first choice.
  void RunToTheResults() {
    ASSERT_TRUE(RunTo(19, 400));
    Press(0, kInputFaceBottom);
    ASSERT_TRUE(RunTo(20, 200));
    flow_.resultWords[2] = 1;  // the results screen's choice 0
    ASSERT_TRUE(RunTo(15, 10));
  }
  // The fight's round clock (the judges and any victory before held it)
  // from ten frames before the bell to its last frame: the round goes on.
  void RunToTheBell() {
    kinds_.clear();
    runner_.SetFlowState(9);
    kinds_.push_back(Kind());
    MatchClockFrames = 60 * 60 - 10;
    ClockHoldWord = 0;
    for (int i = 0; i < 10; ++i) Frame();
    EXPECT_EQ(SettledResult::How(), RoundEnd::kNone);
  }
  // A round of two that is not the last at its bell, both fighters in a
  // state that may rest: it ends in the break.
  void RunTheFirstOfTwoRoundsToTheBreak() {
    MatchClockFrames = 60 * 60;
    fighters_[0].actionId = 2080;
    fighters_[1].actionId = 2080;
    Frame();
    EXPECT_EQ(SettledResult::How(), RoundEnd::kRoundTimeUp);
    Frame();  // both gathered into their rest actions
    lmogs_[0]->channels[0].position = 60.0f;
    ASSERT_TRUE(RunTo(10, 40));
  }

  InGameFlowTask flow_;
  bool flowStandIn_ = true;
  TaskJdgP* cards_[2] = {};
  BoutOutcomeTask* outcome_ = nullptr;
  std::vector<int32_t> kinds_;
};

TEST_F(FightEndTest, AKnockOutEndsTheFightAndTheWinIsBookedWithItsSpecialWin) {
  ASSERT_NE(outcome_, nullptr);
  ASSERT_NE(gMatchEventStats, nullptr);
  gMatchEventStats->categoryTotals[0][0] = 7;  // what fighter 0 scored in category 0
  gMatchEventStats->categoryTotals[0][1] = 2;
  runner_.SetFlowState(9);
  kinds_.push_back(Kind());
  fighters_[1].gradeWordC = 3;  // condition word 1 at the finishing level
  // The bout outcome task holds the finish for two and a half seconds.
  // The first frame finds the finish; the code follows on the 150th after it.
  for (int i = 0; i < 150; ++i) Frame();
  EXPECT_EQ(SettledResult::How(), RoundEnd::kNone);
  EXPECT_EQ(Kind(), 9);
  Frame();
  EXPECT_EQ(SettledResult::How(), RoundEnd::kEarlyFinish);
  EXPECT_EQ(int8_t(SettledResult::WinnerByte()), 0);
  EXPECT_EQ(int8_t(SettledResult::LoserByte()), 1);
  // The fight waits for the loser's last motion, then fades out.
  EXPECT_EQ(Step<FightStep>()->endState, 3);
  lmogs_[1]->channels[0].position = 31 * kMotionEndFrameStep - kLoserLeadTime;
  ASSERT_TRUE(RunTo(19, 400));
  // The victory opens the result gate: the winner's victory action's camera
  // event switches the flow to its winner screen.
  EXPECT_EQ(ResultGateWord, 1u);
  MatchCamera* camera = NewHeapObject<MatchCamera>();
  ASSERT_NE(camera, nullptr);
  uint8_t lengths[256] = {};
  lengths[163] = 2;
  const uint8_t winnerScreen[] = {163, 101};
  RunCameraOpcodes(camera, 2, winnerScreen, lengths);
  DeleteMatchCamera(camera, 1);
  EXPECT_EQ(flow_.stateCode, kFlowWinner);
  EXPECT_NE(flow_.winnerScreen, nullptr);
  RunToTheResults();
  EXPECT_EQ(ResultGateWord, 0u);  // closed again with the victory
  CloseFlowScreens(&flow_);
  EXPECT_EQ(kinds_, (std::vector<int32_t>{9, 19, 20, 15}));
  EXPECT_EQ(PlayerCounter(0), 1);  // wins
  EXPECT_EQ(PlayerCounter(1), 0);  // losses
  EXPECT_EQ(PlayerCounter(2), 1);  // special wins: an early finish
  EXPECT_EQ(StoreCounter(0), 1);
  EXPECT_EQ(StoreCounter(1), 0);
  EXPECT_EQ(StoreCounter(2), 1);
  EXPECT_EQ(Statics()->U8(G::kResultCode), 1);
  // The fighters' results are settled where the results screen reads them:
  // the winner's early-finish event, the round count, the category copies.
  EXPECT_EQ(GetActorEventCount(26, &fighters_[0]), 1);
  EXPECT_EQ(GetActorEventCount(26, &fighters_[1]), 0);
  EXPECT_EQ(GetActorEventCount(28, &fighters_[1]), 1);
  EXPECT_EQ(SideGain(0, 0), 7);
  EXPECT_EQ(SideGain(1, 0), 2);
  EXPECT_EQ(gMatchEventStats->recording, 0u);
}

TEST_F(FightEndTest, AtTheFinalBellTheJudgesCardsDecideAndTheResultIsBooked) {
  struct Case {
    int32_t credits0, credits1;  // class-1 credits on each card
    int8_t winner;
    int32_t wins, losses;
  };
  const Case cases[] = {
      {3, 1, 0, 1, 0},  // the local fighter ahead on points
      {1, 3, 1, 0, 1},  // behind
      {2, 2, 1, 0, 1},  // level: slot 1 takes it
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.credits0 << " " << c.credits1);
    DestroyPlayerRecordStore();
    CreatePlayerRecordStore();
    for (TaskJdgP* card : cards_) card->ResetJudgeRounds();
    AddJudgeClassCount(cards_[0], 1, c.credits0);
    AddJudgeClassCount(cards_[1], 1, c.credits1);
    SettledResult::SetHow(RoundEnd::kNone);
    SettledResult::ClearWinner();
    SettledResult::SetLoser(SettledResult::kNoSlotByte);
    ResetBoutOutcomeTask(outcome_);
    flow_.stateCode = 0;
    flow_.resultWords[0] = 0;
    flow_.resultWords[2] = 0;
    RunToTheBell();  // the victory of the case before held the clock too
    Frame();
    EXPECT_EQ(SettledResult::How(), RoundEnd::kDecision);
    EXPECT_EQ(int8_t(SettledResult::WinnerByte()), c.winner);
    EXPECT_EQ(int8_t(SettledResult::LoserByte()), int8_t(1 - c.winner));
    ASSERT_TRUE(RunTo(18, 100));
    flow_.resultWords[0] = 1;  // the judging screen is done
    RunToTheResults();
    EXPECT_EQ(kinds_, (std::vector<int32_t>{9, 18, 19, 20, 15}));
    EXPECT_EQ(PlayerCounter(0), c.wins);
    EXPECT_EQ(PlayerCounter(1), c.losses);
    EXPECT_EQ(PlayerCounter(2), 0);  // no special win on points
    EXPECT_EQ(StoreCounter(0), c.wins);
    EXPECT_EQ(StoreCounter(1), c.losses);
    // The decision's event for the winner.
    EXPECT_EQ(GetActorEventCount(27, &fighters_[c.winner]), 1);
    RestartMatchEventStats();
  }
}

TEST_F(FightEndTest, ARoundThatIsNotTheLastGoesToTheBreakAndBooksNothing) {
  Statics()->SetU8(G::kRoundCount, 2);
  runner_.SetFlowState(9);
  RunTheFirstOfTwoRoundsToTheBreak();
  EXPECT_EQ(PlayerCounter(0), 0);
  EXPECT_EQ(PlayerCounter(1), 0);
  EXPECT_EQ(StoreCounter(0), 0);
  EXPECT_EQ(StoreCounter(1), 0);
}

// The offline fight ends on the bout's own round-end code: the flow never
// leaves its fight state, yet a round that is not the last goes to the break
// and the last round's bell goes to the judges' decision.
TEST_F(FightEndTest, AnOfflineFightEndsOnTheBoutsCodeWithoutTheFlowsEndStates) {
  flowStandIn_ = false;
  Statics()->SetU8(G::kRoundCount, 2);
  // Round 1 of 2 at its bell, both fighters in a state that may rest.
  runner_.SetFlowState(9);
  ASSERT_NE(dynamic_cast<LocalFightStep*>(Step<FightStep>()), nullptr);
  RunTheFirstOfTwoRoundsToTheBreak();
  EXPECT_EQ(flow_.stateCode, 0u);
  EXPECT_EQ(PlayerCounter(0), 0);

  // Round 2 of 2: at the bell the judges' cards decide the match, whichever
  // side they favour.
  CurrentRoundIndex = 1;
  SettledResult::SetHow(RoundEnd::kNone);
  ResetBoutOutcomeTask(outcome_);
  RunToTheBell();
  EXPECT_EQ(Kind(), 9);
  Frame();
  EXPECT_EQ(SettledResult::How(), RoundEnd::kDecision);
  const int8_t winner = int8_t(SettledResult::WinnerByte());
  ASSERT_TRUE(winner == 0 || winner == 1);
  EXPECT_EQ(int8_t(SettledResult::LoserByte()), int8_t(1 - winner));
  ASSERT_TRUE(RunTo(18, 100));
  flow_.resultWords[0] = 1;  // the judging screen is done
  RunToTheResults();
  EXPECT_EQ(kinds_, (std::vector<int32_t>{9, 18, 19, 20, 15}));
  // Booked once, for the local fighter in slot 0.
  EXPECT_EQ(PlayerCounter(0) + PlayerCounter(1), 1);
  EXPECT_EQ(PlayerCounter(winner == 0 ? 0 : 1), 1);
  EXPECT_EQ(StoreCounter(winner == 0 ? 0 : 1), 1);
}

}  // namespace

// --- from the blows to the knock-out ------------------------------------------

namespace {

// The move table's punch, its total damage a quarter of a fresh condition.
constexpr uint16_t kPunchAction = 2300;
constexpr uint16_t kPunchDamage = 100;
constexpr uint8_t kCountLimit = 10;

// The match of the fight's end with the fighters' conditions, the move table
// and the rules' count, and the log read back.
class KnockOutTest : public FightEndTest {
 protected:
  KnockOutTest() {
    CreateTableA();
    fixtures::TableAEntrySpec punch;
    punch.id = kPunchAction;
    punch.listKind = 1;
    punch.totalDamage = kPunchDamage;
    const auto file = fixtures::WriteTableAFile({punch});
    ReloadTableA(file.data(), uint32_t(file.size()));
    for (int32_t k = 0; k < 2; ++k) {
      fighters_[k].slotIndex = k;
      fighters_[k].opponent = &fighters_[1 - k];
      chps_[k] = std::make_unique<TaskCHP>(&fighters_[k], 0u);
      fighters_[k].taskLinks[kTaskLinkCHP] = chps_[k].get();
    }
    Statics()->SetU8(G::kCountLimit, kCountLimit);
    sink_ = std::make_shared<spdlog::sinks::ostream_sink_mt>(lines_);
    EngineLog().sinks().push_back(sink_);
  }
  ~KnockOutTest() override {
    EngineLog().sinks().pop_back();
    for (int32_t k = 0; k < 2; ++k) fighters_[k].taskLinks[kTaskLinkCHP] = nullptr;
    DestroyTableA();
  }
  bool Logged(const std::string& line) const { return lines_.str().find(line) != std::string::npos; }

  std::unique_ptr<TaskCHP> chps_[2];
  std::ostringstream lines_;
  std::shared_ptr<spdlog::sinks::ostream_sink_mt> sink_;
};

// Fighter 0 lands punches on fighter 1, a frame between blows: each takes
// the punch's damage off the condition until it is spent and fighter 1 goes
// down; held on the mat (its engagement's held action, which it does not
// leave here), the bout counts over it, the count reaches the rules' limit
// and the knock-out is decided for fighter 0 in round 1. The fight then ends without
// the judges: the victory, the results, and a win booked in the local
// fighter's record (a count-out is no special win).
TEST_F(KnockOutTest, PunchesSpendTheConditionAndTheCountOverTheDownedFighterIsAKnockOut) {
  runner_.SetFlowState(9);
  kinds_.push_back(Kind());
  fighters_[0].actionId = kPunchAction;
  int32_t blows = 0;
  while (IsKnockDownAction(&fighters_[1]) == 0 && blows < 100) {
    const float before = chps_[1]->totalCurrent;
    RegisterHit(&fighters_[0], &fighters_[1], 128, nullptr);
    ++blows;
    EXPECT_LT(chps_[1]->totalCurrent, before) << blows;
    Frame();
  }
  ASSERT_EQ(int32_t(fighters_[1].actionId), int32_t(kKnockDownAction)) << blows;
  EXPECT_GT(blows, 1);
  EXPECT_TRUE(Logged(LOGLINE_KNOCKED_DOWN(1))) << lines_.str();
  EXPECT_EQ(SettledResult::How(), RoundEnd::kNone);
  // The engagement the down action begins holds the fighter on the mat.
  fighters_[1].actionId = task_data::kDwmgHeldAction;
  fighters_[1].actionSubState = kActionKnockDownHeldSubState;

  // The count, one a second, up to the limit; then the finish is held.
  int32_t frames = 0;
  while (!SettledResult::Ended() && frames < 60 * 60) {
    Frame();
    ++frames;
    if (GetBoutCountValue() < int32_t(kCountLimit)) {
      EXPECT_EQ(int8_t(SettledResult::LoserByte()), -1) << frames;
    }
  }
  EXPECT_EQ(SettledResult::How(), RoundEnd::kCounted);
  EXPECT_EQ(int8_t(SettledResult::WinnerByte()), 0);
  EXPECT_EQ(int8_t(SettledResult::LoserByte()), 1);
  EXPECT_EQ(GetBoutCountValue(), int32_t(kCountLimit));
  EXPECT_TRUE(Logged(LOGLINE_BOUT_COUNTED_OUT(1) "1" LOGLINE_BOUT_WINS_BY(0) LOGLINE_BOUT_KNOCK_OUT_WORDS))
      << lines_.str();

  // The fight waits for the downed fighter's last motion, then the victory.
  EXPECT_EQ(Step<FightStep>()->endState, 3);
  lmogs_[1]->channels[0].position = 31 * kMotionEndFrameStep - kLoserLeadTime;
  RunToTheResults();
  CloseFlowScreens(&flow_);
  EXPECT_EQ(kinds_, (std::vector<int32_t>{9, 19, 20, 15}));
  EXPECT_TRUE(Logged(LOGLINE_VICTORY(0, 1))) << lines_.str();
  EXPECT_EQ(PlayerCounter(0), 1);  // wins
  EXPECT_EQ(PlayerCounter(1), 0);  // losses
  EXPECT_EQ(PlayerCounter(2), 0);  // special wins
  EXPECT_EQ(StoreCounter(0), 1);
  EXPECT_EQ(StoreCounter(1), 0);
  EXPECT_EQ(StoreCounter(2), 0);
  // The winner's knock-out event.
  EXPECT_EQ(GetActorEventCount(25, &fighters_[0]), 1);
  EXPECT_EQ(GetActorEventCount(25, &fighters_[1]), 0);
}

}  // namespace
// The bell of a round that is not the last: the bout leaves each fighter a
// pending request, so a fighter caught in a punch takes its round-end
// action (2081) when the punch hands it back to navigation; a fighter in its
// stance is in a round-end state already. Once both are there the fight
// step sends them to their rest actions and the round goes to the break, no
// fighter waited for until the gathering gives up.
TEST_F(FightEndTest, AtTheBellAPunchingFighterTakesItsRoundEndActionAndTheRoundGoesToTheBreak) {
  for (Actor& f : fighters_) TaskAppend(f.auxTaskList, NewHeapObject<TaskCOPE>(&f));
  Statics()->SetU8(G::kRoundCount, 2);
  runner_.SetFlowState(9);
  MatchClockFrames = 60 * 60;
  fighters_[0].actionId = 2300;   // a punch
  fighters_[1].actionId = 20500;  // the stance
  Frame();
  ASSERT_EQ(SettledResult::How(), RoundEnd::kRoundTimeUp);
  for (Actor& f : fighters_) EXPECT_EQ(int32_t(f.controlRecord[kRequestWord]), 1);
  for (int i = 0; i < 3; ++i) Frame();  // the punch goes on: nobody rests yet
  EXPECT_EQ(fighters_[0].actionId, 2300);
  EXPECT_EQ(fighters_[1].actionId, 20500);

  ManageYNavTask(&fighters_[0]);  // the punch is over
  EXPECT_EQ(fighters_[0].actionId, 2081);
  EXPECT_EQ(int32_t(fighters_[0].controlRecord[kRequestWord]), 0);
  Frame();
  EXPECT_EQ(fighters_[0].actionId, int32_t(kRestActionBase));
  EXPECT_EQ(fighters_[1].actionId, int32_t(kRestActionBase) + 1);
  const auto* step = Step<FightStep>();
  EXPECT_FALSE(step->gatherMissingNamed);
  EXPECT_LT(step->gatherWaitFrames, 60);
  lmogs_[0]->channels[0].position = 60.0f;
  ASSERT_TRUE(RunTo(10, 40));
}
