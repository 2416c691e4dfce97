// The records the motion-request filters read: the actor's controller and
// its mode word, and its 'CPRO' task's kind byte and style code.
#include "match/actors/motion_decision_records.h"

#include <gtest/gtest.h>

#include "engine/core/dispatcher.h"
#include "engine/core/heap_object.h"
#include "engine/core/tests/boot_dispatcher.h"
#include "engine/core/tests/test_heaps.h"
#include "match/actors/actor.h"
#include "match/actors/actor_round.h"
#include "match/cmif/task_cmif.h"
#include "match/condition/task_cpro.h"
#include "match/fighter/character.h"

namespace {

class MotionDecisionRecordsTest : public ::testing::Test {
 protected:
  MotionDecisionRecordsTest() {
    engine_test::CreateBootEventDispatcher();
    actor_ = NewHeapObject<Actor>();
  }
  ~MotionDecisionRecordsTest() override {
    actor_->taskLinks[kTaskLinkCPRO] = nullptr;
    actor_->controllerObject = nullptr;
    DeleteActor(actor_, 1);
    DestroyEventDispatcher();
  }

  engine_test::ArenaHeaps heaps_{size_t(16) << 20};
  Actor* actor_ = nullptr;
};

TEST_F(MotionDecisionRecordsTest, WithoutRecordsNothingIsSet) {
  EXPECT_EQ(ActorAuxWordSet(actor_), 0);
  EXPECT_EQ(ActorControlKind(actor_), -1);
  EXPECT_EQ(ActorControlState(actor_), -1);
  EXPECT_EQ(ActorAuxWordSet(nullptr), 0);
  EXPECT_EQ(ActorControlKind(nullptr), -1);
  EXPECT_EQ(ActorControlState(nullptr), -1);
}

// The 'CPRO' task's parameters give the kind (the byte after the style
// code) and the state (the style code).
TEST_F(MotionDecisionRecordsTest, TheControlRecordIsTheCproTask) {
  uint8_t params[kCproParamBytes] = {};
  params[kCproStyleCodeByte] = 14;
  params[kCproControlKindByte] = 4;
  TaskCPRO cpro(actor_, params, nullptr);
  actor_->taskLinks[kTaskLinkCPRO] = &cpro;
  EXPECT_EQ(ActorControlKind(actor_), 4);
  EXPECT_EQ(ActorControlState(actor_), 14);
  TaskCPRO plain(actor_, nullptr, nullptr);
  actor_->taskLinks[kTaskLinkCPRO] = &plain;
  EXPECT_EQ(ActorControlKind(actor_), 0);
  EXPECT_EQ(ActorControlState(actor_), 0);
}

// The auxiliary word is the controller's mode word: the controller object's
// when the actor has one, else its 'CMIF' task's.
TEST_F(MotionDecisionRecordsTest, TheAuxiliaryRecordIsTheController) {
  auto* task = NewHeapObject<TaskCMIF>(actor_, 0u, 1u, 0u);
  ASSERT_NE(task, nullptr);
  AddToAuxList(actor_, task);
  EXPECT_EQ(ActorAuxWordSet(actor_), 0);
  task->modeWord = 3;
  EXPECT_EQ(ActorAuxWordSet(actor_), 1);
  ControllerObject controller;
  actor_->controllerObject = &controller;
  EXPECT_EQ(ActorAuxWordSet(actor_), 0);  // the object's word, not the task's
  controller.modeWord = 1;
  EXPECT_EQ(ActorAuxWordSet(actor_), 1);
}

}  // namespace
