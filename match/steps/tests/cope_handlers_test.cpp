// The 'COPE' input handlers: the dispatcher's first-answer rule, the action
// groups of the eight handlers, the follow-up and combo row scans against the
// TableA entries of the moves, the frame windows, the repeat step of action
// 2080 and the navigation hand-overs.
#include "match/steps/cope_handlers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/heap_object.h"
#include "engine/core/tests/test_heaps.h"
#include "engine/foundation/heap_new.h"
#include "engine/foundation/table_a.h"
#include "match/actor_table.h"
#include "match/actors/actor.h"
#include "match/actors/task_cope.h"
#include "match/condition/task_cpro.h"
#include "match/flow_statics.h"
#include "match/motion/actor_lookups.h"
#include "match/pad/task_gpad.h"
#include "match/task_tags.h"
#include "match/tasks/task_ccbo.h"
#include "tools/fixtures/table_a_writer.h"

namespace {

constexpr uint16_t kMoveA = 2300;
constexpr uint16_t kMoveB = 2310;
constexpr uint8_t kKeyA = 3;
constexpr uint8_t kKeyB = 4;

// The pad tests' answers and the number of times any was asked.
int32_t gPadAnswer[2] = {};
int32_t gPadCalls = 0;
int32_t PadTest0(TaskgPAD*) { return ++gPadCalls, gPadAnswer[0]; }
int32_t PadTest1(TaskgPAD*) { return ++gPadCalls, gPadAnswer[1]; }

class CopeHandlersTest : public ::testing::Test {
 protected:
  CopeHandlersTest() {
    ClearActorTable();
    CreateTableA();
    const auto file = fixtures::WriteTableAFile({{kMoveA, kKeyA, kKeyB}, {kMoveB, kKeyA, kKeyB}});
    ReloadTableA(file.data(), uint32_t(file.size()));
    cpro_.payload = &cpro_;
    a_.taskLinks[kTaskLinkCPRO] = &cpro_;
    SetCproHalfword(&a_, 5, kMoveA);
    SetCproHalfword(&a_, 6, kMoveB);
    pad_ = CreateTaskgPAD(&a_);
    TaskAppend(&a_.taskRoot, pad_);
    // The COPE task serves the actor but is not on its list, so a hand-over
    // to the navigation shows as the manager's missing-list word.
    cope_.actor = &a_;
    cope_.interpreter = pad_;
    for (auto& row : gFollowUpTable) row = {};
    for (auto& row : gComboTable) row = {};
    gPadAnswer[0] = gPadAnswer[1] = 0;
    gPadCalls = 0;
  }
  ~CopeHandlersTest() override {
    DeleteTaskList(a_.auxTaskList);
    for (auto& row : gFollowUpTable) row = {};
    for (auto& row : gComboTable) row = {};
    DestroyTableA();
    ClearActorTable();
  }
  void AddCcbo() {
    ccbo_ = ConstructTaskCCBO(NewObjectBlock(sizeof(TaskCCBO)), &a_);
    a_.auxTaskList->Append(ccbo_);
  }
  bool Navigated() { return a_.copeMissingWord != 0; }

  engine_test::ArenaHeaps heaps_{size_t(2) << 20};
  Actor a_;
  TaskCPRO cpro_{&a_, nullptr, nullptr};
  TaskgPAD* pad_ = nullptr;
  TaskCOPE cope_{nullptr};
  TaskCCBO* ccbo_ = nullptr;
};

TEST_F(CopeHandlersTest, DefaultOrderIsTheEightHandlers) {
  const CopeHandler expected[kCopeHandlerCount] = {
      CopeInputScripted,    CopeInputFlagPair, CopeInputKnockDown, CopeInputRepeat,
      CopeInputHitReaction, CopeInputThrow,    CopeInputIdle,      CopeInputCombo};
  for (uint32_t i = 0; i < kCopeHandlerCount; ++i) EXPECT_EQ(gCopeHandlerTable[i], expected[i]) << i;
}

TEST_F(CopeHandlersTest, ActionGroupsOfTheHandlers) {
  struct Case {
    CopeHandler handler;
    int32_t id;
    int32_t answer;
  };
  // The follow-up handlers answer 1 here through the navigation exit.
  a_.navFrame = 1;
  a_.motionFrame = 5.0f;
  pad_->padWord = 0x80000u;  // stick pushed
  const Case cases[] = {
      {CopeInputScripted, 20500, 1},   {CopeInputScripted, 21499, 1},   {CopeInputScripted, 20499, 0},
      {CopeInputScripted, 21500, 0},   {CopeInputKnockDown, 2050, 1},   {CopeInputKnockDown, 2051, 1},
      {CopeInputKnockDown, 2089, 1},   {CopeInputKnockDown, 2052, 0},   {CopeInputHitReaction, 2100, 1},
      {CopeInputHitReaction, 2139, 1}, {CopeInputHitReaction, 2160, 1}, {CopeInputHitReaction, 2140, 0},
      {CopeInputHitReaction, 2159, 0}, {CopeInputHitReaction, 2161, 0}, {CopeInputHitReaction, 2099, 0},
      {CopeInputThrow, 2000, 1},       {CopeInputThrow, 2005, 1},       {CopeInputThrow, 2006, 0},
      {CopeInputIdle, 2010, 1},        {CopeInputIdle, 2014, 1},        {CopeInputIdle, 2015, 0},
      {CopeInputIdle, 2009, 0},        {CopeInputCombo, 2021, 0},       {CopeInputRepeat, 2081, 0},
  };
  for (const Case& c : cases) {
    a_.actionId = c.id;
    a_.copeMissingWord = 0;
    EXPECT_EQ(c.handler(&cope_, &a_), c.answer) << c.id;
    if (c.answer == 0) {
      EXPECT_FALSE(Navigated()) << c.id;
    }
  }
}

TEST_F(CopeHandlersTest, DispatcherStopsAtTheFirstAnswer) {
  a_.flagRequestB = 1;
  a_.actionId = 20600;  // the scripted band answers first: no hand-over
  RunCopeHandlers(&cope_);
  EXPECT_FALSE(Navigated());
  a_.actionId = 2000;  // the flag pair answers before the follow-up scan
  gFollowUpTable[0] = {PadTest0, 5, kKeyA, kKeyB};
  gPadAnswer[0] = 1;
  a_.followUpFrame = 1;
  a_.motionFrame = 3.0f;
  RunCopeHandlers(&cope_);
  EXPECT_TRUE(Navigated());
  EXPECT_EQ(gPadCalls, 0);
  EXPECT_EQ(int32_t(a_.actionId), 2000);
  a_.flagRequestB = 0;
  RunCopeHandlers(&cope_);
  EXPECT_EQ(int32_t(a_.actionId), kMoveA);
  EXPECT_EQ(int32_t(a_.actionSubState), kKeyA);
}

TEST_F(CopeHandlersTest, FollowUpRowsAndFrames) {
  struct Case {
    float frame;
    uint16_t followUp, nav;
    int32_t pad0, pad1;
    uint32_t stick;
    int32_t answer;
    int32_t move;  // the action after the call
    bool navigated;
  };
  const Case cases[] = {
      {0.0f, 0, 0, 1, 1, 0x80000u, 0, 2000, false},             // both windows off
      {9.0f, 10, 0, 1, 1, 0x80000u, 0, 2000, false},            // one frame early
      {10.0f, 10, 0, 1, 1, 0, 1, kMoveA, false},                // on the frame: the lower row wins
      {10.9f, 10, 0, 0, 1, 0, 1, kMoveB, false},                // a failed row does not stop the scan
      {10.0f, 10, 10, 0, 0, 0x80000u, 1, 2000, true},           // no row fires: the navigation exit
      {10.0f, 10, 10, 0, 0, 0, 0, 2000, false},                 // no stick
      {9.0f, 0, 10, 1, 1, 0x80000u, 0, 2000, false},            // navigation one frame early
      {std::nanf(""), 10, 10, 1, 1, 0x80000u, 0, 2000, false},  // NaN is the lowest frame
      {1e12f, 10, 0, 1, 0, 0, 1, kMoveA, false},                // saturates high
  };
  gFollowUpTable[3] = {PadTest0, 5, kKeyA, kKeyB};
  gFollowUpTable[7] = {PadTest1, 6, kKeyA, kKeyB};
  for (const Case& c : cases) {
    a_.actionId = 2000;
    a_.copeMissingWord = 0;
    a_.motionFrame = c.frame;
    a_.followUpFrame = c.followUp;
    a_.navFrame = c.nav;
    gPadAnswer[0] = c.pad0;
    gPadAnswer[1] = c.pad1;
    gPadCalls = 0;
    pad_->padWord = c.stick;
    EXPECT_EQ(ScanFollowUpTable(&cope_, &a_), c.answer) << c.frame;
    EXPECT_EQ(int32_t(a_.actionId), c.move) << c.frame;
    EXPECT_EQ(Navigated(), c.navigated) << c.frame;
    if (c.followUp == 0 && c.nav == 0) {
      EXPECT_EQ(gPadCalls, 0);
    }
  }
}

TEST_F(CopeHandlersTest, RowWithoutTableAEntryIsSkipped) {
  gFollowUpTable[0] = {PadTest0, 5, kKeyA, kKeyB + 1};  // no entry for these keys
  gFollowUpTable[1] = {PadTest0, 9, kKeyA, kKeyB};      // index 9: id 0, no entry
  gFollowUpTable[2] = {PadTest0, 6, kKeyA, kKeyB};
  gPadAnswer[0] = 1;
  a_.actionId = 2110;
  a_.followUpFrame = 1;
  a_.motionFrame = 1.0f;
  EXPECT_EQ(CopeInputHitReaction(&cope_, &a_), 1);
  EXPECT_EQ(int32_t(a_.actionId), kMoveB);
  EXPECT_EQ(gPadCalls, 3);
}

TEST_F(CopeHandlersTest, ComboStepWindowAndCcbo) {
  gComboTable[2] = {PadTest0, 5, kKeyA, kKeyB};
  gPadAnswer[0] = 1;
  a_.comboWindowStart = 10;
  a_.comboWindowEnd = 20;
  a_.actionId = 2020;
  a_.motionFrame = 10.0f;
  EXPECT_EQ(CopeInputCombo(&cope_, &a_), 0);  // no 'CCBO' task
  EXPECT_EQ(gPadCalls, 0);
  AddCcbo();
  ccbo_->state = 1;
  EXPECT_EQ(CopeInputCombo(&cope_, &a_), 0);  // busy
  EXPECT_EQ(gPadCalls, 0);
  ccbo_->state = 0;
  for (float frame : {9.0f, 21.0f}) {
    a_.motionFrame = frame;
    EXPECT_EQ(CopeInputCombo(&cope_, &a_), 0) << frame;
  }
  EXPECT_EQ(gPadCalls, 0);
  gPadAnswer[0] = 0;
  a_.motionFrame = 20.0f;
  EXPECT_EQ(CopeInputCombo(&cope_, &a_), 0);  // no row fires
  EXPECT_EQ(ccbo_->state, 0u);
  gPadAnswer[0] = 1;
  EXPECT_EQ(CopeInputCombo(&cope_, &a_), 1);
  EXPECT_EQ(int32_t(a_.actionId), kMoveA);
  // The window request was made for the new move (state 1 and its code).
  EXPECT_EQ(ccbo_->state, 1u);
  EXPECT_EQ(ccbo_->requestCode, 1u);
}

TEST_F(CopeHandlersTest, RepeatStepOf2080) {
  a_.actionId = 2080;
  a_.repeatCount = 3;
  a_.repeatAux = 7;
  pad_->padWord = 1;  // differs from the last frame's
  EXPECT_EQ(CopeInputRepeat(&cope_, &a_), 1);
  EXPECT_EQ(a_.repeatCount, 2);
  EXPECT_FALSE(Navigated());
  pad_->previousPadWord = 1;  // unchanged pad: no count
  EXPECT_EQ(CopeInputRepeat(&cope_, &a_), 1);
  EXPECT_EQ(a_.repeatCount, 2);
  a_.repeatCount = 1;
  pad_->padWord = 2;
  EXPECT_EQ(CopeInputRepeat(&cope_, &a_), 1);
  EXPECT_EQ(a_.repeatCount, 0);
  EXPECT_EQ(a_.repeatAux, 0);
  EXPECT_TRUE(Navigated());
  a_.copeMissingWord = 0;
  a_.repeatAux = 7;
  EXPECT_EQ(CopeInputRepeat(&cope_, &a_), 1);  // count 0: at once
  EXPECT_TRUE(Navigated());
  EXPECT_EQ(a_.repeatAux, 0);
}

TEST_F(CopeHandlersTest, EveryTableActorsCopeTaskIsSwitched) {
  Actor other;
  TaskCOPE* mine = NewHeapObject<TaskCOPE>(&a_);
  TaskAppend(a_.auxTaskList, mine);
  mine->active = 1;
  cope_.active = 1;
  SetActorTableEntry(0, &a_);
  SetActorTableEntry(3, &other);  // no 'COPE' task: skipped
  SetCopeTasksActive(0);
  EXPECT_EQ(mine->active, 0u);
  EXPECT_EQ(cope_.active, 1u);  // not on a table actor's list: untouched
  SetCopeTasksActive(1);
  EXPECT_EQ(mine->active, 1u);
  ClearActorTable();
  DeleteTaskList(other.auxTaskList);
}

TEST_F(CopeHandlersTest, NoActorOrNoTaskDoesNothing) {
  RunCopeHandlers(nullptr);
  TaskCOPE empty{nullptr};
  RunCopeHandlers(&empty);
  EXPECT_EQ(TestActorFlagPair(nullptr), 0);
  RunYNavForTaskActor(nullptr);
}

// The 'COPE' update steps the actor's pad task itself only while the pad's
// own frame handler is off; once StartCope turned it on (the online mode,
// 1, or mode 6) the pad has had its step this frame and the word handed to
// it since (the online match's received word) is what the actor plays.
TEST_F(CopeHandlersTest, TheUpdateStepsThePadOnlyWhileItsOwnHandlerIsOff) {
  const uint32_t savedMode = GameModeWord.load();
  a_.copeMode = 1;
  a_.frameBlock.copeDetail = 1;  // no handlers: the pad step alone
  GameModeWord = 2;
  cope_.StartCope();
  EXPECT_EQ(PadEnabled(pad_).load(), 0u);
  SetPadWord(pad_, 0x00008010u);
  UpdateTaskCOPE(&cope_);
  EXPECT_EQ(pad_->padWord, 0u);  // sampled again: no device, no buttons
  GameModeWord = 1;
  cope_.StartCope();
  a_.frameBlock.copeDetail = 1;
  EXPECT_EQ(PadEnabled(pad_).load(), 1u);
  SetPadWord(pad_, 0x00008010u);
  UpdateTaskCOPE(&cope_);
  EXPECT_EQ(pad_->padWord, 0x00008010u);
  cope_.StopCope();
  EXPECT_EQ(PadEnabled(pad_).load(), 0u);
  GameModeWord = savedMode;
}

}  // namespace
