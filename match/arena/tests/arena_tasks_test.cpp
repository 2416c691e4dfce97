/*
 * Tests three small per-frame mechanisms: the handler chain with its idle flag, the 'STFL' task
 * that visits its members while the stage updates, and the 'CMVB' countdown that pushes a value to
 * the current scene object. Each test drives the steps by hand and compares a trace, a key list or
 * a list of pushes, so order counts as well as result. The fixtures install the globals these
 * functions look up and clear them again before the objects behind them go.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/heap_object.h"
#include "match/arena/bout/handler_chain.h"
#include "match/arena/bout/task_stfl.h"
#include "match/arena/stage/task_cmvb.h"
#include "match/arena/stage/task_gstg.h"
#include "match/arena/tests/arena_test_support.h"
#include "match/task_tags.h"
#include "match/tasks/scene_object_manager.h"

namespace {

using arena_test::ArenaTest;

// --- handler chain -------------------------------------------------------------

class TraceNode : public HandlerNode {
 public:
  // Writes one letter per call plus its own name into a string it does not own, so the string has
  // to outlive the node; the destructor writes too.
  TraceNode(std::string* trace, char name) : trace_(trace), name_(name) {}
  ~TraceNode() override { *trace_ += std::string("~") + name_; }
  void OnBegin() override { *trace_ += std::string("b") + name_; }
  void OnStepA() override { *trace_ += std::string("a") + name_; }
  void OnStepB() override { *trace_ += std::string("s") + name_; }
  void OnEnd() override { *trace_ += std::string("e") + name_; }

 private:
  std::string* trace_;
  char name_;
};

class HandlerChainTest : public ArenaTest {
 protected:
  HandlerChain Chain(std::initializer_list<char> names) {
    HandlerChain chain;
    // Points at the link to fill next, first the head and then each node's `next`, so nodes keep
    // the order of the names with no special case for the first. The caller owns the nodes and has
    // to clear the chain.
    HandlerNode** tail = &chain.head;
    for (char n : names) {
      *tail = NewHeapObject<TraceNode>(&trace_, n);
      tail = &(*tail)->next;
    }
    return chain;
  }
  std::string trace_;
};

TEST_F(HandlerChainTest, ACycleRunsEveryNodeInOrder) {
  HandlerChain chain = Chain({'x', 'y'});
  StepHandlerChainA(&chain);  // idle: nothing
  // Begins both nodes and sets the flag to 0, which is what lets the steps below through.
  CallHandlerTable(&chain);
  EXPECT_EQ(chain.idleFlag, 0u);
  StepHandlerChainA(&chain);
  StepHandlerChainB(&chain);
  EndHandlerChain(&chain);
  EndHandlerChain(&chain);  // once only
  StepHandlerChainB(&chain);
  // Begin, step A, step B and end, each for x and then y. The second end and the late step add
  // nothing, because the first end has set the idle flag back to 1.
  EXPECT_EQ(trace_, "bxbyaxaysxsyexey");
  EXPECT_EQ(chain.idleFlag, 1u);
  ClearHandlerChain(&chain);
  EXPECT_EQ(trace_, "bxbyaxaysxsyexey~x~y");
  EXPECT_EQ(chain.head, nullptr);
}

TEST_F(HandlerChainTest, AnEmptyChainBecomesIdleAndClearingItKeepsTheFlag) {
  HandlerChain chain;
  chain.idleFlag = 0;
  StepHandlerChainA(&chain);  // walks nothing
  // With no node to begin, the call leaves the chain idle, so the flag goes from 0 to 1.
  CallHandlerTable(&chain);
  EXPECT_EQ(chain.idleFlag, 1u);
  chain.idleFlag = 0;
  // Clearing deletes nodes but does not touch the flag, here still 0, so a caller cannot take a
  // cleared chain for an idle one.
  ClearHandlerChain(&chain);
  EXPECT_EQ(chain.idleFlag, 0u);
}

TEST_F(HandlerChainTest, AChainStartingBusyStepsAtOnce) {
  HandlerChain chain = Chain({'x'});
  chain.idleFlag = 0;
  // Step A looks at the flag and not at whether the nodes were begun: the trace has no 'b'.
  StepHandlerChainA(&chain);
  EXPECT_EQ(trace_, "ax");
  ClearHandlerChain(&chain);
}

TEST_F(HandlerChainTest, TheSingleHandlerBeginsOnlyBesideAnEmptyChain) {
  // Lives on the stack, so it must not be linked into a chain, whose clearing deletes its nodes;
  // the null head below confirms that.
  TraceNode single(&trace_, 's');
  HandlerChain empty;
  BeginSingleWhenChainEmpty(&empty, &single);
  EXPECT_EQ(trace_, "bs");
  EXPECT_EQ(empty.head, nullptr);
  EXPECT_EQ(empty.idleFlag, 1u);
  HandlerChain chain = Chain({'x'});
  // The chain has a node, so neither the single handler nor x is begun: the trace stays "bs" and
  // the flag 1.
  BeginSingleWhenChainEmpty(&chain, &single);
  EXPECT_EQ(trace_, "bs");
  EXPECT_EQ(chain.idleFlag, 1u);
  ClearHandlerChain(&chain);
  trace_.clear();
}

// --- 'STFL' and 'HIDC' ---------------------------------------------------------------

class CountingTask : public TaskBase {
 public:
  CountingTask() : TaskBase(FourCC("CNTx")) {}
  void Visit() override { ++visits; }
  int visits = 0;
};

class StflTest : public ArenaTest {
 protected:
  StflTest() {
    const uintptr_t params[3] = {kStageCreationFixedWords[0], kStageCreationFixedWords[1], 0};
    stage_ = NewHeapObject<TaskgSTG>(1u, params);
    SetStageUpdateEnabled(stage_, 1);
    ArenaObject = stage_;
    CreateTaskSTFL();
  }
  ~StflTest() override {
    // The task goes first, then the global, then the stage, so `ArenaObject` does not name a
    // deleted stage. The stage is deleted through `stage_` because a test may already have cleared
    // the global.
    DestroyTaskSTFL();
    ArenaObject = nullptr;
    DeleteTaskgSTG(stage_, 1);
  }
  HIDCTask* AddHidc(uintptr_t key) {
    auto* task = NewHeapObject<HIDCTask>(key);
    TaskAppend(GetTaskSTFL(), task);
    return task;
  }
  std::vector<uintptr_t> Keys() {
    std::vector<uintptr_t> keys;
    // Members of another kind appear as 9999, so the list shows their places too; no test may use
    // 9999 as a key.
    for (TaskBase* m = static_cast<TaskBase*>(GetTaskSTFL())->next; m != nullptr; m = m->next)
      keys.push_back(m->tag == kTagHIDC ? static_cast<HIDCTask*>(m)->hidcKey : 9999);
    return keys;
  }
  TaskgSTG* stage_;
};

TEST_F(StflTest, MembersAreVisitedOnlyWhileTheStageUpdates) {
  ASSERT_NE(GetTaskSTFL(), nullptr);
  EXPECT_EQ(static_cast<TaskBase*>(GetTaskSTFL())->tag, kTagSTFL);
  auto* counter = NewHeapObject<CountingTask>();
  TaskAppend(GetTaskSTFL(), counter);
  // The qualified name runs this base's `Run` directly, without virtual dispatch.
  GetTaskSTFL()->StflFramePart::Run();
  EXPECT_EQ(counter->visits, 1);
  SetStageUpdateEnabled(stage_, 0);
  GetTaskSTFL()->StflFramePart::Run();
  EXPECT_EQ(counter->visits, 1);
  // Each condition is restored before the next one is taken away, so each unchanged count has a
  // single cause: stage updates off, then member inactive, then no stage.
  SetStageUpdateEnabled(stage_, 1);
  counter->active = 0;
  GetTaskSTFL()->StflFramePart::Run();
  EXPECT_EQ(counter->visits, 1);
  counter->active = 1;
  ArenaObject = nullptr;
  GetTaskSTFL()->StflFramePart::Run();
  EXPECT_EQ(counter->visits, 1);
}

TEST_F(StflTest, HidcMembersGoOneAtATimeByKey) {
  TaskAppend(GetTaskSTFL(), NewHeapObject<CountingTask>());
  AddHidc(0);
  AddHidc(7);
  TaskAppend(GetTaskSTFL(), NewHeapObject<CountingTask>());
  AddHidc(5);  // a non-matching member before the matching one
  AddHidc(7);
  RemoveHidcTask(0);  // key 0 removes nothing
  EXPECT_EQ(Keys(), (std::vector<uintptr_t>{9999, 0, 7, 9999, 5, 7}));
  // One call removes one member, the first with the key; the 7 behind the 5 stays until the next
  // call.
  RemoveHidcTask(7);
  EXPECT_EQ(Keys(), (std::vector<uintptr_t>{9999, 0, 9999, 5, 7}));
  RemoveHidcTask(7);
  EXPECT_EQ(Keys(), (std::vector<uintptr_t>{9999, 0, 9999, 5}));
  RemoveHidcTask(7);  // none left: the walk ends
  RemoveHidcTask(42);
  EXPECT_EQ(Keys(), (std::vector<uintptr_t>{9999, 0, 9999, 5}));
  // Works with the stage switched off too.
  SetStageUpdateEnabled(stage_, 0);
  RemoveHidcTask(5);
  EXPECT_EQ(Keys(), (std::vector<uintptr_t>{9999, 0, 9999}));
}

TEST_F(StflTest, DestroyAndReleaseClearTheGlobal) {
  AddHidc(3);
  ReleaseStflTask();
  EXPECT_EQ(GetTaskSTFL(), nullptr);
  // Destroying and removing must both cope with the global already being null after the release.
  DestroyTaskSTFL();  // nothing held: nothing happens
  RemoveHidcTask(3);
  EXPECT_EQ(GetTaskSTFL(), nullptr);
}

// --- 'CMVB' ------------------------------------------------------------------------

class RecordingObject : public SceneObject {
 public:
  // Both test objects write to the same list, so it shows the pushes in time order but not which
  // object received one.
  explicit RecordingObject(int32_t objectId, std::vector<std::pair<float, uint32_t>>* pushes)
      : pushes_(pushes) {
    id = objectId;
  }
  void SetValue(float value, uint32_t word) override { pushes_->push_back({value, word}); }

 private:
  std::vector<std::pair<float, uint32_t>>* pushes_;
};

class CmvbTest : public ArenaTest {
 protected:
  CmvbTest() { gSceneObjectManager = &manager_; }
  // The manager is a member of this fixture, so the global is cleared before it is destroyed.
  ~CmvbTest() override { gSceneObjectManager = nullptr; }
  std::vector<std::pair<float, uint32_t>> pushes_;
  RecordingObject first_{1, &pushes_};
  RecordingObject second_{2, &pushes_};
  SceneObjectManager manager_;
  TaskCMVB task_;
};

TEST_F(CmvbTest, ANewTaskIsIdle) {
  EXPECT_EQ(task_.tag, kTagCMVB);
  EXPECT_EQ(task_.payload, &task_);
  EXPECT_EQ(task_.cmvbRemaining, 0);
  EXPECT_EQ(task_.cmvbTargetId, -1);
  EXPECT_EQ(task_.cmvbValue, kCmvbResetValue);
  EXPECT_EQ(task_.cmvbHold, 0u);
  manager_.currentObject = &first_;
  // A current object is there, so it is the remaining count of 0 that keeps this visit from
  // pushing.
  task_.Visit();
  EXPECT_TRUE(pushes_.empty());
}

TEST_F(CmvbTest, TenFramesLowerThenHoldThenReset) {
  manager_.currentObject = &first_;
  EXPECT_EQ(StartTaskCMVB(&task_, 0, 10, 8.0f), 1);
  // Ten frames have a first half of 5, over which the scaled start value is spread. The start
  // pushes 8.0 itself and the visits at n = 9 to 6 push one lowered value each, five pushes in
  // all.
  const float step = (kCmvbStepScale * 8.0f) / 5.0f;
  ASSERT_EQ(pushes_.size(), 1u);
  EXPECT_EQ(pushes_[0], (std::pair<float, uint32_t>{8.0f, 0u}));
  float expected = 8.0f;
  for (int n = 9; n >= 6; --n) {
    task_.Visit();
    // Subtracted step by step as a running value, so that the exact float comparison sees the same
    // rounding.
    expected -= step;
    ASSERT_EQ(pushes_.size(), size_t(11 - n)) << n;
    EXPECT_EQ(pushes_.back(), (std::pair<float, uint32_t>{expected, 0u}));
  }
  for (int n = 5; n >= 1; --n) task_.Visit();
  EXPECT_EQ(pushes_.size(), 5u);  // second half: the same object, no push
  task_.Visit();                  // n = 0, same object: still nothing
  EXPECT_EQ(pushes_.size(), 5u);
  EXPECT_EQ(task_.cmvbRemaining, 0);
  task_.Visit();
  EXPECT_EQ(pushes_.size(), 5u);
}

TEST_F(CmvbTest, AChangedObjectGetsTheValueAndTheEndGetsTheReset) {
  manager_.currentObject = &first_;
  StartTaskCMVB(&task_, 0, 4, 2.0f);
  task_.Visit();  // n = 3 > 2: lowered and pushed
  task_.Visit();  // n = 2: same object
  manager_.currentObject = &second_;
  // In the second half a push happens when the current object's id differs from the one stored: 2
  // against 1 here. The new id is then stored, so going back to the first object counts as a
  // change again.
  task_.Visit();  // n = 1: changed object: pushed
  EXPECT_EQ(task_.cmvbTargetId, 2);
  manager_.currentObject = &first_;
  task_.Visit();  // n = 0: changed object: the reset value
  ASSERT_EQ(pushes_.size(), 4u);
  EXPECT_EQ(pushes_[3], (std::pair<float, uint32_t>{kCmvbResetValue, 0u}));
  EXPECT_EQ(task_.cmvbTargetId, -1);
}

TEST_F(CmvbTest, HoldKeepsOnlyTheStartAndTheEnd) {
  manager_.currentObject = &first_;
  StartTaskCMVB(&task_, 1, 2, 3.0f);
  // The second number of a push is the hold word, 1 at the start; the reset at the end carries 0
  // even so.
  EXPECT_EQ(pushes_.back(), (std::pair<float, uint32_t>{3.0f, 1u}));
  task_.Visit();  // n = 1 > 1? no: second half, same object
  manager_.currentObject = &second_;
  task_.Visit();  // n = 0, changed: reset pushed even with hold
  ASSERT_EQ(pushes_.size(), 2u);
  EXPECT_EQ(pushes_[1], (std::pair<float, uint32_t>{kCmvbResetValue, 0u}));
}

TEST_F(CmvbTest, StartingWithoutAnObjectOrAManager) {
  EXPECT_EQ(StartTaskCMVB(&task_, 0, 6, 1.0f), 0);
  EXPECT_EQ(task_.cmvbTargetId, -1);
  // Without an object the start returns 0 and yet arms the countdown, so an object that appears
  // later still gets the value.
  EXPECT_EQ(task_.cmvbRemaining, 6);
  task_.Visit();  // n = 5 > 3: no object, nothing pushed
  task_.Visit();
  task_.Visit();  // n = 3: second half, still no object
  manager_.currentObject = &first_;
  task_.Visit();  // n = 2: the object appeared: pushed
  EXPECT_EQ(pushes_.size(), 1u);
  gSceneObjectManager = nullptr;
  TaskCMVB other;
  // Without a manager the start returns before it writes any field, unlike the case with no object
  // above.
  EXPECT_EQ(StartTaskCMVB(&other, 0, 6, 1.0f), 0);
  EXPECT_EQ(other.cmvbRemaining, 0);  // fields unchanged
  other.cmvbRemaining = 3;
  other.Visit();
  EXPECT_EQ(other.cmvbRemaining, 2);  // counted, nothing else
}

TEST_F(CmvbTest, CountsOfZeroAndOneHaveAZeroStep) {
  manager_.currentObject = &first_;
  for (int32_t frames : {0, 1}) {
    StartTaskCMVB(&task_, 0, frames, 5.0f);
    // Integer halving gives 0 for both counts, so the step has to be set to 0 instead of being
    // divided by the half.
    EXPECT_EQ(task_.cmvbHalf, 0);
    EXPECT_EQ(task_.cmvbStep, 0.0f);
  }
}

TEST_F(CmvbTest, RestartKeepsHold) {
  manager_.currentObject = &first_;
  StartTaskCMVB(&task_, 1, 8, 4.0f);
  // Ends the countdown and forgets the target, but the hold word from the last start stays at 1.
  task_.Restart();
  EXPECT_EQ(task_.cmvbHold, 1u);
  EXPECT_EQ(task_.cmvbRemaining, 0);
  EXPECT_EQ(task_.cmvbTargetId, -1);
  EXPECT_EQ(task_.cmvbHalf, 0);
  EXPECT_EQ(task_.cmvbStep, kCmvbResetValue);
}

TEST_F(CmvbTest, TheStageStartsItsTask) {
  manager_.currentObject = &first_;
  // Needs both a stage and a 'CMVB' task in that stage's list. The test adds them one after the
  // other, and the push comes with the third call, once both are there.
  StartStageCMVB(0, 10, 1.0f);  // no stage: nothing
  EXPECT_TRUE(pushes_.empty());
  const uintptr_t params[3] = {0, 0, 0};
  TaskgSTG* stage = NewHeapObject<TaskgSTG>(1u, params);
  ArenaObject = stage;
  StartStageCMVB(0, 10, 1.0f);  // no task: nothing
  EXPECT_TRUE(pushes_.empty());
  auto* task = NewHeapObject<TaskCMVB>();
  stage->Append(task);
  StartStageCMVB(0, 10, 1.0f);
  EXPECT_EQ(pushes_.size(), 1u);
  EXPECT_EQ(task->cmvbRemaining, 10);
  ArenaObject = nullptr;
  DeleteTaskgSTG(stage, 1);
}

}  // namespace
