// Step sequences, the stage load sequence and the play-area tracker.
#include <gtest/gtest.h>
#include <spdlog/sinks/ostream_sink.h>

#include <sstream>
#include <string>
#include <vector>

#include "engine/core/global_task_list.h"
#include "engine/core/heap_object.h"
#include "engine/core/log.h"
#include "engine/core/log_lines.h"
#include "engine/text/text_table.h"
#include "match/actor_table.h"
#include "match/actors/actor.h"
#include "match/arena/bout/bout_base_steps.h"
#include "match/arena/bout/bout_steps.h"
#include "match/arena/bout/match_flow_machine.h"
#include "match/arena/stage/stage_jobs.h"
#include "match/cmif/task_cmwo.h"
#include "match/flow_statics.h"
#include "match/ring_data.h"
#include "match/stage/play_area_tracker.h"
#include "match/stage/stage_load_sequence.h"
#include "match/stage/step_sequence.h"
#include "match/stage/tests/stage_test_texts.h"
#include "match/tasks/group15_task.h"
#include "match/tests/fighter_test_support.h"
#include "screens/ingame/bout_flow_list.h"
#include "screens/ingame/in_game_flow_task.h"
#include "screens/ingame_screens/elements/flow_resource_holder.h"

namespace {

using fighter_test::FighterTest;

// A step sequence that records what the frame handler asks and runs.
class RecordingSequence : public StepSequence {
 public:
  RecordingSequence() : StepSequence(5) {}
  int32_t IsReady() override {
    ++readyAsks;
    return ready;
  }
  int32_t GetStep() override {
    ++stepAsks;
    return step;
  }
  int32_t RunFirstStep() override { return Ran(0); }
  int32_t RunSecondStep() override { return Ran(1); }
  int32_t RunThirdStep() override { return Ran(2); }
  int32_t RunFourthStep() override { return Ran(3); }
  int32_t Ran(int32_t s) {
    ran.push_back(s);
    return 0;
  }
  int32_t ready = 1;
  int readyAsks = 0;
  int stepAsks = 0;
  std::vector<int32_t> ran;
};

TEST(StepSequenceTest, RunsTheCurrentStepWhileReadyAndNotStopped) {
  RecordingSequence s;
  s.stopped = 1;
  s.Run();
  EXPECT_EQ(s.readyAsks, 0);
  EXPECT_EQ(s.stepAsks, 0);
  s.stopped = 0;
  s.ready = 0;
  s.Run();
  EXPECT_EQ(s.readyAsks, 1);
  EXPECT_TRUE(s.ran.empty());
  s.ready = 1;
  for (int32_t step = 0; step < 6; ++step) {
    s.step = step;
    s.Run();
  }
  EXPECT_EQ(s.ran, (std::vector<int32_t>{0, 1, 2, 3}));
  FinishSteps(&s);
  s.ran.clear();
  s.Run();
  EXPECT_TRUE(s.ran.empty());
}

// A load sequence whose job A comes from a counter of creations; its jobs
// are plain multi-state jobs whose every state completes at once.
class JobSequence : public LoadStepSequence {
 public:
  JobSequence() : LoadStepSequence(5) {}
  StageJob* CreateJobA() override {
    ++created;
    return giveJob ? NewHeapObject<StageJob>() : nullptr;
  }
  StageJob* CreateJobB() override { return NewHeapObject<StageJob>(); }
  int32_t RunFirstStep() override { return RunJobAStep(this); }
  int32_t RunSecondStep() override { return RunJobBStep(this); }
  bool giveJob = true;
  int created = 0;
};

class LoadStepTest : public FighterTest {};

TEST_F(LoadStepTest, SevenStateJobOverEightCallsThenTheNextStep) {
  JobSequence s;
  for (int call = 1; call <= 7; ++call) {
    EXPECT_EQ(RunJobAStep(&s), 0) << call;
    ASSERT_NE(s.jobA, nullptr);
    EXPECT_EQ(s.jobA->state, call);
  }
  EXPECT_EQ(s.step, 0);
  EXPECT_EQ(RunJobAStep(&s), 1);  // the eighth call deletes it and advances
  EXPECT_EQ(s.jobA, nullptr);
  EXPECT_EQ(s.step, 1);
  EXPECT_EQ(s.created, 1);
  // A job that cannot be made skips its step in the same call.
  JobSequence none;
  none.giveJob = false;
  EXPECT_EQ(RunJobAStep(&none), 1);
  EXPECT_EQ(none.step, 1);
}

TEST_F(LoadStepTest, DeletingASequenceDeletesItsLiveJobs) {
  auto* s = NewHeapObject<JobSequence>();
  s->step = 1;
  s->Run();
  ASSERT_NE(s->jobB, nullptr);
  EXPECT_EQ(s->jobB->state, 1);
  DeleteLoadStepSequence(s, 1);  // frees the job too (the heaps check leaks)
}

class StageLoadTest : public FighterTest {
 protected:
  StageLoadTest() {
    rootList_.first = &root_;
    GlobalTaskList = &rootList_;
    GameModeWord = 1;
    texts_.registry = &noTexts_;
    gBoutStepPorts = BoutStepPorts{};
    gBoutStepPorts.createFlowList = &CreateBoutFlowList;
    gBoutStepPorts.resetFlowList = &ResetBoutFlowList;
  }
  ~StageLoadTest() override {
    DeleteTaskList(&root_);
    GlobalTaskList = nullptr;
    GameModeWord = 0;
    if (CurrentSequencePart != nullptr) DeleteSequencePart(CurrentSequencePart, 1);
    DestroyDeferredCueTask();
    gBoutStepPorts = BoutStepPorts{};
    gFlowList = gFlowSubScreenHolder = nullptr;
    // The in-game flow's holder, which the scene set-up's flow list makes,
    // outlives a match but not the test's heaps.
    if (FlowResourceHolderGlobal != nullptr) DeleteHeapObject(FlowResourceHolderGlobal, 1);
    FlowResourceHolderGlobal = nullptr;
  }
  TaskBase root_{0u};
  GlobalTaskListHolder rootList_;
  stage_test::NoTexts noTexts_;
  TextTable texts_{0, "TEST", 6, 0};
};

// The steps: job A, the holder wait, job B, the hand-over; and the kind that
// leaves the match flow idle.
constexpr int32_t kHolderStep = 1;
constexpr int32_t kReleaseStep = 2;
constexpr int32_t kFlowIdleKind = 14;

TEST_F(StageLoadTest, SetsTheBoutUpWaitsForTheHolderReleasesTheBoutAndHandsOver) {
  SequencePartParams params;
  InitSequenceParts(&params);
  ConstructSequencePart(AllocHeapBlock(sizeof(SequencePart), kAllocObject), params);
  StageLoadSequence* s =
      ConstructStageLoadSequence(AllocHeapBlock(sizeof(StageLoadSequence), kAllocObject), 9);
  ASSERT_NE(s, nullptr);
  EXPECT_NE(stageHolder, nullptr);
  EXPECT_EQ(s->holder, stageHolder);
  // The holder is the match flow runner, started at kind 1.
  EXPECT_EQ(stageHolder, gMatchFlowMachine);
  EXPECT_EQ(CurrentFlowStateId(stageHolder), 1);
  EXPECT_NE(gDeferredCueTask, nullptr);
  EXPECT_NE(GetCmwoPayload(), nullptr);
  EXPECT_EQ(stageSequenceActive, 1u);
  EXPECT_EQ(stageTimerA, kStageTimerLoading);
  EXPECT_EQ(stageTimerB, kStageTimerLoading);
  // Job A, the bout's set-up, runs before the match flow takes a step.
  int frames = 0;
  while (s->step < kHolderStep && frames < 1000) {
    s->Run();
    ++frames;
  }
  EXPECT_EQ(s->step, kHolderStep);
  EXPECT_EQ(CurrentFlowStateId(stageHolder), 1);
  EXPECT_NE(gCounterRecord, nullptr);
  // The in-game flow's holder and its task are there before the match.
  ASSERT_NE(FlowResourceHolderGlobal, nullptr);
  EXPECT_NE(InGameFlowHolder, nullptr);
  EXPECT_EQ(FlowResourceHolderGlobal->inGameFlow, InGameFlowHolder);
  // The holder is waited for while the match flow holds a step; each new
  // step is named in the log.
  std::ostringstream lines;
  auto sink = std::make_shared<spdlog::sinks::ostream_sink_mt>(lines);
  EngineLog().sinks().push_back(sink);
  for (int i = 0; i < 10; ++i) s->Run();
  EngineLog().sinks().pop_back();
  EXPECT_EQ(s->step, kHolderStep);
  EXPECT_EQ(CurrentSequencePart->factory, nullptr);
  EXPECT_NE(CurrentFlowStateId(stageHolder), 0);
  EXPECT_NE(lines.str().find(LOGLINE_MATCH_FLOW_STEP(1, 2)), std::string::npos) << lines.str();
  // Once the flow is idle the holder is done: the next frame moves on to
  // job B, the bout's release (6 frames), and the one after hands over.
  stageHolder->SetFlowState(kFlowIdleKind);
  s->Run();
  EXPECT_EQ(s->step, kReleaseStep);
  frames = 0;
  while (s->step == kReleaseStep && frames < 100) {
    s->Run();
    ++frames;
  }
  EXPECT_EQ(frames, 6);
  EXPECT_EQ(gCounterRecord, nullptr);
  EXPECT_EQ(CurrentSequencePart->factory, nullptr);
  s->Run();
  EXPECT_NE(CurrentSequencePart->factory, nullptr);
  EXPECT_EQ(s->Step(), kSceneJobFinished);
  DeleteStageLoadSequence(s, 1);
  EXPECT_EQ(stageHolder, nullptr);
  EXPECT_EQ(gDeferredCueTask, nullptr);
  EXPECT_EQ(stageTimerA, kStageTimerLoading);
  EXPECT_EQ(stageTimerB, kStageTimerAfter);
}

TEST_F(StageLoadTest, TheSharedHolderIsFreedOnceAndModeSixKeepsTheGroupTask) {
  GameModeWord = kStageModeWithoutDeferredCue;
  auto* first = NewHeapObject<StageLoadSequence>(9);
  auto* second = NewHeapObject<StageLoadSequence>(9);
  EXPECT_EQ(first->holder, second->holder);
  EXPECT_EQ(gDeferredCueTask, nullptr);
  DeleteStageLoadSequence(first, 1);
  EXPECT_EQ(stageHolder, nullptr);
  DeleteStageLoadSequence(second, 1);  // the holder is not freed again
  auto* third = NewHeapObject<StageLoadSequence>(9);
  EXPECT_NE(stageHolder, nullptr);
  DeleteStageLoadSequence(third, 1);
}

TEST(StageMarksTest, TestGlobalA) {
  const uint32_t marks[4][2] = {{1, 2}, {2, 1}, {3, 0}, {0, 0}};
  for (const auto& m : marks) {
    sequenceMarkA = m[0];
    EXPECT_EQ(TestGlobalA(), int32_t(m[1]));
  }
  sequenceMarkA = 0;
}

class PlayAreaTest : public FighterTest {
 protected:
  PlayAreaTest() {
    playAreaTracker = ConstructPlayAreaTracker(AllocHeapBlock(sizeof(PlayAreaTracker), kAllocObject));
    SetActorTableEntry(0, &a_);
    SetActorTableEntry(1, &b_);
    PlayModeAux = 0;
  }
  ~PlayAreaTest() override {
    DeletePlayAreaTracker(playAreaTracker, 1);
    PlayModeAux = 0;
  }
  void Place(float ax, float bx) {
    a_.position = {ax, 0.0f, ax, 1.0f};
    b_.position = {bx, 0.0f, bx, 1.0f};
  }
  Actor a_, b_;
};

TEST_F(PlayAreaTest, CentreFollowsWithinTheLimitAndBlocksForOneFrame) {
  PlayAreaTracker* t = playAreaTracker;
  Place(-1.0f, 1.0f);
  t->Run();
  EXPECT_EQ(t->centre.x, 0.0f);  // symmetric: the midpoint is the centre
  Place(1.0f, 3.0f);
  t->Run();
  EXPECT_FLOAT_EQ(t->centre.x, 2.0f * kPlayAreaFollowRate);
  EXPECT_FLOAT_EQ(t->centre.z, 2.0f * kPlayAreaFollowRate);
  // The far fighter beyond the follow limit holds the centre.
  const float before = t->centre.x;
  Place(before - kPlayAreaFollowLimit - 1.0f, before + kPlayAreaFollowLimit + 20.0f);
  t->Run();
  EXPECT_EQ(t->centre.x, before);
  // A block lasts one update; a push of 0 blocks nothing.
  Place(1.0f, 3.0f);
  BlockFollowX(0.0f);
  EXPECT_EQ(t->blockIncreaseX, 0u);
  BlockFollowX(1.0f);
  t->Run();
  EXPECT_EQ(t->centre.x, before);
  EXPECT_EQ(t->blockIncreaseX, 0u);
  t->Run();
  EXPECT_GT(t->centre.x, before);
  // The sub-state holds everything, the block words too.
  PlayModeAux = 1;
  BlockFollowZ(-1.0f);
  const float x = t->centre.x;
  t->Run();
  EXPECT_EQ(t->centre.x, x);
  EXPECT_EQ(t->blockDecreaseZ, 1u);
}

TEST_F(PlayAreaTest, HiddenActorsCountOnlyForZ) {
  PlayAreaTracker* t = playAreaTracker;
  Place(0.0f, 0.0f);
  b_.position = {3.0f, 0.0f, 3.0f, 1.0f};
  b_.hiddenByte = 1;
  t->Run();
  EXPECT_EQ(t->centre.x, 0.0f);
  EXPECT_GT(t->centre.z, 0.0f);
}

TEST(PlayAreaAbsentTest, OriginWithoutATracker) {
  ASSERT_EQ(playAreaTracker, nullptr);
  const Vector4* c = GetPlayAreaCentre();
  EXPECT_EQ(c->x, 0.0f);
  EXPECT_EQ(c->w, 1.0f);
  BlockFollowX(1.0f);
  BlockFollowZ(-1.0f);
}

}  // namespace
