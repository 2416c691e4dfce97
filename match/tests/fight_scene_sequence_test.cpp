// The fight sequence (id 6): construction, the frame and job gates, the
// step and the hand-overs; the sequence part it runs.
#include <gtest/gtest.h>

#include <vector>

#include "engine/boot/facade_objects.h"
#include "engine/core/thread_heap.h"
#include "engine/game_root.h"
#include "match/actor_table.h"
#include "match/actors/actor.h"
#include "match/flow_statics.h"
#include "match/match_sequence.h"
#include "match/motion/match_setup_job.h"
#include "match/motion/sequence_part.h"
#include "match/motion/task_list_anchors.h"
#include "match/pause_request.h"
#include "match/scene_view_object.h"
#include "match/stage/play_area_tracker.h"
#include "match/stage/stage_load_sequence.h"
#include "match/task_tags.h"
#include "match/tests/fighter_test_support.h"
#include "online/frontend/online_match_machines.h"
#include "online/online_session.h"
#include "render/services/offscreen_view_pass.h"
#include "render/services/render_service_list.h"
#include "render/services/screen_effect_service.h"
#include "render/views/draw_manager.h"

namespace {

using fighter_test::FighterTest;

// A job that finishes after a number of steps and counts the forwarded
// calls.
class CountingJob : public SceneJob {
 public:
  explicit CountingJob(int steps, std::vector<char>* calls) : steps_(steps), calls_(calls) {}
  int32_t MatchAnswer() override { return 7; }
  int32_t Step() override { return --steps_ <= 0 ? kSceneJobFinished : 0; }
  void ForwardedA() override { calls_->push_back('A'); }
  void ForwardedB() override { calls_->push_back('B'); }
  void ForwardedC() override { calls_->push_back('C'); }

 private:
  int steps_;
  std::vector<char>* calls_;
};

class CountingFactory : public SceneJobFactory {
 public:
  CountingFactory(int steps, std::vector<char>* calls) : steps_(steps), calls_(calls) {}
  SceneJob* Create(int32_t argument) override {
    lastArgument = argument;
    return NewHeapObject<CountingJob>(steps_, calls_);
  }
  int32_t lastArgument = -99;

 private:
  int steps_;
  std::vector<char>* calls_;
};

// Records which hand-over ran.
std::vector<int> gHandOvers;
void H3() { gHandOvers.push_back(3); }
void H4() { gHandOvers.push_back(4); }
void H5() { gHandOvers.push_back(5); }
void H6() { gHandOvers.push_back(6); }
void H7() { gHandOvers.push_back(7); }
int gPortsSteps = 0;
void Ports() { ++gPortsSteps; }

class FightSceneSequenceTest : public FighterTest {
 protected:
  FightSceneSequenceTest() {
    gHandOvers.clear();
    gPortsSteps = 0;
    gFightSceneHandOvers = FightSceneHandOvers{&H3, &H4, &H5, &H6, &H7, &Ports, nullptr};
    GetGameStatics()->Zero();
    ResetFlowStatics();
    SharedFrameCountdown = 0;
  }
  ~FightSceneSequenceTest() override {
    DestroyCurrentSequencePart();
    DeleteRenderServiceList();
    gFightSceneHandOvers = FightSceneHandOvers{};
    ResetFlowStatics();
    DestroyManagedObjectHostSingleton();
    gDrawManager = nullptr;
    gOnlineSessionObject = nullptr;
  }
  FightSceneSequence* Make() {
    SetThreadHeap(0);
    void* memory = AllocHeapBlock(sizeof(FightSceneSequence), kAllocObject);
    CreateFightSceneSequence(memory);
    return static_cast<FightSceneSequence*>(memory);
  }
  void SetStatics(uint8_t exitChoice, uint8_t repeat) {
    GetGameStatics()->SetU8(kStaticsExitChoice, exitChoice);
    GetGameStatics()->SetU8(kStaticsRepeatFlag, repeat);
  }
};

TEST_F(FightSceneSequenceTest, ConstructionBuildsThePartWithItsFactory) {
  FightSceneSequence* s = Make();
  EXPECT_EQ(s->id, kFightSceneSequenceId);
  EXPECT_EQ(s->modeFlag, 1u);
  EXPECT_EQ(s->fighterDrawMask, 0);
  ASSERT_NE(CurrentSequencePart, nullptr);
  EXPECT_EQ(CurrentSequencePart->params.words[0], 1);
  EXPECT_EQ(CurrentSequencePart->params.words[1], 0);
  EXPECT_EQ(CurrentSequencePart->params.words[2], 1);
  EXPECT_EQ(CurrentSequencePart->params.words[3], 1);
  EXPECT_NE(dynamic_cast<FightSceneJobFactory*>(CurrentSequencePart->factory), nullptr);
  EXPECT_EQ(GetGameStatics()->U32(GameStaticsLayout::kMemoryLayoutWord), kMatchMemoryLayout);
  EXPECT_EQ(GameModeWord, 1u);
  EXPECT_EQ(GetThreadHeap(), LastHeapIndex());
  // The set-up job keeps the sequence running.
  FightSceneFrameStep(s);
  EXPECT_NE(dynamic_cast<MatchSetupJob*>(CurrentSequencePart->job), nullptr);
  EXPECT_TRUE(gHandOvers.empty());
  FightSceneDeletingDestructor(s, 1);
  EXPECT_EQ(CurrentSequencePart, nullptr);
}

TEST_F(FightSceneSequenceTest, TheSetUpJobInstallsTheMatchJobInTheFightingModes) {
  struct Case {
    uint32_t mode;
    bool matchJob;
  };
  for (const Case c : {Case{1, true}, Case{2, false}, Case{6, true}, Case{7, true}, Case{0, false}}) {
    SCOPED_TRACE(c.mode);
    TaskBase* anchor = nullptr;
    TaskBase* second = nullptr;
    MatchListSlotA = &anchor;
    MatchListSlotB = &second;
    FightSceneSequence* s = Make();
    GameModeWord = c.mode;
    FightSceneFrameStep(s);  // the set-up job starts
    ASSERT_NE(dynamic_cast<MatchSetupJob*>(CurrentSequencePart->job), nullptr);
    FightSceneFrameStep(s);  // it runs once and is deleted
    EXPECT_NE(gCameraManager, nullptr);
    if (c.matchJob) {
      ASSERT_NE(anchor, nullptr);
      EXPECT_NE(FindTaskByTag(anchor, FourCC("FADE")), nullptr);
      EXPECT_NE(FindTaskByTag(anchor, FourCC("CVIB")), nullptr);
      EXPECT_NE(dynamic_cast<ListAnchorTask*>(second), nullptr);
      auto* job = dynamic_cast<StageLoadSequence*>(CurrentSequencePart->job);
      ASSERT_NE(job, nullptr);
      EXPECT_EQ(int32_t(static_cast<FrameHandler*>(job)->group), CurrentSequencePart->factoryArgument);
      EXPECT_NE(playAreaTracker, nullptr);
      FightSceneDeletingDestructor(s, 1);
    } else {
      // The part is idle after the set-up job: the sequence ends and hands over.
      EXPECT_EQ(CurrentSequencePart, nullptr);
      EXPECT_FALSE(gHandOvers.empty());
      gHandOvers.clear();
    }
    // The match's end deletes the scene's task lists with their tasks, and
    // the play area tracker the set-up made.
    EXPECT_EQ(anchor, nullptr);
    EXPECT_EQ(second, nullptr);
    EXPECT_EQ(playAreaTracker, nullptr);
    DestroyManagedObjectHostSingleton();
  }
  MatchListSlotA = MatchListSlotB = nullptr;
  // Without the first slot no task is made.
  MatchSetupJob job;
  EXPECT_EQ(RunMatchSetup(&job), 1);
  EXPECT_EQ(job.state, kSceneJobFinished);
  ASSERT_NE(playAreaTracker, nullptr);
  DeletePlayAreaTracker(playAreaTracker, 1);
  DestroyManagedObjectHostSingleton();
  ReleaseHeldObject(nullptr);
}

// The match's start (its set-up job) makes the render service list, and
// with it the off-screen view pass and the screen effect service; the
// match's end deletes them. Two matches in a row each have their own.
TEST_F(FightSceneSequenceTest, TheMatchsStartMakesItsRenderingServicesAndItsEndDeletesThem) {
  ASSERT_EQ(gRenderServiceList, nullptr);
  for (int match = 0; match < 2; ++match) {
    SCOPED_TRACE(match);
    MatchListSlotA = MatchListSlotB = nullptr;
    FightSceneSequence* s = Make();
    GameModeWord = 1;
    EXPECT_EQ(gRenderServiceList, nullptr);
    FightSceneFrameStep(s);  // the set-up job starts
    EXPECT_EQ(gRenderServiceList, nullptr);
    FightSceneFrameStep(s);  // it runs
    ASSERT_NE(gRenderServiceList, nullptr);
    ASSERT_NE(gRenderServiceList->viewPass, nullptr);
    ASSERT_NE(gRenderServiceList->screenEffects, nullptr);
    EXPECT_EQ(OffscreenViewPassInstance.load(), gRenderServiceList->viewPass);
    EXPECT_EQ(ScreenEffectServiceInstance.load(), gRenderServiceList->screenEffects);
    EXPECT_NE(gFacadeObjectB, nullptr);
    FightSceneDeletingDestructor(s, 1);
    EXPECT_EQ(gRenderServiceList, nullptr);
    EXPECT_EQ(OffscreenViewPassInstance.load(), nullptr);
    EXPECT_EQ(ScreenEffectServiceInstance.load(), nullptr);
    // The facades on the match's heap go with it.
    EXPECT_EQ(gFacadeObjectA, nullptr);
    EXPECT_EQ(gFacadeObjectB, nullptr);
    DestroyManagedObjectHostSingleton();
  }
}

TEST_F(FightSceneSequenceTest, NextSequenceCodes) {
  struct Case {
    uint8_t exitChoice, repeat;
    int32_t code;
  };
  FightSceneSequence* s = Make();
  for (const Case c : {Case{1, 0, 5}, Case{1, 1, 5}, Case{2, 0, 6}, Case{4, 1, 7}, Case{3, 0, 4},
                       Case{3, 1, 2}, Case{0, 0, 4}}) {
    SetStatics(c.exitChoice, c.repeat);
    EXPECT_EQ(ChooseNextSequenceCode(s), c.code) << int(c.exitChoice) << " " << int(c.repeat);
  }
  FightSceneDeletingDestructor(s, 1);
}

TEST_F(FightSceneSequenceTest, AnIdlePartHandsOverAndTheSequenceEnds) {
  struct Case {
    uint8_t exitChoice, repeat;
    int expected;
  };
  for (const Case c : {Case{1, 0, 5}, Case{2, 0, 6}, Case{4, 0, 7}, Case{0, 0, 4}}) {
    gHandOvers.clear();
    FightSceneSequence* s = Make();
    std::vector<char> calls;
    DeleteHeapObject(CurrentSequencePart->factory, 1);
    CurrentSequencePart->factory = NewHeapObject<CountingFactory>(1, &calls);
    SetStatics(c.exitChoice, c.repeat);
    FightSceneFrameStep(s);  // the job starts and finishes in its first step
    FightSceneFrameStep(s);  // idle: the sequence hands over and is gone
    EXPECT_EQ(gHandOvers, std::vector<int>({c.expected}));
    EXPECT_EQ(CurrentSequencePart, nullptr);
    EXPECT_EQ(GetThreadHeap(), 0u);
  }
}

TEST_F(FightSceneSequenceTest, RepeatingRestartsTheFightWithClearedResults) {
  FightSceneSequence* s = Make();
  DestroyCurrentSequencePart();  // idle at once
  SetStatics(3, 1);
  GetGameStatics()->SetU8(GameStaticsLayout::kMatchRecord + 20, 9);
  FightSceneFrameStep(s);
  EXPECT_TRUE(gHandOvers.empty());
  // A new sequence 6 with its own part.
  ASSERT_NE(CurrentSequencePart, nullptr);
  EXPECT_EQ(GetGameStatics()->U8(GameStaticsLayout::kMatchRecord + 20), 0);
  EXPECT_EQ(GetGameStatics()->U8(kStaticsWinnerByteA), 0xFF);
  EXPECT_EQ(GetGameStatics()->U8(kStaticsWinnerByteB), 0xFF);
  // The repeat is taken once: the repeated match ends into the sequence
  // its code names, unless its own results ask again.
  EXPECT_EQ(GetGameStatics()->U8(kStaticsRepeatFlag), 0);
  GetGameStatics()->SetU8(kStaticsExitChoice, 3);
  FightSceneSequence* next = Make();
  DestroyCurrentSequencePart();
  FightSceneFrameStep(next);
  EXPECT_EQ(gHandOvers, std::vector<int>{4});
}

TEST_F(FightSceneSequenceTest, CountdownRunsOnlyWhileThePartIsBusy) {
  FightSceneSequence* s = Make();
  SharedFrameCountdown = 2;
  FightSceneFrameStep(s);
  EXPECT_EQ(SharedFrameCountdown, 1);
  FightSceneFrameStep(s);
  FightSceneFrameStep(s);
  EXPECT_EQ(SharedFrameCountdown, 0);
  FightSceneDeletingDestructor(s, 1);
}

TEST_F(FightSceneSequenceTest, ThePhasesForwardToTheJobInOrder) {
  FightSceneSequence* s = Make();
  std::vector<char> calls;
  DeleteHeapObject(CurrentSequencePart->factory, 1);
  CurrentSequencePart->factory = NewHeapObject<CountingFactory>(100, &calls);
  FightSceneFrameStep(s);  // C with no job yet, then the job starts
  calls.clear();
  DrawManager manager;
  gDrawManager = &manager;
  s->OnFrameStart();
  s->OnAfterFrameGroups();
  s->OnFrameEnd();
  EXPECT_EQ(calls, std::vector<char>({'A', 'B', 'C'}));
  EXPECT_EQ(manager.statePair[0], 48u);
  EXPECT_EQ(manager.statePair[1], 80u);
  FightSceneDeletingDestructor(s, 1);
}

// The first part comes from the sequence's own factory: a set-up job on the
// calling thread's heap, or none when that heap is full.
TEST_F(FightSceneSequenceTest, TheFirstPartIsTheSetUpJobOnTheCurrentHeap) {
  SetThreadHeap(1);
  SceneJob* job = CreateSequencePartA(nullptr, 5);
  ASSERT_NE(dynamic_cast<MatchSetupJob*>(job), nullptr);
  EXPECT_EQ(static_cast<MatchSetupJob*>(job)->state, 0);
  EXPECT_EQ(HeapIndexOfBlock(job), 1u);
  DeleteHeapObject(job, 1);
  FightSceneJobFactory factory;
  job = factory.Create(0);
  EXPECT_NE(dynamic_cast<MatchSetupJob*>(job), nullptr);
  DeleteHeapObject(job, 1);
  EXPECT_EQ(ConstructSequencePartA(nullptr, 0), nullptr);
  // A full heap gives no part.
  std::vector<void*> held;
  for (uint32_t size : {4096u, 256u, 16u})
    while (void* block = AllocHeapBlock(size, kAllocPlain)) held.push_back(block);
  EXPECT_EQ(CreateSequencePartA(&factory, 0), nullptr);
  for (void* block : held) HeapFree(block, kAllocPlain);
  SetThreadHeap(0);
}

// The first phase forwards to the running job's first operation, and does
// nothing while no job runs or no part exists.
TEST_F(FightSceneSequenceTest, TheFirstPhaseForwardsOnlyToARunningJob) {
  FightSceneSequence* s = Make();
  std::vector<char> calls;
  DeleteHeapObject(CurrentSequencePart->factory, 1);
  CurrentSequencePart->factory = NewHeapObject<CountingFactory>(100, &calls);
  FightSceneForwardToPart(s);  // no job yet
  EXPECT_TRUE(calls.empty());
  SequencePartsStep(CurrentSequencePart);
  FightSceneForwardToPart(s);
  EXPECT_EQ(calls, std::vector<char>({'A'}));
  SequencePart* part = CurrentSequencePart;
  CurrentSequencePart = nullptr;
  FightSceneForwardToPart(s);
  EXPECT_EQ(calls.size(), 1u);
  CurrentSequencePart = part;
  FightSceneDeletingDestructor(s, 1);
}

TEST_F(FightSceneSequenceTest, TheDestructorStepsTheProfilePortsForSomeCodes) {
  for (uint32_t code : {0u, 3u, 4u, 12u, 13u, 7u}) {
    gPortsSteps = 0;
    FightSceneSequence* s = Make();
    GetGameStatics()->SetU32(GameStaticsLayout::kNextSequenceCode, code);
    FightSceneDeletingDestructor(s, 1);
    EXPECT_EQ(gPortsSteps, (code <= 3 || code == 12 || code == 13) ? 1 : 0) << code;
  }
}

// ---------------------------------------------------------------------------
// Frame gate.

TEST_F(FightSceneSequenceTest, HeldMatchesRunOnlyTheAlwaysRunningGroups) {
  FightSceneSequence s;
  MatchHoldWord = 1;
  GameModeWord = 0;
  for (int32_t group : {0, 1, 2, 3, 4, 22, 28, 29})
    EXPECT_EQ(FightSceneGateFrameGroup(&s, group, 5), group == 22 ? 1u : 5u) << group;
  for (int32_t group : {5, 10, 11, 23}) EXPECT_EQ(FightSceneGateFrameGroup(&s, group, 5), 0u) << group;
  // Not held: the dispatcher's answer.
  MatchHoldWord = 0;
  EXPECT_EQ(FightSceneGateFrameGroup(&s, 5, 7), 7u);
  Group11SkipFlag = 1;
  EXPECT_EQ(FightSceneGateFrameGroup(&s, 11, 7), 0u);
  GameModeWord = 1;
  EXPECT_EQ(FightSceneGateFrameGroup(&s, 22, 0), 1u);
}

// While the game's pause word is set (the pause menu is open) the fight
// stands: only the in-game flow's groups and, in game mode 1, the render
// services' run; the freeze count is not stepped.
TEST_F(FightSceneSequenceTest, ThePausedGameHoldsTheFightsGroups) {
  FightSceneSequence s;
  GameModeWord = 1;
  FreezeFrameCount = -3;
  ActiveManagerValue = 1;
  for (int32_t group : {3, 4}) EXPECT_EQ(FightSceneGateFrameGroup(&s, group, 5), 5u) << group;
  EXPECT_EQ(FightSceneGateFrameGroup(&s, 22, 0), 1u);
  for (int32_t group : {0, 1, 2, 5, 10, 11, 23, 28, 29})
    EXPECT_EQ(FightSceneGateFrameGroup(&s, group, 5), 0u) << group;
  EXPECT_EQ(FreezeFrameCount, -3);
  ActiveManagerValue = 0;
  FreezeFrameCount = 0;
  for (int32_t group : {0, 1, 5, 28}) EXPECT_EQ(FightSceneGateFrameGroup(&s, group, 5), 5u) << group;
}

TEST_F(FightSceneSequenceTest, AFreezeHoldsTheGroupsForItsFrames) {
  FightSceneSequence s;
  GameModeWord = 0;
  FreezeFrameCount = 3;
  int frozen = 0;
  for (int frame = 0; frame < 5; ++frame) {
    bool held = false;
    for (int32_t group : {0, 5, 11, 22}) held |= FightSceneGateFrameGroup(&s, group, 1) == 0;
    EXPECT_EQ(FightSceneGateFrameGroup(&s, 3, 1), 1u);
    EXPECT_EQ(FightSceneGateFrameGroup(&s, 4, 1), 1u);
    if (held) ++frozen;
  }
  EXPECT_EQ(frozen, 3);
  EXPECT_EQ(FreezeFrameCount, 0);
}

TEST_F(FightSceneSequenceTest, AStoredMinusTwoRunsThisFrameAndFreezesTwoAfter) {
  FightSceneSequence s;
  GameModeWord = 0;
  FreezeFrameCount = -2;
  EXPECT_EQ(FightSceneGateFrameGroup(&s, 11, 1), 1u);  // pending step set, -2 passes
  EXPECT_EQ(FreezeStepPending, 1u);
  EXPECT_EQ(FightSceneGateFrameGroup(&s, 0, 1), 0u);  // the step made it 2
  EXPECT_EQ(FreezeFrameCount, 2);
  // An online session clears the count at the step.
  gGameRoot = nullptr;
}

TEST_F(FightSceneSequenceTest, AnOnlineGateAnswersFirstWhenItSaysSo) {
  GameRoot root{};
  gGameRoot = &root;
  root.lastPart.onlineSessionWord = 1;
  FightSceneSequence s;
  // The exchange runs and is paused: the session answers 0 for group 5.
  OnlineMatchSession session;
  session.state = kMatchRunning;
  session.startFrames = 2;
  session.paused = 1;
  gOnlineSessionObject = &session;
  EXPECT_EQ(FightSceneGateFrameGroup(&s, 5, 1), 0u);
  // A session that does not answer leaves the match rules.
  session.paused = 0;
  MatchHoldWord = 0;
  EXPECT_EQ(FightSceneGateFrameGroup(&s, 5, 1), 1u);
  // The freeze step clears the count while the session word is set.
  FreezeFrameCount = 4;
  FreezeStepPending = 1;
  ManagerPartUpdate();
  EXPECT_EQ(FreezeFrameCount, 0);
  gGameRoot = nullptr;
}

// ---------------------------------------------------------------------------
// Job gate.

class DrawingActor : public Actor {
 public:
  explicit DrawingActor(std::vector<int>* order, int tag) : order_(order), tag_(tag) {}
  void RunCharacterJob() override { order_->push_back(tag_); }

 private:
  std::vector<int>* order_;
  int tag_;
};

// A fighter ready to draw: its control words set, and directed.
void MakeReadyToDraw(Actor* x) {
  x->controlRecord[0] = 1;
  x->controlRecord[4] = 1;
  x->directed() = 1;
}

// Both fighters ready, a at depth 10 and b at depth 5, in table slots 0
// and 1.
void SeatReadyFighters(Actor& a, Actor& b) {
  MakeReadyToDraw(&a);
  MakeReadyToDraw(&b);
  a.position.z = 10.0f;
  b.position.z = 5.0f;
  SetActorTableEntry(0, &a);
  SetActorTableEntry(1, &b);
}

TEST_F(FightSceneSequenceTest, FightersDrawNearestFirstAndGroup23ClearsTheirWords) {
  std::vector<int> order;
  DrawingActor a(&order, 0), b(&order, 1);
  SeatReadyFighters(a, b);
  FightSceneSequence s;
  EXPECT_EQ(FightSceneGateJobGroup(&s, 13, 1), 1u);
  EXPECT_EQ(order, std::vector<int>({1, 0}));
  EXPECT_EQ(s.fighterDrawMask, 3);
  EXPECT_EQ(a.drawOrderWord, 1u);
  EXPECT_EQ(FightSceneGateJobGroup(&s, 23, 0), 0u);
  EXPECT_EQ(a.drawOrderWord, 0u);
  EXPECT_EQ(b.drawOrderWord, 0u);
  EXPECT_EQ(s.fighterDrawMask, 0);
  // Equal depths keep slot order.
  order.clear();
  b.position.z = 10.0f;
  FightSceneGateJobGroup(&s, 13, 1);
  EXPECT_EQ(order, std::vector<int>({0, 1}));
  // The default 0 draws nothing and keeps the mask.
  order.clear();
  FightSceneGateJobGroup(&s, 13, 0);
  EXPECT_TRUE(order.empty());
  EXPECT_EQ(s.fighterDrawMask, 3);
}

TEST_F(FightSceneSequenceTest, OnlyReadyFightersDraw) {
  std::vector<int> order;
  DrawingActor a(&order, 0), b(&order, 1);
  MakeReadyToDraw(&b);
  a.directed() = 1;  // its control words are 0
  SetActorTableEntry(0, &a);
  SetActorTableEntry(1, &b);
  FightSceneSequence s;
  FightSceneGateJobGroup(&s, 13, 1);
  EXPECT_EQ(order, std::vector<int>({1}));
  EXPECT_EQ(s.fighterDrawMask, 2);
  a.drawOrderWord = 1;
  FightSceneGateJobGroup(&s, 23, 1);
  EXPECT_EQ(a.drawOrderWord, 1u);  // slot 0 was not drawn: its word stays
  EXPECT_EQ(b.drawOrderWord, 0u);
}

TEST_F(FightSceneSequenceTest, TheViewDecidesTheDepth) {
  std::vector<int> order;
  DrawingActor a(&order, 0), b(&order, 1);
  SeatReadyFighters(a, b);
  // A view that looks the other way (z negated) reverses the order.
  ManagedObjectHost* views = CreateManagedObjectHost();
  ASSERT_NE(views, nullptr);
  uint32_t descriptor[2];
  InitSetupDescriptor(descriptor);
  SetupManagedObjectHost(views, descriptor);
  MatrixIdentity(&views->viewRecords[0].viewMatrix);
  views->viewRecords[0].viewMatrix.at(2, 2) = -1.0f;
  FightSceneSequence s;
  FightSceneGateJobGroup(&s, 13, 1);
  EXPECT_EQ(order, std::vector<int>({0, 1}));
}

// ---------------------------------------------------------------------------
// Sequence part.

TEST_F(FighterTest, SequencePartsRunTheirJobsOneAfterTheOther) {
  SequencePartParams params;
  InitSequenceParts(&params);
  EXPECT_EQ(params.words[0], 0);
  EXPECT_EQ(params.words[1], -1);
  EXPECT_EQ(params.words[2], -1);
  EXPECT_EQ(params.words[3], 1);
  params.words[0] = 5;
  params.words[2] = 7;
  std::vector<char> calls;
  SequencePart* part = ConstructSequencePart(AllocHeapBlock(sizeof(SequencePart), kAllocObject), params);
  EXPECT_EQ(CurrentSequencePart, part);
  EXPECT_EQ(IsSequencePartIdle(part), 1);
  auto* factory = NewHeapObject<CountingFactory>(2, &calls);
  SetPendingFactory(part, factory);
  EXPECT_EQ(IsSequencePartIdle(part), 0);
  SequencePartsStep(part);  // starts the job
  EXPECT_EQ(part->flagStarted, 1u);
  EXPECT_EQ(part->flagMatched, 0u);
  EXPECT_EQ(QuerySceneJobMatchAnswer(part), 7);
  SequencePartsStep(part);  // state 0: stays
  EXPECT_NE(part->job, nullptr);
  // A factory installed meanwhile starts in the step that ends the job.
  SetPendingFactory(part, NewHeapObject<CountingFactory>(5, &calls));
  SequencePartsStep(part);
  EXPECT_NE(part->job, nullptr);
  EXPECT_EQ(part->flagMatched, 1u);  // the new job answers 7 = word 2
  DeleteSequencePart(part, 1);
  EXPECT_EQ(CurrentSequencePart, nullptr);
  EXPECT_EQ(QuerySceneJobMatchAnswer(nullptr), -1);
}

// A job that says when it is deleted.
class NotingJob : public CountingJob {
 public:
  using CountingJob::CountingJob;
  ~NotingJob() override { ++deleted; }
  static inline int deleted = 0;
};
class NotingFactory : public SceneJobFactory {
 public:
  SceneJob* Create(int32_t) override { return NewHeapObject<NotingJob>(9, &calls); }
  static inline std::vector<char> calls;
};

// The resume entry deletes the running job, finished or not, and starts a
// pending factory in the same call; without a factory the part is idle.
// The constructor's steps, run again on a live part, delete what it holds,
// take the new words, clear the flags and publish the part again.
TEST_F(FighterTest, TheResumeEntryAndTheConstructorSteps) {
  NotingJob::deleted = 0;
  SequencePartParams params;
  InitSequenceParts(&params);
  SequencePart* part = ConstructSequencePart(AllocHeapBlock(sizeof(SequencePart), kAllocObject), params);
  ASSERT_NE(part, nullptr);
  SceneJobResumeEntry(part);  // nothing held: stays idle
  EXPECT_EQ(IsSequencePartIdle(part), 1);
  SetPendingFactory(part, NewHeapObject<NotingFactory>());
  SequencePartsStep(part);
  ASSERT_NE(part->job, nullptr);
  EXPECT_EQ(part->flagStarted, 1u);
  SetPendingFactory(part, NewHeapObject<NotingFactory>());
  SceneJobResumeEntry(part);  // the unfinished job goes, the next one starts
  EXPECT_EQ(NotingJob::deleted, 1);
  ASSERT_NE(part->job, nullptr);
  EXPECT_EQ(part->factory, nullptr);
  SceneJobResumeEntry(part);
  EXPECT_EQ(NotingJob::deleted, 2);
  EXPECT_EQ(IsSequencePartIdle(part), 1);
  SceneJobResumeEntry(nullptr);

  SetPendingFactory(part, NewHeapObject<NotingFactory>());
  SequencePartsStep(part);
  CurrentSequencePart = nullptr;
  const SequencePartParams next{{1, 0, 1, 1}};
  EXPECT_EQ(ConstructSequencePartCore(part, next), part);
  EXPECT_EQ(NotingJob::deleted, 3);
  EXPECT_EQ(part->job, nullptr);
  EXPECT_EQ(part->factory, nullptr);
  EXPECT_EQ(part->factoryArgument, 1);
  EXPECT_EQ(part->params.words[2], 1);
  EXPECT_EQ(part->flagStarted, 0u);
  EXPECT_EQ(part->flagMatched, 0u);
  EXPECT_EQ(CurrentSequencePart, part);
  // The base step takes only the factory argument.
  CurrentSequencePart = nullptr;
  const SequencePartParams other{{4, 4, 4, 4}};
  EXPECT_EQ(ConstructSequencePartBase(part, other), part);
  EXPECT_EQ(part->factoryArgument, 4);
  EXPECT_EQ(part->params.words[2], 1);
  EXPECT_EQ(CurrentSequencePart, nullptr);
  EXPECT_EQ(ConstructSequencePartCore(nullptr, next), nullptr);
  CurrentSequencePart = part;
  DeleteSequencePartCore(part, 1);
  EXPECT_EQ(CurrentSequencePart, nullptr);
}

}  // namespace
