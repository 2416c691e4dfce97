// The 'CCBO' pad command task, end to end on two actors: a pad press read
// from a scripted device opens the follow-up inside the window the action
// record gives, a command row of the data starts the follow-up through the
// actor's motion decision, and the window's closing rules.
#include <gtest/gtest.h>

#include "engine/core/tests/test_heaps.h"
#include "engine/foundation/button_state.h"
#include "engine/foundation/heap_new.h"
#include "engine/foundation/table_a.h"
#include "engine/indexed_registry.h"
#include "match/actor_table.h"
#include "match/actors/actor.h"
#include "match/condition/task_cpro.h"
#include "match/motion/actor_lookups.h"
#include "match/pad/task_gpad.h"
#include "match/task_data.h"
#include "match/task_tags.h"
#include "match/tasks/pad_conditions.h"
#include "match/tasks/task_ccbo.h"
#include "tools/fixtures/table_a_writer.h"

namespace {

constexpr int32_t kPunch = 2300;
constexpr int32_t kFollowUp = 2310;

class CcboTest : public ::testing::Test {
 protected:
  CcboTest() {
    ClearActorTable();
    entries_[0] = &device_;
    registry_.entries = entries_;
    registry_.config.count = 1;
    gIndexedRegistry = &registry_;
    CreateTableA();
    const auto file = fixtures::WriteTableAFile({{uint16_t(kPunch), 0, 0, 0, 0, 0, 0, 0, 0, 30, 5},
                                                 {uint16_t(kFollowUp), 0, 0, 0, 0, 0, 0, 0, 0, 40, 12},
                                                 {2320, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}});
    ReloadTableA(file.data(), uint32_t(file.size()));
    a_.opponent = &b_;
    b_.opponent = &a_;
    a_.actionId = kPunch;
    pad_ = CreateTaskgPAD(&a_);
    TaskAppend(&a_.taskRoot, pad_);
    cpro_.payload = &cpro_;
    a_.taskLinks[kTaskLinkCPRO] = &cpro_;
    // The data's first row steps to the 'CPRO' entry it names.
    SetCproHalfword(&a_, int32_t(task_data::CcboCommandTable()[0].stepWord), kFollowUp);
    ccbo_ = ConstructTaskCCBO(NewObjectBlock(sizeof(TaskCCBO)), &a_);
    a_.auxTaskList->Append(ccbo_);
  }
  ~CcboTest() override {
    DeleteTaskList(a_.auxTaskList);
    DestroyTableA();
    registry_.entries = nullptr;
    registry_.config.count = 0;
    gIndexedRegistry = nullptr;
    ClearActorTable();
  }
  // One frame: the pad samples the device, then the task runs.
  void Frame(float motionFrame, bool button0) {
    a_.motionFrame = motionFrame;
    device_.buttons = button0 ? 1u : 0u;
    GpadUpdate(pad_);
    TaskCCBOUpdate(ccbo_);
  }

  engine_test::ArenaHeaps heaps_{size_t(2) << 20};
  ButtonState device_;
  ButtonState* entries_[1] = {};
  IndexedRegistry registry_{nullptr};
  Actor a_, b_;
  TaskCPRO cpro_{&a_, nullptr, nullptr};
  TaskgPAD* pad_ = nullptr;
  TaskCCBO* ccbo_ = nullptr;
};

TEST_F(CcboTest, APadPressInsideTheWindowStartsTheRowsFollowUp) {
  ASSERT_EQ(ccbo_->padTask, pad_);
  EXPECT_EQ(RequestCcboCommand(ccbo_, task_data::CcboCommandTable()[0].requestCode), 1);
  EXPECT_EQ(ccbo_->startFrame, 5);
  EXPECT_EQ(ccbo_->endFrame, 30);
  EXPECT_EQ(RequestCcboCommand(ccbo_, 1), 0);  // one window at a time

  Frame(1.0f, false);
  EXPECT_EQ(ccbo_->nextCode, task_data::kCcboIdleNextCode);
  Frame(2.0f, true);  // pressed before the start frame: the row's next code is armed
  EXPECT_EQ(ccbo_->nextCode, task_data::CcboCommandTable()[0].nextCode);
  EXPECT_EQ(int32_t(a_.actionId), kPunch);
  Frame(4.9f, true);  // still before the start frame
  EXPECT_EQ(int32_t(a_.actionId), kPunch);
  Frame(5.0f, true);  // the armed row matches by its next code
  EXPECT_EQ(int32_t(a_.actionId), kFollowUp);
  EXPECT_EQ(a_.counterWord, 1);
  EXPECT_EQ(ccbo_->startFrame, 12);
  EXPECT_EQ(ccbo_->endFrame, 40);
  EXPECT_EQ(ccbo_->recordedAction, uint32_t(kFollowUp));
  EXPECT_EQ(ccbo_->state, TaskCCBO::kCcboWindowOpen);  // the window stays open for a further follow-up
  Frame(6.0f, false);
  EXPECT_EQ(ccbo_->state, TaskCCBO::kCcboWindowOpen);
}

TEST_F(CcboTest, ClosingRules) {
  // A record with 0 in both frame fields: the window is over at once.
  a_.actionId = 2320;
  EXPECT_EQ(RequestCcboCommand(ccbo_, 1), 1);
  EXPECT_EQ(ccbo_->startFrame, task_data::kCcboNoFrame);
  Frame(1.0f, false);
  EXPECT_EQ(ccbo_->state, TaskCCBO::kCcboIdle);
  EXPECT_EQ(ccbo_->nextCode, task_data::kCcboIdleNextCode);

  // No record: the state and the code stay until the update closes it.
  a_.actionId = 2399;
  EXPECT_EQ(RequestCcboCommand(ccbo_, 2), 0);
  EXPECT_EQ(ccbo_->state, TaskCCBO::kCcboWindowOpen);
  EXPECT_EQ(ccbo_->requestCode, 2u);
  Frame(1.0f, false);
  EXPECT_EQ(ccbo_->state, TaskCCBO::kCcboIdle);

  // Without an opponent an open window is reset.
  a_.actionId = kPunch;
  RequestCcboCommand(ccbo_, 1);
  a_.opponent = nullptr;
  Frame(1.0f, false);
  EXPECT_EQ(ccbo_->state, TaskCCBO::kCcboIdle);
  a_.opponent = &b_;

  // The bout control word dropping from 1 resets it.
  RequestCcboCommand(ccbo_, 1);
  a_.boutControlWord = 0;
  Frame(6.0f, true);
  EXPECT_EQ(ccbo_->state, TaskCCBO::kCcboIdle);
  EXPECT_EQ(int32_t(a_.actionId), kPunch);
}

TEST_F(CcboTest, TimingQueries) {
  RequestCcboCommand(ccbo_, 1);
  a_.motionFrame = 5.0f;
  EXPECT_EQ(CcboStartReached(ccbo_), 1);
  EXPECT_EQ(CcboEndReached(ccbo_), 0);
  a_.actionId = 2750;  // no follow-up starts during 2700..2799
  EXPECT_EQ(CcboStartReached(ccbo_), 0);
  a_.actionId = kPunch;
  // A start frame of 3 and the lead of 15: the arming threshold is 1.
  ccbo_->startFrame = 3;
  a_.motionFrame = 1.0f;
  CcboArmNextCode(ccbo_, 4);
  EXPECT_EQ(ccbo_->nextCode, 4u);
  a_.motionFrame = 0.5f;
  CcboArmNextCode(ccbo_, 6);
  EXPECT_EQ(ccbo_->nextCode, 4u);
  EXPECT_EQ(ActorInCcboAction(nullptr, &a_), 1);
  ResetTaskCCBO(ccbo_);
  EXPECT_EQ(ActorInCcboAction(nullptr, &a_), 0);
  EXPECT_EQ(ccbo_->nextCode, task_data::kCcboIdleNextCode);
}

TEST(PadConditions, EachForwardsItsCommandsPredicate) {
  engine_test::ArenaHeaps heaps(size_t(1) << 20);
  Actor actor;
  TaskgPAD pad(&actor);
  for (uint32_t id = 14; id <= 41; ++id) {
    pad.pressedNow = 0;
    EXPECT_EQ(kPadConditions[id - 14](&pad), 0) << id;
  }
  pad.pressedNow = 0xF;  // every face button pressed now
  pad.padWord = 0xF;
  EXPECT_EQ(PadCondition<14>(&pad), 1);
  EXPECT_EQ(PadCondition<20>(&pad), 1);
  EXPECT_EQ(PadCondition<16>(&pad), 0);  // the stick is not toward the facing
}

}  // namespace
