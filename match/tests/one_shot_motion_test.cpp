// The one-shot motion task: start, the hold of the 'S4AT' events, the run
// to its end and back to standby, the abort word and the stop.
#include <gtest/gtest.h>

#include "base/blob.h"
#include "match/events/task_s4at.h"
#include "match/fighter/control_record.h"
#include "match/motion/motion_data.h"
#include "match/motion/task_motp.h"
#include "match/task_tags.h"
#include "match/tests/fighter_test_support.h"

namespace {

using fighter_test::RecordingLmog;

// Hangs a recording motion layer task and a real 'S4AT' task on the actor's task root, so that the
// tests can read the hold word that the one-shot task saves and gives back.
class OneShotTest : public fighter_test::FighterTest {
 protected:
  OneShotTest() : lmog_(&actor_), s4at_(&actor_.taskRoot) {
    TaskAppend(&actor_.taskRoot, &lmog_);
    TaskAppend(&actor_.taskRoot, &s4at_);
    actor_.taskLinks[kTaskLinklMoG] = &lmog_;
    StoreBE16(record_ + 8, 10);  // a motion of ten keys
    lmog_.layerMotionRecord = record_;
  }
  // Deleting a leftover motion task writes the saved word back into s4at_, so it comes before the
  // unlinking. The unlinking then keeps the actor's list from reaching members that are already
  // destroyed.
  ~OneShotTest() override {
    if (actor_.motionTaskList != nullptr) {
      if (TaskBase* t = FindTaskByTag(actor_.motionTaskList, FourCC("MotP"))) {
        DeleteTaskMotP(static_cast<TaskMotP*>(t->payload), 1);
      }
    }
    TaskUnlink(&s4at_);
    TaskUnlink(&lmog_);
  }
  TaskMotP* Task() {
    if (actor_.motionTaskList == nullptr) return nullptr;
    TaskBase* t = FindTaskByTag(actor_.motionTaskList, FourCC("MotP"));
    return t != nullptr ? static_cast<TaskMotP*>(t->payload) : nullptr;
  }
  int CountTasks() {
    int n = 0;
    for (TaskBase* t = actor_.motionTaskList; t != nullptr; t = t->next) n += t->tag == FourCC("MotP");
    return n;
  }

  // Declared first, so it is built before the tasks that take its address and destroyed after
  // them.
  Actor actor_;
  uint8_t record_[kPackedEntryBytes] = {};
  RecordingLmog lmog_;
  TaskS4AT s4at_;
};

TEST_F(OneShotTest, TwoStartsLeaveOneTaskAndTheHoldWordComesBack) {
  s4at_.gateState = 0;
  const float pose[4] = {1.0f, 2.0f, 3.0f, 1.0f};
  // The bit above the low 16 is dropped from the id: 0x12345 becomes 0x2345.
  StartOneShotMotion(&actor_, 0x12345, 0x101, 2, pose);
  EXPECT_EQ(int32_t(actor_.actionId), 0x2345);
  EXPECT_EQ(actor_.position.y, 2.0f);
  EXPECT_EQ(s4at_.gateState, 1);
  ASSERT_NE(Task(), nullptr);
  EXPECT_EQ(Task()->savedS4atHold, 0u);
  // The old task must go before the new one saves the gate word. Saved too early, the word would
  // be 1, and the last delete would leave the events held instead of putting back 0.
  StartOneShotMotion(&actor_, 0x44, 0, 0, nullptr);
  EXPECT_EQ(CountTasks(), 1);
  EXPECT_EQ(Task()->savedS4atHold, 0u);  // the first one gave the word back first
  EXPECT_EQ(s4at_.gateState, 1);
  EXPECT_EQ(actor_.position.y, 2.0f);  // no pose: unchanged
  EXPECT_EQ(int32_t(actor_.actionId), 0x44);
  DeleteTaskMotP(Task(), 1);
  EXPECT_EQ(s4at_.gateState, 0);
  EXPECT_EQ(int32_t(actor_.controlRecord[kControlWordB]), 1);
}

TEST_F(OneShotTest, TheMotionRunsItsCourseThenStandby) {
  StartOneShotMotion(&actor_, 0x44, 0, 0, nullptr);
  TaskMotP* task = Task();
  ASSERT_NE(task, nullptr);
  task->Run();  // time 0 is below the motion's length: holding from now
  EXPECT_EQ(task->phase, 1);
  EXPECT_EQ(int32_t(actor_.controlRecord[kControlWordB]), 0);
  // ASSERT, not EXPECT: if the task ended early, the next Run would go through a dangling pointer.
  for (int frame = 0; frame < kOneShotHoldFrames; ++frame) {
    task->Run();
    ASSERT_EQ(Task(), task) << frame;
  }
  EXPECT_EQ(int32_t(actor_.actionId), 0x44);
  // Run deletes its own task here, so from now on only Task() may be used, not the saved pointer.
  task->Run();  // the eleventh frame of the hold
  EXPECT_EQ(Task(), nullptr);
  EXPECT_EQ(int32_t(actor_.actionId), kStandbyActionId);
  EXPECT_EQ(int32_t(actor_.controlRecord[kControlWordB]), 1);
  EXPECT_EQ(actor_.position.w, 1.0f);
  EXPECT_EQ(actor_.position.x, 0.0f);
}

TEST_F(OneShotTest, TheAbortWordEndsTheMotionAtOnce) {
  StartOneShotMotion(&actor_, 0x44, 0, 0, nullptr);
  lmog_.layerMotionRecord = nullptr;  // length 0: the transition test never passes
  // Time 5 is not below length 0, so the phase stays 0 and only the abort word can end the task.
  actor_.requestTime = 5.0f;
  Task()->Run();
  EXPECT_EQ(Task()->phase, 0);
  actor_.controlRecord[kWordA] = 1;
  Task()->Run();
  EXPECT_EQ(Task(), nullptr);
  // The abort word is used up: it reads 0 again, so it can't end the next motion as well.
  EXPECT_EQ(int32_t(actor_.controlRecord[kWordA]), 0);
  EXPECT_EQ(int32_t(actor_.controlRecord[kControlWordB]), 1);
  EXPECT_EQ(int32_t(actor_.actionId), kStandbyActionId);
}

TEST_F(OneShotTest, StopResetsWithOrWithoutATask) {
  StopOneShotMotion(&actor_);  // no motion list: only the reset
  EXPECT_EQ(int32_t(actor_.actionId), kStandbyActionId);
  StartOneShotMotion(&actor_, 0x44, 0, 0, nullptr);
  StopOneShotMotion(&actor_);
  EXPECT_EQ(Task(), nullptr);
  EXPECT_EQ(int32_t(actor_.actionId), kStandbyActionId);
  EXPECT_EQ(s4at_.gateState, 0);
  StopOneShotMotion(nullptr);
}

}  // namespace
