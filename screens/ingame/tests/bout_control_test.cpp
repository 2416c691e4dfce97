// The bout control: the match clock checks, the bout outcome task (count,
// early finish, tally, time-up), the deferred cue, the arena scene reset and
// the scene start sequence, on two fighters in the actor table.
#include <gtest/gtest.h>

#include "engine/core/global_task_list.h"
#include "engine/core/heap_object.h"
#include "engine/core/mutex_record.h"
#include "engine/foundation/heap_new.h"
#include "engine/records/settled_result.h"
#include "match/actors/task_jdgp.h"
#include "match/arena/bout/arena_scene_reset.h"
#include "match/arena/bout/bout_outcome.h"
#include "match/arena/bout/flow_gate.h"
#include "match/arena/bout/handler_chain.h"
#include "match/arena/bout/match_clock.h"
#include "match/arena/bout/scene_start_sequence.h"
#include "match/arena/bout/scene_table.h"
#include "match/arena/bout/task_cmsl.h"
#include "match/arena/tests/arena_test_support.h"
#include "match/cue_service.h"
#include "match/events/task_fade.h"
#include "match/fighter/control_record.h"
#include "match/fighter/facade_cues.h"
#include "match/flow_statics.h"
#include "match/steps/in_game_flow_port.h"
#include "match/task_tags.h"
#include "match/tasks/group15_task.h"
#include "render/display_timing.h"
#include "screens/ingame/count_display.h"
#include "screens/ingame/in_game_flow_provider.h"
#include "screens/ingame/in_game_flow_task.h"

namespace {

using G = GameStaticsLayout;

// Puts two fighters in slots 0 (a_) and 1 (b_) and drives the bout tasks by hand, one update call
// standing for one frame. The clock, round index, mode word and display rate are globals, so the
// constructor sets them and the destructor undoes what could leak into the next test.
class BoutControlTest : public arena_test::ArenaTest {
 protected:
  BoutControlTest() {
    savedRate_ = gDisplayTiming.frameRate;
    // The frame counts in the tests rest on this rate: one second is 60 frames, one minute 3,600.
    // Tests that need 50 set it themselves, and the destructor puts the saved rate back.
    gDisplayTiming.frameRate = 60;
    // The outcome task does its work in mode 1; in mode 2 it stays in its watch state, as
    // OnlyModeOneRuns shows.
    GameModeWord = 1;
    PlaceFighters();
    // Each fighter names the other as opponent. A fighter who goes down therefore gives the win to
    // the other slot: b_ down means winner 0 and loser 1.
    a_.opponentSlot = 1;
    b_.opponentSlot = 0;
    MatchClockFrames = 0;
    CurrentRoundIndex = 0;
    EarlyFinishFlag = 0;
    gInGameCountDisplay = {};
    ClearFacadeRecords();
    // The count reaches the flow's display through its port, as in the game.
    SetInGameFlowPort(InGameFlowProvider());
  }
  ~BoutControlTest() override {
    SetInGameFlowPort(nullptr);
    DestroyBoutOutcomeTask();
    DestroyDeferredCueTask();
    // The scene reset remakes the scene's character table on the test's
    // heaps: left behind, the next test's reset would free a block it no
    // longer owns.
    DestroySceneTableObject();
    gDisplayTiming.frameRate = savedRate_;
    GameModeWord = 0;
    MatchClockFrames = 0;
  }
  // The round-end code as a number; 0 means that no end has been written yet.
  uint32_t Code() { return uint32_t(RoundEndCode(SettledResult::How())); }
  uint8_t Winner() { return SettledResult::WinnerByte(); }
  uint8_t Loser() { return SettledResult::LoserByte(); }
  // Frames until the round-end code is written; -1 after `limit` frames.
  int32_t FramesUntilCode(BoutOutcomeTask* task, int32_t limit) {
    // The code is tested after each update, so the answer includes the frame that wrote it: a code
    // written by the very first update gives 1. A code left over from earlier also gives 1, so
    // callers start with it at 0.
    for (int32_t f = 1; f <= limit; ++f) {
      BoutOutcomeUpdate(task);
      if (Code() != 0) return f;
    }
    return -1;
  }
  uint32_t savedRate_ = 0;
};

TEST_F(BoutControlTest, ClockChecks) {
  // The round index counts from 0, so with 3 rounds index 2 is the final one. A round count of 0
  // has no final round at any index tried here.
  GetGameStatics()->SetU8(G::kRoundCount, 3);
  CurrentRoundIndex = 1;
  EXPECT_EQ(IsFinalRound(), 0);
  CurrentRoundIndex = 2;
  EXPECT_EQ(IsFinalRound(), 1);
  GetGameStatics()->SetU8(G::kRoundCount, 0);
  EXPECT_EQ(IsFinalRound(), 0);

  // 2 minutes at 60 frames a second are 2 * 60 * 60 = 7,200 frames. The limit is inclusive: 7,199
  // is still in time, 7,200 is time up.
  GetGameStatics()->SetU8(G::kRoundMinutes, 2);
  MatchClockFrames = 7199;
  EXPECT_EQ(IsRoundTimeUp(), 0);
  MatchClockFrames = 7200;
  EXPECT_EQ(IsRoundTimeUp(), 1);
  // The limit follows the display rate: at 50 frames a second the same 2 minutes end at 2 * 60 *
  // 50 = 6,000.
  gDisplayTiming.frameRate = 50;
  MatchClockFrames = 6000;
  EXPECT_EQ(IsRoundTimeUp(), 1);
  // Zero minutes means no time limit, however far the clock has run.
  GetGameStatics()->SetU8(G::kRoundMinutes, 0);
  MatchClockFrames = 100000;
  EXPECT_EQ(IsRoundTimeUp(), 0);

  // These values are made non-zero so that the reset has something to clear. MatchWordH must
  // survive it, and the argument 5 must arrive in LocalFightWord.
  MatchWordH = 77;
  EarlyFinishFlag = 1;
  SetCurrentRoundIndex(2);
  ResetManagerGlobals(5);
  EXPECT_EQ(CurrentRoundIndex, 0);
  EXPECT_EQ(SettledResult::Round(), 0);
  EXPECT_EQ(MatchClockFrames, 0u);
  EXPECT_EQ(EarlyFinishFlag, 0u);
  EXPECT_EQ(MatchWordH, 77u);
  EXPECT_EQ(LocalFightWord, 5u);
}

TEST_F(BoutControlTest, ACountOnTheGroundWritesCodeOneWithTheWinner) {
  GetGameStatics()->SetU8(G::kCountLimit, 10);
  BoutOutcomeTask* task = CreateBoutOutcomeTask();
  ASSERT_EQ(task, BoutOutcomeInstance);
  // Two actions are needed: 2050 makes the watching task start a count, and 2080 then keeps the
  // fighter among the counted actions while the count runs.
  b_.actionId = 2050;  // down: the count starts
  BoutOutcomeUpdate(task);
  EXPECT_EQ(task->state, BoutOutcomeTask::kCountingState);
  b_.actionId = 2080;  // stays down
  std::vector<int32_t> shown;
  int32_t frames = 0;
  // The cap of 2,000 frames makes a count that never ends fail the checks below instead of hanging
  // the test.
  while (task->state == BoutOutcomeTask::kCountingState && frames < 2000) {
    BoutOutcomeUpdate(task);
    ++frames;
    // A number stays on display for many frames, so it is recorded when it differs from the last
    // one; the list then shows the order and any skipped number.
    if (gInGameCountDisplay.visible != 0 && (shown.empty() || shown.back() != gInGameCountDisplay.number))
      shown.push_back(gInGameCountDisplay.number);
  }
  EXPECT_EQ(shown, (std::vector<int32_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
  // The half-second head start brings ten early: (570 + 30) / 60 = 10, so the count ends after 570
  // frames, not 600.
  EXPECT_EQ(gInGameCountDisplay.style, kCountStyleFinish);
  // The tenth number comes at (frames + half a second) / one second = 10.
  EXPECT_EQ(frames, 10 * 60 - 30);
  EXPECT_EQ(Winner(), 0);
  EXPECT_EQ(Loser(), 1);
  // The result is stored on the loser: resultByte holds the kind of finish, 1 for a count, and
  // resultSlotByte the winner's slot.
  EXPECT_EQ(b_.resultByte, 1);
  EXPECT_EQ(b_.resultSlotByte, 0);
  EXPECT_EQ(Code(), 0u);  // the finish waits three seconds
  EXPECT_EQ(FramesUntilCode(task, 1000), 180);
  EXPECT_EQ(Code(), 1u);
  const auto cues = RecordedFacadeCues();
  EXPECT_NE(std::find(cues.begin(), cues.end(), uint16_t(kCountCueBase + 10)), cues.end());
}

TEST_F(BoutControlTest, LeavingTheCountedActionsClearsTheCount) {
  GetGameStatics()->SetU8(G::kCountLimit, 10);
  BoutOutcomeTask* task = CreateBoutOutcomeTask();
  a_.actionId = 2089;
  BoutOutcomeUpdate(task);
  a_.actionId = 2080;
  // With the same half-second head start, 7 * 60 - 30 = 390 frames give (390 + 30) / 60 = 7.
  for (int i = 0; i < 7 * 60 - 30; ++i) BoutOutcomeUpdate(task);
  EXPECT_EQ(task->count, 7);
  a_.actionId = 2300;  // up again
  BoutOutcomeUpdate(task);
  EXPECT_EQ(task->state, BoutOutcomeTask::kWatchState);
  EXPECT_EQ(task->count, 0);
  EXPECT_EQ(task->previousCount, 0);
  EXPECT_EQ(gInGameCountDisplay.visible, 0u);
}

TEST_F(BoutControlTest, ACountLimitOfZeroNeverCounts) {
  BoutOutcomeTask* task = CreateBoutOutcomeTask();
  a_.actionId = 2050;
  BoutOutcomeUpdate(task);
  EXPECT_EQ(task->state, BoutOutcomeTask::kWatchState);
}

TEST_F(BoutControlTest, EarlyFinishWritesCodeTwoAfterTwoAndAHalfSeconds) {
  for (uint32_t rate : {60u, 50u}) {
    gDisplayTiming.frameRate = rate;
    // The first pass leaves code 2 behind. Without this clearing, FramesUntilCode would answer 1
    // in the second pass whatever the wait was.
    SettledResult::SetHow(RoundEnd::kNone);
    DestroyBoutOutcomeTask();
    BoutOutcomeTask* task = CreateBoutOutcomeTask();
    a_.gradeWordC = 3;  // condition word 1
    BoutOutcomeUpdate(task);
    EXPECT_EQ(task->state, BoutOutcomeTask::kEarlyEndState);
    EXPECT_EQ(Winner(), 1);
    EXPECT_EQ(Loser(), 0);
    EXPECT_EQ(a_.resultByte, 1);
    // The wait is two and a half seconds at either rate: 2.5 * 60 = 150 frames, 2.5 * 50 = 125.
    EXPECT_EQ(FramesUntilCode(task, 1000), rate == 60 ? 150 : 125) << rate;
    EXPECT_EQ(Code(), 2u);
    a_.gradeWordC = 0;
  }
}

TEST_F(BoutControlTest, TheEarlyFinishFlagEndsTheWaitAtOnce) {
  BoutOutcomeTask* task = CreateBoutOutcomeTask();
  b_.gradeWordA = 3;  // condition words 2 and 3
  b_.gradeWordB = 3;
  BoutOutcomeUpdate(task);
  // Raised after the wait has begun, the flag makes the next update write the code, where the wait
  // would otherwise take 150 frames.
  EarlyFinishFlag = 1;
  EXPECT_EQ(FramesUntilCode(task, 10), 1);
}

TEST_F(BoutControlTest, TheTallyLimitFinishesWithResultKindTwo) {
  GetGameStatics()->SetU8(G::kTallyLimit, 3);
  BoutOutcomeTask* task = CreateBoutOutcomeTask();
  // One below the limit of 3 changes nothing; reaching 3 is enough to finish, without passing it.
  b_.tallyWord = 2;
  BoutOutcomeUpdate(task);
  EXPECT_EQ(task->state, BoutOutcomeTask::kWatchState);
  b_.tallyWord = 3;
  BoutOutcomeUpdate(task);
  EXPECT_EQ(task->state, BoutOutcomeTask::kEarlyEndState);
  EXPECT_EQ(b_.resultByte, 2);
  // The tally still stands at 3 here, so with the state, code and result byte put back by hand,
  // the skip byte is what keeps the fighter from finishing again.
  b_.boutSkipByte = 1;  // a skipped fighter is not watched
  SettledResult::SetHow(RoundEnd::kNone);
  task->state = BoutOutcomeTask::kWatchState;
  b_.resultByte = 0;
  BoutOutcomeUpdate(task);
  EXPECT_EQ(b_.resultByte, 0);
}

TEST_F(BoutControlTest, TimeUpWritesFourInTheFinalRoundAndFiveOtherwise) {
  GetGameStatics()->SetU8(G::kRoundMinutes, 1);
  struct Case {
    uint8_t rounds;
    int32_t roundIndex;
    uint32_t code;
  } cases[] = {{3, 2, 4}, {3, 0, 5}, {0, 5, 5}};
  for (const Case& c : cases) {
    DestroyBoutOutcomeTask();
    BoutOutcomeTask* task = CreateBoutOutcomeTask();
    SettledResult::SetHow(RoundEnd::kNone);
    GetGameStatics()->SetU8(G::kRoundCount, c.rounds);
    CurrentRoundIndex = c.roundIndex;
    // A non-zero start value shows that time-up clears the word.
    a_.roundEndWord = 9;
    MatchClockFrames = 3599;
    BoutOutcomeUpdate(task);
    EXPECT_EQ(Code(), 0u);
    MatchClockFrames = 3600;
    BoutOutcomeUpdate(task);
    EXPECT_EQ(Code(), c.code) << int(c.rounds) << " " << c.roundIndex;
    EXPECT_EQ(a_.roundEndWord, 0u);
    // The round-end request waits for the fighter's next navigation request.
    EXPECT_EQ(int32_t(a_.controlRecord[kRequestWord]), 1);
    EXPECT_EQ(int32_t(b_.controlRecord[kRequestWord]), 1);
    // The requests are taken back so that the 1 expected in the next case must come from that
    // case's own time-up.
    a_.controlRecord[kRequestWord] = 0;
    b_.controlRecord[kRequestWord] = 0;
  }
  // A fighter in a hold state keeps the time from running out.
  DestroyBoutOutcomeTask();
  BoutOutcomeTask* task = CreateBoutOutcomeTask();
  SettledResult::SetHow(RoundEnd::kNone);
  // The clock still stands at 3,600 from the last case, so time would be up; one fighter in
  // sub-state 21 is enough to hold the code back.
  b_.actionSubState = 21;
  BoutOutcomeUpdate(task);
  EXPECT_EQ(Code(), 0u);
}

TEST_F(BoutControlTest, OnlyModeOneRuns) {
  GameModeWord = 2;
  BoutOutcomeTask* task = CreateBoutOutcomeTask();
  a_.gradeWordC = 3;
  BoutOutcomeUpdate(task);
  EXPECT_EQ(task->state, BoutOutcomeTask::kWatchState);
}

TEST_F(BoutControlTest, DeferredCue) {
  CreateDeferredCueTask();
  DeferredCueTask* task = DeferredCueInstance;
  ASSERT_NE(task, nullptr);
  CreateDeferredCueTask();  // a second one is not made
  EXPECT_EQ(DeferredCueInstance, task);
  // A new task counts as done, so it has nothing to send until it is armed.
  EXPECT_EQ(task->done, 1);
  CueStateService service;
  CueStateService* saved = gCueService;
  gCueService = &service;
  GetGameStatics()->SetU8(G::kCueEnable, 1);
  SetGlobalB(5);
  // The second argument is a delay in updates. With 0 the cue goes out on the first update; with
  // 2, below, the task finishes on the third.
  ArmDeferredCue(task, 0);
  EXPECT_EQ(GlobalB, 0u);
  EXPECT_EQ(task->done, 0);
  DeferredCueUpdate(task);
  EXPECT_EQ(task->done, 1);
  EXPECT_EQ(service.lastRequestId, 100092u);
  // With the cue switched off it still finishes, without a cue.
  service.lastRequestId = 0;
  GetGameStatics()->SetU8(G::kCueEnable, 0);
  ArmDeferredCue(task, 2);
  DeferredCueUpdate(task);
  DeferredCueUpdate(task);
  EXPECT_EQ(task->done, 0);
  DeferredCueUpdate(task);
  EXPECT_EQ(task->done, 1);
  EXPECT_EQ(service.lastRequestId, 0u);
  // The service is a local of this test, so the global pointer must not keep it.
  gCueService = saved;
}

// The scene's restart puts its handler chain in place and makes its flow
// gate; the round handlers the fight links into the chain are begun by the
// scene reset, and the release deletes them with the gate.
TEST_F(BoutControlTest, TheSceneRestartBringsItsHandlerChainAndGateAndTheReleaseTakesThem) {
  ASSERT_EQ(gSceneHandlerTable, nullptr);
  RestartArenaScene();
  ASSERT_NE(gSceneHandlerTable, nullptr);
  ASSERT_NE(gArenaFlowGate, nullptr);
  HandlerChain* chain = gSceneHandlerTable;
  EXPECT_EQ(chain->idleFlag, 1u);
  struct Counting : HandlerNode {
    void OnBegin() override { ++*begun; }
    int* begun = nullptr;
  };
  // The counter lives outside the node, which the chain's release deletes.
  int begun = 0;
  auto* node = NewHeapObject<Counting>();
  ASSERT_NE(node, nullptr);
  node->begun = &begun;
  chain->head = node;
  CallHandlerTable(chain);
  EXPECT_EQ(begun, 1);
  EXPECT_EQ(chain->idleFlag, 0u);
  // A second restart must not replace the chain, or round handlers already linked into it would be
  // lost.
  RestartArenaScene();  // once a bout: the same chain, its node kept
  EXPECT_EQ(gSceneHandlerTable, chain);
  EXPECT_EQ(chain->head, node);
  ReleaseArenaScene();
  EXPECT_EQ(gSceneHandlerTable, nullptr);
  EXPECT_EQ(gArenaFlowGate, nullptr);
  // The kept pointer shows the chain emptied and idle again, as it was before its handlers were
  // begun.
  EXPECT_EQ(chain->head, nullptr);
  EXPECT_EQ(chain->idleFlag, 1u);
}

TEST_F(BoutControlTest, TheFullSceneResetClearsTheBout) {
  BoutOutcomeTask* task = CreateBoutOutcomeTask();
  task->state = BoutOutcomeTask::kCountEndState;
  task->count = 4;
  SettledResult::SetHow(RoundEnd::kCounted);
  SettledResult::SetWinner(0);
  CurrentRoundIndex = 2;
  MatchClockFrames = 999;
  // The list is built from locals, so GlobalTaskList has to be set back to null before the test
  // returns.
  GlobalTaskListHolder holder;
  TaskBase root(0u);
  holder.first = &root;
  GlobalTaskList = &holder;
  // Three tasks with the same tag: the search after the full reset finds none only if every one
  // was removed, not just the first.
  for (int i = 0; i < 3; ++i) GlobalTaskListAppend(NewHeapObject<TaskCMSL>(10, 1, 0.5f));
  SetGlobalA(42);
  a_.roundEndWord = 3;

  // With 1 the fighters' round-end words are cleared, while the result, the count and the listed
  // tasks stay. With 0, below, those are cleared as well.
  ResetArenaScene(1);  // re-place only: the bout stays
  EXPECT_EQ(Code(), 1u);
  EXPECT_EQ(task->count, 4);
  EXPECT_NE(FindGlobalTask(kTagCMSL), nullptr);
  EXPECT_EQ(a_.roundEndWord, 0u);

  ResetArenaScene(0);
  EXPECT_EQ(Code(), 0u);
  // 0xFF stands for no winner and no loser, since 0 is a valid slot.
  EXPECT_EQ(Winner(), 0xFF);
  EXPECT_EQ(Loser(), 0xFF);
  EXPECT_EQ(task->state, BoutOutcomeTask::kWatchState);
  EXPECT_EQ(task->count, 0);
  EXPECT_EQ(CurrentRoundIndex, 0);
  EXPECT_EQ(MatchClockFrames, 0u);
  EXPECT_EQ(GetGlobalA(), 42);  // kept across the reset
  EXPECT_EQ(FindGlobalTask(kTagCMSL), nullptr);
  GlobalTaskList = nullptr;
}

// The fade's job has run past its length (the job itself draws on a job
// worker's render context).
void RunOut(TaskFADE* fade) {
  // The counter is written under the fade's own lock because the fade's job can run on another
  // thread.
  MutexLock(&fade->fadeLock);
  fade->frameCounter = fade->durationFrames + 2;
  MutexUnlock(&fade->fadeLock);
}

TEST_F(BoutControlTest, TheStartSequenceRunsItsTenStates) {
  GlobalTaskListHolder holder;
  TaskBase root(0u);
  holder.first = &root;
  GlobalTaskList = &holder;
  // The sequence is given neither the fade nor the cue task as an argument; both are set up
  // globally before it is entered.
  TaskFADE* fade = ConstructTaskFADE(NewObjectBlock(sizeof(TaskFADE)));
  GlobalTaskListAppend(fade);
  CreateDeferredCueTask();
  auto* sequence = NewHeapObject<SceneStartSequence>();
  ASSERT_NE(sequence, nullptr);
  EXPECT_EQ(sequence->Id(), kSceneStartStateId);
  EXPECT_EQ(sequence->Finished(), 1);  // finished until entered
  sequence->Enter();
  EXPECT_EQ(sequence->Finished(), 0);
  EXPECT_EQ(sequence->phase, SceneStartSequence::kStartChecks);
  // Five updates lead from the start checks to the frame count. startWordD is 1 on the way and
  // goes back to 0 when the sequence finishes.
  for (int step = 0; step < 5; ++step) sequence->Update();
  EXPECT_EQ(sequence->phase, SceneStartSequence::kCountFrames);
  EXPECT_EQ(a_.startWordD, 1u);
  EXPECT_EQ(ScenePassWord, 1);
  // The counter reaches 1 and 2 here without moving on; the third update makes it 3, which passes
  // 2.
  sequence->Update();
  sequence->Update();
  EXPECT_EQ(sequence->phase, SceneStartSequence::kCountFrames);  // the counter must pass 2
  sequence->Update();
  EXPECT_EQ(sequence->phase, SceneStartSequence::kAwaitBlack);
  sequence->Update();
  EXPECT_EQ(sequence->phase, SceneStartSequence::kAwaitBlack);  // the black fade has not run out
  RunOut(fade);
  sequence->Update();
  EXPECT_EQ(sequence->phase, SceneStartSequence::kAwaitFadeIn);
  EXPECT_EQ(a_.sequenceWord, 1u);
  // The same fade object serves both waits, so its counter has to be pushed past the end a second
  // time.
  RunOut(fade);
  sequence->Update();
  EXPECT_EQ(sequence->phase, SceneStartSequence::kAwaitRoundText);
  sequence->Update();
  EXPECT_EQ(sequence->phase, kSceneStartFinished);
  EXPECT_EQ(sequence->Finished(), 1);
  EXPECT_EQ(a_.startWordD, 0u);
  // The sequence ends by arming the cue. No cue update runs in this test, so the task stays not
  // done.
  EXPECT_EQ(DeferredCueInstance->done, 0);  // armed
  const auto selections = RecordedFacadeSelections();
  ASSERT_FALSE(selections.empty());
  EXPECT_EQ(selections.back().id, 70177);
  sequence->Update();  // finished: it stays
  EXPECT_EQ(sequence->phase, kSceneStartFinished);
  DeleteHeapObject(sequence, 1);
  DeleteTask(fade, 1);
  GlobalTaskList = nullptr;
}

}  // namespace
