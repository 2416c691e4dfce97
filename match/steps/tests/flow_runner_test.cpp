// The match-flow step runner: a chain of scripted steps, replacement within
// one update, the idle runner, clean-ups on early replacement and on the
// runner's destruction; the shared fades on the scene's fade task.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/global_task_list.h"
#include "engine/core/heap_object.h"
#include "engine/core/tests/test_heaps.h"
#include "match/events/task_fade.h"
#include "match/flow_statics.h"
#include "match/steps/flow_fades.h"
#include "match/steps/flow_state_machine.h"
#include "match/steps/match_step_data.h"
#include "render/display_timing.h"

namespace {

std::vector<std::string> gTrace;

// A step of a kind that finishes after `frames` updates and names `next`.
class ScriptedStep : public FlowState {
 public:
  ScriptedStep(int32_t kind, int32_t frames, int32_t next) : FlowState(kind), frames_(frames), next_(next) {}
  ~ScriptedStep() override { gTrace.push_back("delete " + std::to_string(stateId)); }
  void Enter() override { gTrace.push_back("enter " + std::to_string(stateId)); }
  void Update() override {
    gTrace.push_back("update " + std::to_string(stateId));
    --frames_;
  }
  int32_t Finished() override { return frames_ <= 0 ? 1 : 0; }
  int32_t ChosenNextId() override { return next_; }

 private:
  int32_t frames_;
  int32_t next_;
};

// Kind k lasts k % 3 frames (0: finishes at its first update) and leads to
// k + 1; kind 14 and kinds outside 1..20 are not made.
class ScriptedRunner : public FlowStateMachine {
 public:
  FlowState* CreateFlowState(int32_t id) override {
    if (id < 1 || id > 20 || id == 14) return nullptr;
    return NewHeapObject<ScriptedStep>(id, id % 3, id + 1);
  }
};

class FlowRunnerTest : public ::testing::Test {
 protected:
  FlowRunnerTest() { gTrace.clear(); }
  engine_test::ArenaHeaps heaps_{size_t(1) << 20};
};

TEST_F(FlowRunnerTest, AFinishedStepIsReplacedAndEnteredInTheSameUpdate) {
  ScriptedRunner runner;
  EXPECT_EQ(runner.IsFlowMachineIdle(), 1);
  runner.SetFlowState(3);  // finishes at its first update
  EXPECT_EQ(gTrace, (std::vector<std::string>{"enter 3"}));
  gTrace.clear();
  runner.UpdateFlowMachine();
  EXPECT_EQ(gTrace, (std::vector<std::string>{"update 3", "delete 3", "enter 4"}));
  gTrace.clear();
  runner.UpdateFlowMachine();  // kind 4 lasts one frame
  EXPECT_EQ(gTrace, (std::vector<std::string>{"update 4", "delete 4", "enter 5"}));
  gTrace.clear();
  runner.UpdateFlowMachine();  // kind 5 lasts two frames
  EXPECT_EQ(gTrace, (std::vector<std::string>{"update 5"}));
  EXPECT_EQ(runner.currentState->Id(), 5);
}

TEST_F(FlowRunnerTest, KindFourteenAndUnknownKindsLeaveTheRunnerIdle) {
  for (int32_t kind : {14, 0, 21, -1}) {
    SCOPED_TRACE(kind);
    ScriptedRunner runner;
    runner.SetFlowState(5);
    gTrace.clear();
    runner.SetFlowState(kind);
    EXPECT_EQ(gTrace, (std::vector<std::string>{"delete 5"}));
    EXPECT_EQ(runner.IsFlowMachineIdle(), 1);
    runner.UpdateFlowMachine();  // nothing to run
    EXPECT_EQ(gTrace.size(), 1u);
  }
}

TEST_F(FlowRunnerTest, DestroyingTheRunnerDeletesItsStepFirst) {
  auto* runner = NewHeapObject<ScriptedRunner>();
  runner->SetFlowState(8);
  gTrace.clear();
  DeleteHeapObject(static_cast<FlowStateMachine*>(runner), 1);
  EXPECT_EQ(gTrace, (std::vector<std::string>{"delete 8"}));
}

class FlowFadeTest : public FlowRunnerTest {
 protected:
  FlowFadeTest() {
    savedRate_ = gDisplayTiming.frameRate;
    gDisplayTiming.frameRate = 60;
    GlobalTaskList = &holder_;
    fade_ = NewHeapObject<TaskFADE>();
    TaskAppend(&root_, fade_);
  }
  ~FlowFadeTest() override {
    DeleteTaskList(&root_);
    GlobalTaskList = nullptr;
    gDisplayTiming.frameRate = savedRate_;
  }
  TaskBase root_{0u};
  GlobalTaskListHolder holder_{&root_};
  TaskFADE* fade_ = nullptr;
  uint32_t savedRate_ = 0;
};

TEST_F(FlowFadeTest, TheSharedFadesSetTheirColoursAndLengths) {
  ASSERT_EQ(SceneFadeTask(), fade_);
  struct Case {
    const char* name;
    void (*run)(TaskFADE*);
    uint32_t rate;
    FadeColour current, target;
    uint32_t frames;
  };
  const FadeColour black = PackColour(0, 0, 0, kFadeOpaque);
  const Case cases[] = {
      {"in 60", FadeInFromBlack, 60, black, 0, kFlowFadeFrames},
      {"in 50", FadeInFromBlack, 50, black, 0, kFlowFadeFrames * 5 / 6},
      {"out 60", FadeOutToBlack, 60, 0, black, kFlowFadeFrames},
      {"out 25", FadeOutToBlack, 25, 0, black, kFlowFadeFrames * 5 / 6},
      // The clear sets the colour at once after starting its fade: nothing runs.
      {"clear", ClearFade, 60, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    gDisplayTiming.frameRate = c.rate;
    DisableFade(fade_);  // the sequences enable the fade themselves
    fade_->currentColour = PackColour(1, 2, 3, 4);
    c.run(SceneFadeTask());
    EXPECT_EQ(fade_->enabled, 1);
    EXPECT_EQ(fade_->currentColour, c.current);
    EXPECT_EQ(fade_->targetColour, c.target);
    EXPECT_EQ(fade_->durationFrames, c.frames);
  }
  EXPECT_EQ(kFlowFadeFrames * 5 / 6, 6u);
}

TEST_F(FlowFadeTest, AFadeCountsAsFinishedPastItsDurationOnlyWhenItHasOne) {
  struct Case {
    uint32_t counter, duration, finished;
  };
  const Case cases[] = {{0, 0, 0}, {100, 0, 0}, {9, 8, 0}, {10, 8, 1}, {3, 1, 1}, {2, 1, 0}};
  for (const Case& c : cases) {
    fade_->frameCounter = c.counter;
    fade_->durationFrames = c.duration;
    EXPECT_EQ(FadeFinished(fade_), c.finished) << c.counter << " " << c.duration;
  }
  // Without a fade task a wait on it is over.
  EXPECT_EQ(FadeFinished(nullptr), 1u);
}

TEST(FlowActiveWordTest, TheStepsRaiseItToOneFromZeroOrBelow) {
  for (int32_t before : {-3, 0, 1, 30}) {
    FlowActiveWord = before;
    RaiseFlowActiveWord();
    EXPECT_EQ(FlowActiveWord, before <= 0 ? 1 : before) << before;
  }
  ResetSceneGlobals();
}

}  // namespace
