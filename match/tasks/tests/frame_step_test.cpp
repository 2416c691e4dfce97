// The actor frame step of the small tasks: a hit reaction scored on the
// opponent's judges' card, the per-action counters and words; the action
// record load; the guard filter of the variant choice.
#include <gtest/gtest.h>

#include "engine/foundation/heap_new.h"
#include "engine/foundation/table_a.h"
#include "match/actors/actor.h"
#include "match/actors/task_jdgp.h"
#include "match/arena/bout/event_statistics.h"
#include "match/tasks/actor_frame_step.h"
#include "match/tasks/task_exac.h"
#include "match/tests/fighter_test_support.h"

namespace {

class FrameStepTest : public fighter_test::FighterTest {
 protected:
  FrameStepTest() {
    a_.opponent = &b_;
    b_.opponent = &a_;
    for (Actor* x : {&a_, &b_}) {
      TaskJdgP* card = ConstructTaskJdgP(NewObjectBlock(sizeof(TaskJdgP)), x);
      x->auxTaskList->Append(card);
    }
    CurrentRoundIndex = 0;
  }
  ~FrameStepTest() override {
    DeleteTaskList(a_.auxTaskList);
    DeleteTaskList(b_.auxTaskList);
  }
  Actor a_, b_;
};

TEST_F(FrameStepTest, AHitReactionIsScoredForTheOpponent) {
  a_.actionId = 2105;
  a_.hitWord = 7;
  ActorFrameStep(&a_);
  const TaskJdgP* card = GetTaskJdgP(b_.auxTaskList);
  ASSERT_NE(card, nullptr);
  EXPECT_EQ(card->rounds[0].classCount[1], 1);
  EXPECT_EQ(GetTaskJdgP(a_.auxTaskList)->rounds[0].classCount[1], 0);
  EXPECT_EQ(a_.hitWord, 0u);
  a_.actionId = 2300;
  ActorFrameStep(&a_);
  EXPECT_EQ(card->rounds[0].classCount[1], 1);  // no further credit
}

// The frame step classifies the actor's action for the match's event
// statistics after the judges' award: a 2130s reaction counts its own code
// for the actor and the hitter's code for the opponent.
TEST_F(FrameStepTest, TheActionIsCountedInTheMatchsEventStatistics) {
  a_.tableIndex = 0;
  b_.tableIndex = 1;
  RestartMatchEventStats();
  ASSERT_NE(gMatchEventStats, nullptr);
  a_.actionId = 2135;
  ActorFrameStep(&a_);
  EXPECT_EQ(GetActorEventCount(20, &a_), 1);
  EXPECT_EQ(GetActorEventCount(5, &b_), 1);
  EXPECT_EQ(GetActorEventCount(5, &a_), 0);
  DestroyMatchEventStats();
  ActorFrameStep(&a_);  // without statistics nothing is counted
  EXPECT_EQ(GetActorEventCount(20, &a_), 0);
}

TEST_F(FrameStepTest, PerActionCountersAndWords) {
  a_.actionId = 2135;
  ActorFrameStep(&a_);
  EXPECT_EQ(a_.topHitClassCounts[0], 1u);
  EXPECT_EQ(a_.topHitClassCounts[1], 1u);
  a_.repeatCounters[0] = 4;
  a_.actionId = 2080;
  ActorFrameStep(&a_);
  EXPECT_EQ(a_.repeatCounters[0], 0u);
  a_.liveWord = 9;
  a_.actionId = 20600;  // during 20500..21499 the held word keeps its value
  ActorFrameStep(&a_);
  EXPECT_EQ(a_.heldWord, 0u);
  a_.actionId = 21500;
  ActorFrameStep(&a_);
  EXPECT_EQ(a_.heldWord, 9u);
  a_.hitWord = 3;
  a_.actionId = 2160;  // 2160 clears the hit word as well
  ActorFrameStep(&a_);
  EXPECT_EQ(a_.hitWord, 0u);
}

TEST_F(FrameStepTest, AnActionKeyWithoutARecordLoadsTheIdAndState) {
  a_.actionId = 0x1234;
  a_.actionSubState = 0x56;
  a_.actionParam = 9;
  std::memset(a_.actionRecord.bytes, 0xAA, sizeof a_.actionRecord.bytes);
  LoadActorActionRecord(&a_);
  EXPECT_EQ(TableAEntryId(a_.actionRecord), 0x1234);
  EXPECT_EQ(a_.actionRecord.bytes[2], 0x56);
  EXPECT_EQ(a_.actionRecord.bytes[3], 0);
  EXPECT_EQ(a_.actionRecord.bytes[115], 0);
}

TEST_F(FrameStepTest, TheGuardFilterKeepsTwoOfTheFirstFourVariants) {
  int32_t codes[10] = {60, 61, 62, 63, 64, 65, 66};
  int32_t count = 7;
  a_.actionId = 2300;  // outside the guard block: no filter
  FilterGuardVariants(&a_, codes, &count);
  EXPECT_EQ(count, 7);
  a_.actionId = 2150;
  a_.actionSubState = 22;
  for (uint8_t side = 0; side < 5; ++side) {
    int32_t c[10] = {60, 61, 62, 63, 64, 65, 66};
    int32_t n = 7;
    a_.sideByte = side;
    FilterGuardVariants(&a_, c, &n);
    EXPECT_GE(n, 1) << int(side);
    EXPECT_LE(n, 2) << int(side);
    for (int32_t i = 0; i < n; ++i) EXPECT_LE(c[i], 63);
    for (int32_t i = n; i < 7; ++i) EXPECT_EQ(c[i], 0);
  }
}

TEST_F(FrameStepTest, ExacMakesKidbThenSatkInTheThirdList) {
  TaskExAC* exac = ConstructTaskExAC(NewObjectBlock(sizeof(TaskExAC)), &a_);
  TaskBase* first = a_.taskListC->next;
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->tag, kTagKidB);
  ASSERT_NE(first->next, nullptr);
  EXPECT_EQ(first->next->tag, kTagSATK);
  DeleteTask(exac, 1);
}

}  // namespace
