// The navigator's pad reaction state over rows the test installs: the first
// matching row wins, guarded rows are passed over while the actor is held,
// the alternate action while running ahead with its 'CCBO' notice, and no
// row: no request. The default table is empty.
#include <gtest/gtest.h>

#include "engine/foundation/heap_new.h"
#include "match/condition/task_cpro.h"
#include "match/motion/actor_lookups.h"
#include "match/navigation/navigation_data.h"
#include "match/navigation/tests/navigation_fixture.h"
#include "match/navigation/ynav_reactions.h"
#include "match/pad/pad_commands.h"
#include "match/pad_data.h"
#include "match/tasks/task_ccbo.h"

namespace {

// Runs the navigator's closing state against small reaction tables and checks which action the
// actor ends up with. A row names a test function and an index into the actor's action halfwords,
// so the constructor fills entries 3 to 5 with three recognisable actions. The test functions are
// plain functions without context, so their answers and the call count live in globals. The
// constructor resets these, and the destructor removes the installed table.
int32_t gReactionAnswer[2] = {0, 0};
int32_t gReactionCalls = 0;
// The comma expression counts the call before returning the prepared answer, so calls answered
// with 0 are counted too.
int32_t ReactionTest0(const TaskgPAD*) { return ++gReactionCalls, gReactionAnswer[0]; }
int32_t ReactionTest1(const TaskgPAD*) { return ++gReactionCalls, gReactionAnswer[1]; }

constexpr uint16_t kPlainAction = 2301;
constexpr uint16_t kGuardedAction = 2302;
constexpr uint16_t kAltAction = 2303;

class ReactionStateTest : public nav_test::NavigationFixture {
 protected:
  ReactionStateTest() {
    cpro_.payload = &cpro_;
    actor_.taskLinks[kTaskLinkCPRO] = &cpro_;
    // Rows refer to these entries by number: a row naming 3 requests 2301, one naming 4 requests
    // 2302, and an alternate of 5 gives 2303.
    SetCproHalfword(&actor_, 3, kPlainAction);
    SetCproHalfword(&actor_, 4, kGuardedAction);
    SetCproHalfword(&actor_, 5, kAltAction);
    gReactionAnswer[0] = gReactionAnswer[1] = 0;
    gReactionCalls = 0;
  }
  ~ReactionStateTest() override {
    // The installed table outlasts a single test, so the rows are taken out here before the next
    // test begins.
    InstallYNavReactionTable(nullptr, 0);
    DeleteTaskList(actor_.auxTaskList);
  }
  void AddCcbo() {
    // The task goes into the actor's auxiliary list, which the destructor deletes; ccbo_ is kept
    // just for looking at it.
    ccbo_ = ConstructTaskCCBO(NewObjectBlock(sizeof(TaskCCBO)), &actor_);
    actor_.auxTaskList->Append(ccbo_);
  }
  int32_t Update() { return navigator_->closingState->Update(nullptr); }

  TaskCPRO cpro_{&actor_, nullptr, nullptr};
  TaskCCBO* ccbo_ = nullptr;
};

TEST_F(ReactionStateTest, TheDefaultTableIsEmpty) {
  for (const YNavReactionRow& row : kDefaultYNavReactionTable.rows) EXPECT_EQ(row.rowTest, nullptr);
  actor_.actionId = 20500;
  EXPECT_EQ(Update(), 1);
  EXPECT_EQ(actor_.actionId, 20500);
}

TEST_F(ReactionStateTest, TheFirstMatchingRowIsRequested) {
  // After the test function come the action index, sub-state, parameter, alternate index,
  // running-ahead flag and guard flag. The first row therefore requests entry 3 with sub-state 7
  // and parameter 8.
  const YNavReactionRow rows[] = {{&ReactionTest0, 3, 7, 8, 0, 0, 0}, {&ReactionTest1, 4, 0, 0, 0, 0, 0}};
  InstallYNavReactionTable(rows, 2);
  gReactionAnswer[0] = gReactionAnswer[1] = 1;
  EXPECT_EQ(Update(), 1);
  EXPECT_EQ(actor_.actionId, kPlainAction);
  EXPECT_EQ(actor_.actionSubState, 7);
  EXPECT_EQ(actor_.actionParam, 8);
  // Both rows would match, so a count of one shows that the search stops before the second row's
  // test is called.
  EXPECT_EQ(gReactionCalls, 1);
  // No row matches: nothing requested, the result still 1.
  gReactionAnswer[0] = gReactionAnswer[1] = 0;
  actor_.actionId = 20500;
  EXPECT_EQ(Update(), 1);
  EXPECT_EQ(actor_.actionId, 20500);
  // The navigator's result is the closing state's.
  EXPECT_EQ(navigator_->UpdateYNavNavigator(nullptr), 1);
}

TEST_F(ReactionStateTest, AGuardedRowIsPassedOverWhileTheActorIsHeld) {
  // Both rows use the same test, so the plain action can win only when the guard makes the state
  // pass over the first row.
  const YNavReactionRow rows[] = {{&ReactionTest0, 4, 0, 0, 0, 0, 1}, {&ReactionTest0, 3, 0, 0, 0, 0, 0}};
  InstallYNavReactionTable(rows, 2);
  gReactionAnswer[0] = 1;
  struct Case {
    const char* name;
    uint32_t exhausted;
    int32_t stanceA, stanceB;
    uint16_t expected;
  };
  // A 3 in either stance word or the exhausted flag is enough to hold the actor. A 2 in both words
  // is not.
  const Case cases[] = {
      {"free", 0, 0, 0, kGuardedAction},     {"stance A 3", 0, 3, 0, kPlainAction},
      {"stance B 3", 0, 0, 3, kPlainAction}, {"exhausted", 1, 0, 0, kPlainAction},
      {"stance 2", 0, 2, 2, kGuardedAction},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    chp_->exhausted = c.exhausted;
    actor_.stanceWordA = c.stanceA;
    actor_.stanceWordB = c.stanceB;
    Update();
    EXPECT_EQ(actor_.actionId, c.expected);
  }
}

TEST_F(ReactionStateTest, RunningAheadTakesTheAlternateActionAndTellsTheCcbo) {
  AddCcbo();
  struct Case {
    int32_t walkRun, sector, alt;
    uint16_t expected;
    uint32_t notice;
  };
  // Running ahead needs walk/run word 2 and sector 8, 1 or 2, the first sector and its neighbours
  // on the ring of eight. An alternate of 0 means there is none, so the first row keeps the plain
  // action and sends notice 0.
  const Case cases[] = {
      {2, 8, 0, kPlainAction, 0}, {2, 8, 5, kAltAction, 1},   {2, 1, 5, kAltAction, 1},
      {2, 2, 5, kAltAction, 1},   {2, 3, 5, kPlainAction, 0}, {1, 1, 5, kPlainAction, 0},
  };
  gReactionAnswer[0] = 1;
  for (const Case& c : cases) {
    // Sector and walk/run word as one number: 82 is sector 8 while running.
    SCOPED_TRACE(c.sector * 10 + c.walkRun);
    const YNavReactionRow row{&ReactionTest0, 3, 0, 0, c.alt, 1, 0};
    InstallYNavReactionTable(&row, 1);
    actor_.frameBlock.wordD = c.walkRun;
    actor_.directionSector = c.sector;
    ResetTaskCCBO(ccbo_);
    // A value that neither outcome uses, so even the expected 0 must be written by the update.
    ccbo_->requestCode = 99;
    Update();
    EXPECT_EQ(actor_.actionId, c.expected);
    EXPECT_EQ(ccbo_->requestCode, c.notice);
  }
}

TEST_F(ReactionStateTest, WithoutACcboTheRequestStillHappens) {
  // The running-ahead flag is set as in the test above, but no 'CCBO' task was added, so the
  // notice has nowhere to go and the request must not depend on it.
  const YNavReactionRow row{&ReactionTest0, 3, 0, 0, 0, 1, 0};
  InstallYNavReactionTable(&row, 1);
  gReactionAnswer[0] = 1;
  EXPECT_EQ(Update(), 1);
  EXPECT_EQ(actor_.actionId, kPlainAction);
}

TEST_F(ReactionStateTest, ThePadTestsRunTheirCommands) {
  using namespace pad_data;
  const uint32_t ids[] = {kPadCommandDpadUp, kPadCommandDpadRight, kPadCommandDpadDown, kPadCommandDpadLeft};
  // The command is a template argument, so each gives a separate function that fits a row. The
  // order must match ids, because the loop pairs them by index.
  YNavReactionTest tests[] = {&PadCommandPressed<kPadCommandDpadUp>, &PadCommandPressed<kPadCommandDpadRight>,
                              &PadCommandPressed<kPadCommandDpadDown>,
                              &PadCommandPressed<kPadCommandDpadLeft>};
  for (int32_t i = 0; i < 4; ++i) {
    SCOPED_TRACE(ids[i]);
    pad_->padWord = 0;
    pad_->pressedNow = 0;
    EXPECT_EQ(tests[i](pad_), 0);
    pad_->padWord = nav_test::CommandButton(ids[i]);
    // The command needs its button both held and newly pressed here; with both words zero the same
    // test answered 0.
    pad_->pressedNow = uint16_t(nav_test::CommandButton(ids[i]));
    EXPECT_EQ(tests[i](pad_), 1);
    // Asking again with an unchanged pad must agree with the direct call, so the first answer must
    // not use up the press.
    EXPECT_EQ(tests[i](pad_), TestPadCommandPressedNow(pad_, ids[i]));
  }
}

}  // namespace
