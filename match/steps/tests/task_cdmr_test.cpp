// The 'CDmR' hit blend: one task per actor restarted by each hit, the blocks
// of the kinds, the motion of (kind, column), the judge event, the frames
// down to 0 and the end that leaves the slot at 0 (and the list walk that
// survives the task deleting itself).
#include "match/steps/task_cdmr.h"

#include <gtest/gtest.h>

#include "engine/core/heap_object.h"
#include "engine/core/task_list.h"
#include "engine/core/tests/test_heaps.h"
#include "match/actors/actor.h"
#include "match/actors/task_jdgp.h"
#include "match/arena/bout/match_clock.h"
#include "match/fighter/character.h"
#include "match/motion/task_lmog.h"
#include "match/steps/match_step_data.h"
#include "match/task_tags.h"

namespace {

class CdmrTest : public ::testing::Test {
 protected:
  CdmrTest() {
    for (Actor* a : {&hit_, &other_}) {
      a->auxTaskList = NewHeapObject<TaskBase>(0u);
    }
    lmog_ = NewHeapObject<TasklMoG>(&hit_);
    hit_.taskLinks[kTaskLinklMoG] = lmog_;
    card_ = NewHeapObject<TaskJdgP>(&other_);
    TaskAppend(other_.auxTaskList, card_);
    hit_.opponent = &other_;
    CurrentRoundIndex = 0;
  }
  ~CdmrTest() override {
    // The actors' lists go with the actors (the blend task's end reads the
    // 'lMoG' task, which the test deletes last).
    DeleteTaskList(hit_.auxTaskList);
    hit_.taskLinks[kTaskLinklMoG] = nullptr;
    DeleteHeapObject(lmog_, 1);
  }
  TaskCDmR* Task() {
    TaskBase* found = FindTaskByTag(hit_.auxTaskList, kTagCDmR);
    return found != nullptr ? static_cast<TaskCDmR*>(found) : nullptr;
  }
  int32_t CountCdmr() {
    int32_t n = 0;
    for (TaskBase* m = hit_.auxTaskList->next; m != nullptr; m = m->next) n += m->tag == kTagCDmR ? 1 : 0;
    return n;
  }
  FloatParamRecord& Slot() { return lmog_->layers[kCdmrSlotIndex].weight; }

  engine_test::ArenaHeaps heaps_{size_t(4) << 20};
  Actor hit_, other_;
  TasklMoG* lmog_ = nullptr;
  TaskJdgP* card_ = nullptr;
};

TEST_F(CdmrTest, AHitStartsOneTaskAndASecondHitRestartsIt) {
  ApplyCDmR(&hit_, 2, 1);
  ASSERT_EQ(CountCdmr(), 1);
  TaskCDmR* task = Task();
  EXPECT_EQ(task->motionId, kCDmRMotionTable[9]);  // kind 2, column 1
  EXPECT_EQ(lmog_->channels[kCdmrLayerIndex].motionId, kCDmRMotionTable[9]);
  EXPECT_EQ(Slot().value, 1.0f);
  EXPECT_EQ(card_->rounds[0].classCount[kCdmrJudgeClass], 1);
  CDmRUpdate(task);
  EXPECT_EQ(task->position, 1.0f + kCdmrStep);
  ApplyCDmR(&hit_, 0, 0);
  EXPECT_EQ(CountCdmr(), 1);
  EXPECT_EQ(Task(), task);
  EXPECT_EQ(task->position, 1.0f);
  EXPECT_EQ(task->motionId, kCDmRMotionTable[0]);
  EXPECT_EQ(card_->rounds[0].classCount[kCdmrJudgeClass], 2);
}

TEST_F(CdmrTest, KindsZeroAndThreeShareTheirBlock) {
  struct Case {
    int32_t kind;
    float secondWeight, thirdWeight;
  };
  const Case cases[] = {{0, kCdmrParamB, kCdmrParamC},
                        {3, kCdmrParamB, kCdmrParamC},
                        {1, kCdmrParamD, kCdmrParamB},
                        {2, kCdmrParamD, kCdmrParamB},
                        {4, kCdmrParamD, kCdmrParamB}};
  for (const Case& c : cases) {
    ApplyCDmR(&hit_, c.kind, 0);
    const FloatParamRecord& b = Task()->blendBlock;
    EXPECT_EQ(b.value, 1.0f) << c.kind;
    EXPECT_EQ(b.groupWeight[0], kCdmrParamA) << c.kind;
    EXPECT_EQ(b.groupWeight[1], c.secondWeight) << c.kind;
    EXPECT_EQ(b.groupWeight[2], c.thirdWeight) << c.kind;
    EXPECT_EQ(b.groupWeight[3], kCdmrParamD) << c.kind;
    EXPECT_EQ(b.groupWeight[5], kCdmrParamE) << c.kind;
    EXPECT_EQ(b.groupWeight[7], 1.0f) << c.kind;
    EXPECT_EQ(b.rate, 0.0f) << c.kind;
    EXPECT_EQ(Slot().groupWeight[1], c.secondWeight) << c.kind;
  }
  // Beyond the table: no motion.
  EXPECT_EQ(CDmRMotion(4, 0), 0u);
  EXPECT_EQ(CDmRMotion(0, 4), 0u);
  EXPECT_EQ(CDmRMotion(-1, 0), 0u);
}

TEST_F(CdmrTest, TheBlendRunsDownAndTheTaskEndsItselfDuringTheListWalk) {
  ApplyCDmR(&hit_, 1, 3);
  const int frames = int(-1.0f / kCdmrStep);
  for (int f = 1; f < frames; ++f) {
    VisitActiveTasks(hit_.auxTaskList);
    ASSERT_EQ(CountCdmr(), 1) << f;
    EXPECT_EQ(Slot().value, 1.0f + float(f) * kCdmrStep) << f;
  }
  // The frame that reaches 0 is the last; the walk goes on past it.
  auto* after = NewHeapObject<TaskBase>(0u);
  TaskAppend(hit_.auxTaskList, after);
  VisitActiveTasks(hit_.auxTaskList);
  EXPECT_EQ(CountCdmr(), 0);
  EXPECT_EQ(Slot().value, 0.0f);
  EXPECT_EQ(Slot().rate, 0.0f);
  EXPECT_EQ(lmog_->channels[kCdmrLayerIndex].weight.value, 0.0f);
}

TEST_F(CdmrTest, WithoutAnOpponentOrALayerTaskTheBlendStillRuns) {
  hit_.opponent = nullptr;
  hit_.taskLinks[kTaskLinklMoG] = nullptr;
  ApplyCDmR(&hit_, 0, 1);
  ASSERT_NE(Task(), nullptr);
  EXPECT_EQ(card_->rounds[0].classCount[kCdmrJudgeClass], 0);
  CDmRUpdate(Task());
  hit_.taskLinks[kTaskLinklMoG] = lmog_;
  ApplyCDmR(nullptr, 0, 0);  // nothing
}

}  // namespace
