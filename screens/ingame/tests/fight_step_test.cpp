// The fight step (kind 9): the fight clock and the round handlers while it
// runs, the fight end machine by fight end code, the judging hold, the exit
// request, the hook bodies, and a whole match chain through the runner.
#include "match/steps/fight_step.h"

#include <gtest/gtest.h>
#include <spdlog/sinks/ostream_sink.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/records/settled_result.h"
#include "match/actors/task_jdgp.h"
#include "match/arena/bout/match_clock.h"
#include "match/steps/break_step.h"
#include "match/steps/round_handler_entry.h"
#include "online/front_end_state.h"
#include "online/frontend/tests/match_link_stub.h"
#include "online/net_params.h"
#include "screens/ingame/tests/flow_steps_fixture.h"
#include "screens/match_control/match_session.h"

namespace {

using namespace flow_steps_test;

class CountingNode : public HandlerNode {
 public:
  void OnStepA() override { ++steps; }
  void OnStepB() override { ++ends; }
  int steps = 0;
  int ends = 0;
};

// A network session and front-end state, installed for the scope.
struct InstalledSession {
  InstalledSession() {
    gOnlineSessionObject = &session;
    gFrontEndState = &state;
  }
  ~InstalledSession() {
    gOnlineSessionObject = nullptr;
    gFrontEndState = nullptr;
  }
  OnlineMatchSession session;
  FrontEndState state{};
};

class FightStepTest : public FlowStepsTest {
 protected:
  FightStepTest() {
    for (int32_t k = 0; k < 2; ++k) GiveMotion(k, 31, 0.0f);  // ends at frame 60
    InGameFlowHolder = &flow_;
    flow_.stateCode = 0;
    gFlowStepServiceCalls = FlowStepServiceCalls{};
    ForcedFightEndWord = 0;
    MatchWordF = 0;
  }
  ~FightStepTest() override {
    runner_.SetFlowState(14);
    InGameFlowHolder = nullptr;
    ForcedFightEndWord = 0;
    BreakActiveWord = 0;
  }
  // The flow reports the fight over with the code.
  void EndFightWith(int32_t code) {
    SettledResult::SetHow(RoundEndOf(int32_t(code)));
    flow_.stateCode = kFlowStateFightOverA;
  }
  FightStep* Fight() { return Step<FightStep>(); }
  int UpdatesWhileKind(int32_t kind, int limit = 100) {
    int n = 0;
    while (Kind() == kind && n < limit) {
      runner_.UpdateFlowMachine();
      ++n;
    }
    return n;
  }

  InGameFlowTask flow_;
};

TEST_F(FightStepTest, TheFightCountsItsTimeAndPumpsTheRoundHandlers) {
  HandlerChain chain;
  CountingNode node;
  chain.head = &node;
  CallHandlerTable(&chain);  // the round's cycle runs
  gSceneHandlerTable = &chain;
  runner_.SetFlowState(9);
  for (int i = 0; i < 3; ++i) runner_.UpdateFlowMachine();
  EXPECT_EQ(FightTickWord.load(), 3);
  EXPECT_EQ(MatchClockFrames, 3u);
  EXPECT_EQ(node.steps, 3);
  ClockHoldWord = 1;
  runner_.UpdateFlowMachine();
  EXPECT_EQ(FightTickWord.load(), 3);  // held outside network play
  root_->lastPart.sharedFrameMode = 1;
  runner_.UpdateFlowMachine();
  EXPECT_EQ(FightTickWord.load(), 4);  // network play counts on
  EXPECT_EQ(Kind(), 9);
  gSceneHandlerTable = nullptr;
  chain.head = nullptr;
}

TEST_F(FightStepTest, ARoundEndGathersTheFightersIntoTheirRestActionsBeforeTheBreak) {
  runner_.SetFlowState(9);
  fighters_[0].actionId = 2080;
  EndFightWith(5);
  runner_.UpdateFlowMachine();
  EXPECT_EQ(Fight()->endState, 1);
  runner_.UpdateFlowMachine();  // only one fighter in a listed state
  EXPECT_EQ(Fight()->endState, 1);
  EXPECT_EQ(int32_t(fighters_[0].actionId), 2080);
  fighters_[1].actionId = 2081;
  runner_.UpdateFlowMachine();
  EXPECT_EQ(Fight()->endState, 2);
  EXPECT_EQ(int32_t(fighters_[0].actionId), int32_t(kRestActionBase));
  EXPECT_EQ(int32_t(fighters_[1].actionId), int32_t(kRestActionBase) + 1);
  runner_.UpdateFlowMachine();
  EXPECT_EQ(Fight()->endState, 2);  // the rest action plays
  lmogs_[0]->channels[0].position = 31 * kMotionEndFrameStep - kRestLeadTime;
  runner_.UpdateFlowMachine();
  EXPECT_EQ(Fight()->endState, 4);
  runner_.UpdateFlowMachine();  // the fade out
  runner_.UpdateFlowMachine();  // no fade task: done
  EXPECT_EQ(Fight()->endState, 6);
  runner_.UpdateFlowMachine();
  EXPECT_EQ(Kind(), 10);
  EXPECT_EQ(gFlowStepServiceCalls.fightStatistics, 0u);  // not the final fight
}

// Fighters whose data hold no round-end action never reach a round-end
// state: the round's end waits for them a bounded time, names each once,
// and then sends them to rest, so the break comes.
TEST_F(FightStepTest, ARoundEndWaitsABoundedTimeForFightersThatReachNoRoundEndState) {
  std::ostringstream lines;
  auto sink = std::make_shared<spdlog::sinks::ostream_sink_mt>(lines);
  EngineLog().sinks().push_back(sink);
  runner_.SetFlowState(9);
  fighters_[0].actionId = 2080;  // one fighter in a listed state, the other in none
  fighters_[1].actionId = 0;
  EndFightWith(5);
  runner_.UpdateFlowMachine();
  ASSERT_EQ(Fight()->endState, 1);
  const int32_t limit = 60 * kRoundEndGatherSeconds;
  for (int32_t frame = 1; frame < limit; ++frame) {
    runner_.UpdateFlowMachine();
    ASSERT_EQ(Fight()->endState, 1) << frame;
  }
  EXPECT_EQ(lines.str().find("reached no round-end state"), std::string::npos);
  EXPECT_EQ(int32_t(fighters_[1].actionId), 0);
  runner_.UpdateFlowMachine();
  EXPECT_EQ(Fight()->endState, 2);
  EXPECT_EQ(int32_t(fighters_[0].actionId), int32_t(kRestActionBase));
  EXPECT_EQ(int32_t(fighters_[1].actionId), int32_t(kRestActionBase) + 1);
  lmogs_[0]->channels[0].position = 31 * kMotionEndFrameStep - kRestLeadTime;
  for (int i = 0; i < 4; ++i) runner_.UpdateFlowMachine();
  EXPECT_EQ(Kind(), 10);  // the break
  EngineLog().sinks().pop_back();
  const std::string log = lines.str();
  const std::string named = "fight: fighter 1 reached no round-end state (action 0)";
  EXPECT_NE(log.find(named), std::string::npos) << log;
  EXPECT_EQ(log.find(named), log.rfind(named)) << log;
  EXPECT_EQ(log.find("fight: fighter 0 reached"), std::string::npos) << log;
}

TEST_F(FightStepTest, ADecidedFightWaitsForTheLosersMotionThenTheVictory) {
  SettledResult::SetLoser(1);
  runner_.SetFlowState(9);
  EndFightWith(1);
  runner_.UpdateFlowMachine();
  EXPECT_EQ(Fight()->endState, 3);
  runner_.UpdateFlowMachine();
  EXPECT_EQ(Fight()->endState, 3);
  lmogs_[1]->channels[0].position = 31 * kMotionEndFrameStep - kLoserLeadTime;
  runner_.UpdateFlowMachine();
  EXPECT_EQ(Fight()->endState, 4);
  EXPECT_EQ(UpdatesWhileKind(9), 3);
  EXPECT_EQ(Kind(), 19);
  EXPECT_EQ(gFlowStepServiceCalls.fightStatistics, 1u);
}

TEST_F(FightStepTest, TheEndCodesChooseTheEndingAndTheNextKind) {
  struct Case {
    int32_t code;
    int8_t loser;
    int32_t endState;
    int32_t next;
  };
  const Case cases[] = {{2, -1, 4, 19}, {4, 1, 4, 18}, {3, 1, 6, 15}, {6, 1, 6, 15}, {7, 1, 6, 15}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    SettledResult::SetLoser(uint8_t(c.loser));
    SettledResult::SetHow(RoundEnd::kNone);
    flow_.stateCode = 0;
    runner_.SetFlowState(9);
    EndFightWith(c.code);
    runner_.UpdateFlowMachine();
    EXPECT_EQ(Fight()->endState, c.endState);
    UpdatesWhileKind(9);
    EXPECT_EQ(Kind(), c.next);
  }
}

TEST_F(FightStepTest, TheJudgesFollowAfterAHoldOfSixteenUpdates) {
  runner_.SetFlowState(9);
  EndFightWith(4);
  runner_.UpdateFlowMachine();  // 4
  runner_.UpdateFlowMachine();  // 5
  runner_.UpdateFlowMachine();  // 6
  ASSERT_EQ(Fight()->endState, 6);
  EXPECT_EQ(UpdatesWhileKind(9), 16);
  EXPECT_EQ(Kind(), 18);
  EXPECT_EQ(gFlowStepServiceCalls.fightStatistics, 1u);  // asked in the first only
}

// A fight whose exit query answers a scripted code.
class ExitingFight : public LocalFightStep {
 public:
  int32_t QueryFightExit() override { return answer; }
  int32_t answer = 0;
};

TEST_F(FightStepTest, AnExitRequestOfFourKeepsTheFightAnyOtherLeavesIt) {
  ExitingFight fight;
  fight.answer = 4;
  UpdateFightStep(&fight);
  EXPECT_EQ(fight.exitCode, 4);
  EXPECT_EQ(fight.stepFinished, 0u);
  fight.answer = 2;
  FightTickWord = 77;
  UpdateFightStep(&fight);
  EXPECT_EQ(fight.exitCode, 2);
  EXPECT_EQ(fight.stepFinished, 1u);
  EXPECT_EQ(SettledResult::How(), RoundEnd::kEndedLocally);
  EXPECT_EQ(Statics()->U32(G::kFightTicks), 78u);
  EXPECT_EQ(sequenceMarkA, 2u);
  EXPECT_EQ(fight.ChosenNextId(), 15);
}

// The pause menu's exits take the in-game flow to 8 or 9: the fight is left
// at once, as by an exit request, and the match goes on to its end; the
// fight and the open pause menu keep it.
TEST_F(FightStepTest, ThePauseMenusExitsLeaveTheFight) {
  struct Case {
    int32_t flowState;
    uint32_t left;
  };
  const Case cases[] = {{0, 0}, {6, 0}, {kFlowStateFightOverA, 1}, {kFlowStateFightOverB, 1}};
  for (const Case& c : cases) {
    LocalFightStep fight;
    SettledResult::SetHow(RoundEnd::kNone);
    sequenceMarkA = 0;
    flow_.stateCode = c.flowState;
    UpdateFightStep(&fight);
    EXPECT_EQ(fight.stepFinished, c.left) << c.flowState;
    if (c.left == 0) {
      EXPECT_EQ(fight.exitCode, 0) << c.flowState;
      continue;
    }
    EXPECT_EQ(fight.exitCode, c.flowState);
    EXPECT_EQ(SettledResult::How(), RoundEnd::kEndedLocally) << c.flowState;
    EXPECT_EQ(sequenceMarkA, 2u) << c.flowState;
    EXPECT_EQ(fight.ChosenNextId(), 15) << c.flowState;
  }
  InGameFlowHolder = nullptr;
  LocalFightStep fight;
  EXPECT_EQ(PauseMenuExit(&fight), 0);
}

TEST_F(FightStepTest, TheFightOverTestAsksTheFlowUnlessForcedOrInModeSix) {
  LocalFightStep fight;
  SettledResult::SetHow(RoundEnd::kRoundTimeUp);
  EXPECT_EQ(CheckFightOverByFlow(&fight), 0);  // flow state 0
  flow_.stateCode = kFlowStateFightOverA;
  EXPECT_EQ(CheckFightOverByFlow(&fight), 1);
  flow_.stateCode = kFlowStateFightOverB;
  EXPECT_EQ(CheckFightOverByFlow(&fight), 0);  // 9A asks the session: none
  GameModeWord = kNoCueGameMode;
  EXPECT_EQ(CheckFightOverByFlow(&fight), 0);
  ForcedFightEndWord = 1;
  EXPECT_EQ(CheckFightOverByFlow(&fight), 1);
  InGameFlowHolder = nullptr;
  ForcedFightEndWord = 0;
  GameModeWord = 1;
  EXPECT_EQ(CheckFightOverByFlow(&fight), 0);
}

TEST_F(FightStepTest, TheOfflineFightOverTestAlsoEndsOnTheFightEndCode) {
  LocalFightStep fight;
  struct Case {
    int32_t code;
    uint32_t flowState;
    uint32_t mode;
    int32_t over;
  };
  const Case cases[] = {
      {0, 0, 1, 0},                     // the fight runs
      {5, 0, 1, 1},                     // another round
      {4, 0, 1, 1},                     // to the judges
      {2, 0, 1, 1},                     // decided early
      {0, kFlowStateFightOverA, 1, 0},  // the flow's state 8 asks the code
      {4, kFlowStateFightOverB, 1, 0},  // state 9 asks the session: none
      {4, 0, kNoCueGameMode, 0},        // no cues: only a forced end
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    SettledResult::SetHow(RoundEndOf(int32_t(c.code)));
    flow_.stateCode = c.flowState;
    GameModeWord = c.mode;
    EXPECT_EQ(fight.IsFightOver(), c.over);
  }
  GameModeWord = 1;
  InGameFlowHolder = nullptr;
  SettledResult::SetHow(RoundEnd::kCounted);
  EXPECT_EQ(fight.IsFightOver(), 1);  // no flow at all
  // The network variant without a session ends alike.
  NetworkFightStep network;
  EXPECT_EQ(network.IsFightOver(), 1);
}

// A network fight's round ends at once; the match's end sets the session's
// matchEnded and waits until its run machine has ended the match.
TEST_F(FightStepTest, TheNetworkFightEndsARoundAtOnceAndTheMatchThroughTheSession) {
  NetworkFightStep network;
  InstalledSession installed;
  OnlineMatchSession& session = installed.session;
  session.state = 10;  // a run state without a handler: the match goes on
  SettledResult::SetHow(RoundEnd::kNone);
  EXPECT_EQ(network.IsFightOver(), 0);
  EXPECT_EQ(session.matchEnded, 0u);
  SettledResult::SetHow(RoundEnd::kRoundTimeUp);
  EXPECT_EQ(network.IsFightOver(), 1);  // another round
  EXPECT_EQ(session.matchEnded, 0u);
  SettledResult::SetHow(RoundEnd::kDecision);
  EXPECT_EQ(network.IsFightOver(), 0);  // to the judges, once the peer agrees
  EXPECT_EQ(session.matchEnded, 1u);
  EXPECT_EQ(network.IsFightOver(), 0);
  session.state = kMatchFinished;
  EXPECT_EQ(network.IsFightOver(), 1);
  EXPECT_EQ(sequenceMarkA, 1u);
}

TEST_F(FightStepTest, TheFightEndNoticeRaisesTheFlowWordAndTakesTheTicks) {
  LocalFightStep fight;
  EXPECT_EQ(FightEndReached(&fight), 0);
  SettledResult::SetHow(RoundEnd::kDecision);
  FlowActiveWord = 0;
  FightTickWord = 12;
  EXPECT_EQ(FightEndReached(&fight), 1);
  EXPECT_EQ(FlowActiveWord, 1);
  EXPECT_EQ(Statics()->U32(G::kFightTicks), 12u);
  root_->lastPart.onlineSessionWord = 1;
  EXPECT_EQ(FightEndReached(&fight), 1);
  EXPECT_EQ(FlowActiveWord, 60 * kNetworkFightEndSeconds);
}

TEST_F(FightStepTest, TheSmallRoutines) {
  LocalFightStep fight;
  EXPECT_EQ(AbortFightStep(&fight), 0);
  EXPECT_EQ(fight.ChosenNextId(), kAbortFightKind);
  EXPECT_EQ(fight.Finished(), 1);
  SettledResult::SetHow(RoundEnd::kRoundTimeUp);
  EXPECT_EQ(FightEndIsFinal(&fight), 0);
  SettledResult::SetHow(RoundEnd::kCounted);
  EXPECT_EQ(FightEndIsFinal(&fight), 1);
  Statics()->SetU32(G::kSequenceRequest, kSequenceRequestKeep);
  SetFightSequenceRequest();
  EXPECT_EQ(Statics()->U32(G::kSequenceRequest), kSequenceRequestKeep);
  EXPECT_EQ(Statics()->U8(G::kSkipActorRebuild), 0);
  Statics()->SetU32(G::kSequenceRequest, 0);
  RequestFightSequence(&fight);
  EXPECT_EQ(Statics()->U32(G::kSequenceRequest), kSequenceRequestFight);
  EXPECT_EQ(Statics()->U8(G::kSkipActorRebuild), 1);
}

TEST_F(FightStepTest, AFighterInItsGuardStateIsNotSentToRest) {
  LocalFightStep fight;
  fighters_[0].actionId = 2150;  // guard: held where it is
  fighters_[1].actionId = 2080;
  EXPECT_EQ(GatherFightersAtRoundEnd(&fight), 1);
  EXPECT_EQ(int32_t(fighters_[0].actionId), 2150);
  EXPECT_EQ(int32_t(fighters_[1].actionId), int32_t(kRestActionBase) + 1);
  // Fighter 0 done with its rest action answers at once.
  fighters_[0].actionId = int32_t(kRestActionBase);
  lmogs_[0]->channels[0].position = 60.0f;
  fighters_[1].actionId = 100;
  EXPECT_EQ(WaitFightersRestMotion(&fight), 1);
  EXPECT_EQ(int32_t(fighters_[1].actionId), 100);  // not looked at
}

// A fighter slot that holds no fighter has no rest to wait for: the wait
// after the bell goes on at once instead of for good (two empty slots), and
// does not hold a present fighter 0 up either.
TEST_F(FightStepTest, AnEmptyFighterSlotDoesNotHoldTheRoundEndsWait) {
  LocalFightStep fight;
  fighters_[0].actionId = 100;  // in no rest action: sent to it
  SetActorTableEntry(1, nullptr);
  EXPECT_EQ(WaitFightersRestMotion(&fight), 1);
  EXPECT_EQ(int32_t(fighters_[0].actionId), int32_t(kRestActionBase));
  SetActorTableEntry(0, nullptr);
  EXPECT_EQ(WaitFightersRestMotion(&fight), 1);
  // The gathering before it is bounded: it gives up on the empty slots.
  int frames = 0;
  while (GatherFightersAtRoundEnd(&fight) == 0 && frames < 100000) ++frames;
  EXPECT_LT(frames, 100000);
}

TEST_F(FightStepTest, ModeOneAddsARoundHandlerEntryAtTheFightsEntry) {
  HandlerChain chain;
  gSceneHandlerTable = &chain;
  GameModeWord = 2;
  runner_.SetFlowState(9);
  EXPECT_EQ(chain.head, nullptr);
  GameModeWord = 1;
  runner_.SetFlowState(9);
  ASSERT_NE(chain.head, nullptr);
  EXPECT_EQ(static_cast<RoundHandlerEntry*>(chain.head)->entryKey, -1);
  ClearHandlerChain(&chain);
  gSceneHandlerTable = nullptr;
  runner_.SetFlowState(9);  // no list: nothing linked, nothing kept
}

TEST_F(FightStepTest, TheNetworkVariantWaitsForTheSessionsReadiness) {
  root_->lastPart.onlineSessionWord = 1;
  runner_.SetFlowState(9);
  auto* fight = dynamic_cast<NetworkFightStep*>(runner_.currentState);
  ASSERT_NE(fight, nullptr);
  EXPECT_EQ(SessionReadyWait(fight), 1);  // outside network play
  root_->lastPart.sharedFrameMode = 1;
  OnlineMatchSession session;
  gOnlineSessionObject = &session;
  EXPECT_EQ(SessionReadyWait(fight), 0);
  EXPECT_EQ(IsSessionReadyClear(fight), 1);
  // The library reports the session started.
  StubMatchLink link;
  link.userStateB = 1;
  SetOnlineMatchLink(&link);
  EXPECT_EQ(SessionReadyWait(fight), 0);
  EXPECT_EQ(IsSessionReadyClear(fight), 0);
  SetOnlineMatchLink(nullptr);
  gOnlineSessionObject = nullptr;
}

TEST_F(FightStepTest, ASessionEndsTheOfflineVariantsFight) {
  LocalFightStep fight;
  InstalledSession installed;
  OnlineMatchSession& session = installed.session;
  EXPECT_EQ(SessionFightOver(&fight), 0);
  EXPECT_EQ(session.matchEnded, 0u);
  session.state = kMatchFinished;  // the run machine has ended the match
  Statics()->SetU8(G::kResultSpare, 3);
  EXPECT_EQ(SessionFightOver(&fight), 1);
  EXPECT_EQ(sequenceMarkA, 1u);
  EXPECT_EQ(Statics()->U8(G::kResultSpare), 0);
}

// A whole match through the runner: the opening kinds, the introduction,
// two fights with a break between, the judges, the victory, the results.
TEST_F(FightStepTest, AMatchRunsFromTheStageToTheResults) {
  std::vector<int32_t> kinds;
  auto note = [&] {
    if (kinds.empty() || kinds.back() != Kind()) kinds.push_back(Kind());
  };
  // Updates until the runner holds `kind` (at most `limit` frames).
  auto runTo = [&](int32_t kind, int limit = 40) {
    note();
    for (int i = 0; i < limit && Kind() != kind; ++i) {
      runner_.UpdateFlowMachine();
      note();
    }
    return Kind() == kind;
  };
  runner_.SetFlowState(1);
  ASSERT_TRUE(runTo(2));
  runner_.SetFlowState(3);  // the set-up waits for its data: taken as done
  ASSERT_TRUE(runTo(9));    // 3, 5, 6, 7 (no introduction), 8, 9
  EndFightWith(5);          // the round ends
  fighters_[0].actionId = 2080;
  fighters_[1].actionId = 2080;
  runner_.UpdateFlowMachine();
  runner_.UpdateFlowMachine();  // both gathered into their rest actions
  lmogs_[0]->channels[0].position = 60.0f;
  ASSERT_TRUE(runTo(10));
  SettledResult::SetHow(RoundEnd::kNone);
  flow_.stateCode = 0;
  ASSERT_TRUE(runTo(9));  // the break, the next fight's start
  EndFightWith(4);        // to the judges
  ASSERT_TRUE(runTo(18));
  flow_.resultWords[0] = 1;
  ASSERT_TRUE(runTo(19));
  Press(0, kInputFaceBottom);
  ASSERT_TRUE(runTo(20));
  EXPECT_EQ(kinds, (std::vector<int32_t>{1, 2, 3, 5, 6, 7, 8, 9, 10, 8, 9, 18, 19, 20}));
}

TEST_F(FightStepTest, DeletingTheRunnerMidStepRunsTheCleanUps) {
  auto* runner = NewHeapObject<MatchFlowMachine>();
  runner->SetFlowState(10);
  EXPECT_EQ(BreakActiveWord, 1u);
  DestroyMatchFlowMachine(runner, 1);
  EXPECT_EQ(BreakActiveWord, 0u);
  runner = NewHeapObject<MatchFlowMachine>();
  runner->SetFlowState(19);
  EXPECT_EQ(VictoryStepWord, 1u);
  DestroyMatchFlowMachine(runner, 1);
  EXPECT_EQ(VictoryStepWord, 0u);
}

}  // namespace
