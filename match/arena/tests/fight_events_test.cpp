/*
 * Drives the fight event classification and the watcher task through actor fields set by hand,
 * then reads the results from the match event statistics. ClassifyFightEvents judges one actor
 * against its opponent in a single call. The watcher instead lives on the actor's auxiliary task
 * list and needs one Frame call per simulated frame to follow an opponent's action to its end. The
 * statistics have to exist before any count is read, so the fixture restarts them first.
 */
#include "match/arena/bout/fight_events.h"

#include <gtest/gtest.h>

#include <map>

#include "match/arena/tests/arena_test_support.h"
#include "match/task_tags.h"
#include "render/display_timing.h"

namespace {

using arena_test::ArenaTest;

// Every counter of both fighters, as {(code, slot): count} without zeros.
std::map<std::pair<int32_t, int32_t>, int32_t> Counts() {
  // Leaving out zeros lets a test compare the whole table at once, so an unexpected code fails as
  // surely as a missing one. gMatchEventStats is read without a null test and must exist.
  std::map<std::pair<int32_t, int32_t>, int32_t> out;
  for (int32_t code = 0; code < kMatchEventCodeCount; ++code)
    for (int32_t slot = 0; slot < 2; ++slot)
      if (int32_t n = gMatchEventStats->eventCounts[code][slot]) out[{code, slot}] = n;
  return out;
}

class FightEventsTest : public ArenaTest {
 protected:
  FightEventsTest() {
    PlaceFighters();
    RestartMatchEventStats();
  }
};

// The decision list for the actor (slot 0) against its opponent (slot 1).
TEST_F(FightEventsTest, TheDecisionListRaisesItsCodes) {
  using Counted = std::map<std::pair<int32_t, int32_t>, int32_t>;
  // The first four values and the expected counts' slot 0 belong to a_; the opponent's action,
  // credit and credit kind are set on b_, whose counts are in slot 1.
  struct Case {
    int32_t action, subState, thirdState, navWord;
    int32_t opponentAction, credit;
    uint16_t creditKind;
    Counted expected;
  };
  // The decisions add up rather than exclude each other: action 2105 against 2750 with credit 1 of
  // kind 3 raises codes 2, 9 and 7 together, since 2750 lies both in 27xx and in 2300..2799.
  // Action 1999 against the same opponent raises nothing, so the opponent's state alone is not
  // enough.
  const Case cases[] = {
      {2700, 0, 0, 0, 0, 0, 0, {{{10, 0}, 1}}},
      {2020, 0, 0, 0, 0, 0, 0, {{{14, 0}, 1}}},
      {2550, 0, 0, 0, 0, 0, 0, {{{14, 0}, 1}}},
      {2105, 0, 0, 0, 0, 1, 0, {{{2, 1}, 1}}},
      {2105, 0, 0, 0, 0, 0, 0, {}},  // no credit: nothing in the first decision
      {2115, 0, 0, 0, 0, 1, 0, {{{3, 1}, 1}}},
      {2125, 0, 0, 0, 0, 1, 0, {{{4, 1}, 1}}},
      {2135, 0, 0, 0, 0, 0, 0, {{{20, 0}, 1}, {{5, 1}, 1}}},  // no credit test
      {2012, 0, 0, 0, 0, 0, 0, {{{31, 0}, 1}}},
      {2002, 0, 0, 0, 0, 0, 0, {{{12, 0}, 1}}},
      {2005, 0, 0, 0, 0, 0, 0, {{{13, 0}, 1}}},
      {2810, 0, 0, 1, 0, 0, 0, {{{17, 0}, 1}}},
      {2810, 0, 0, 0, 0, 0, 0, {}},
      {2080, 0, 0, 0, 0, 0, 0, {{{8, 1}, 1}}},
      {2151, 0, 0, 0, 0, 0, 0, {{{11, 1}, 1}, {{18, 1}, 1}}},  // guard block
      {0, 21, 0, 0, 0, 0, 0, {{{11, 1}, 1}, {{18, 1}, 1}}},    // guard state word
      {2710, 0, 1, 0, 2750, 0, 0, {{{10, 0}, 1}, {{9, 1}, 1}}},
      {2710, 0, 0, 0, 2750, 0, 0, {{{10, 0}, 1}}},
      // In a hit reaction while the opponent is in 27xx: 9; with a credited
      // kind 2 or 3 in 2300..2799: 7.
      {2160, 0, 0, 0, 2750, 0, 0, {{{9, 1}, 1}}},
      {2160, 0, 0, 0, 2350, 1, 2, {{{7, 1}, 1}}},
      {2160, 0, 0, 0, 2350, 1, 3, {{{7, 1}, 1}}},
      {2160, 0, 0, 0, 2350, 1, 4, {}},
      {2105, 0, 0, 0, 2750, 1, 3, {{{2, 1}, 1}, {{9, 1}, 1}, {{7, 1}, 1}}},
      {1999, 0, 0, 0, 2750, 1, 3, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.action << " vs " << c.opponentAction);
    // Counts accumulate across calls, so each row needs fresh statistics to be compared with its
    // own expectation.
    RestartMatchEventStats();
    a_.actionId = c.action;
    a_.actionSubState = c.subState;
    a_.thirdStateWord = c.thirdState;
    a_.navWord = c.navWord;
    b_.actionId = c.opponentAction;
    b_.creditWord = c.credit;
    b_.creditKind = c.creditKind;
    ClassifyFightEvents(&a_);
    EXPECT_EQ(Counts(), c.expected);
  }
}

TEST_F(FightEventsTest, NothingWithoutStatisticsOrOpponent) {
  a_.actionId = 2700;
  a_.opponent = nullptr;
  ClassifyFightEvents(&a_);
  EXPECT_TRUE(Counts().empty());
  a_.opponent = &b_;
  // From here Counts() can no longer be called, as it would dereference the null statistics; the
  // pointer itself is tested instead.
  DestroyMatchEventStats();
  ClassifyFightEvents(&a_);  // no statistics: returns at once
  EXPECT_EQ(gMatchEventStats, nullptr);
}

TEST_F(FightEventsTest, FightersWithoutEvent1GetCode21) {
  RecordActorEvent(1, &a_);
  MarkFightersNeverExhausted();
  EXPECT_EQ(GetActorEventCount(21, &a_), 0);
  EXPECT_EQ(GetActorEventCount(21, &b_), 1);
  // Only slot 1 filled: only it is marked.
  RestartMatchEventStats();
  // After the restart a_ lacks event 1 as well, yet it gets no code 21, because the fighters are
  // taken from the actor table.
  SetActorTableEntry(0, nullptr);
  MarkFightersNeverExhausted();
  EXPECT_EQ(GetActorEventCount(21, &a_), 0);
  EXPECT_EQ(GetActorEventCount(21, &b_), 1);
}

// Sets up a watch at a fixed display rate of 60, at which a new watcher's countdown is expected to
// be 30. The rate is global, so the old value is saved and put back for the other tests.
class MsptTest : public FightEventsTest {
 protected:
  MsptTest() {
    savedRate_ = gDisplayTiming.frameRate;
    gDisplayTiming.frameRate = 60;
    a_.position = {0.0f, 0.0f, 0.0f, 1.0f};
    b_.position = {kMsptCreationRange * 0.5f, 500.0f, 0.0f, 1.0f};  // height is not measured
  }
  ~MsptTest() override { gDisplayTiming.frameRate = savedRate_; }
  TaskMspt* Watcher() { return static_cast<TaskMspt*>(FindTaskByTag(a_.auxTaskList, kTagMspt)); }
  // Watcher() returns a single task and would hide a duplicate, so this walks the whole list,
  // starting after its head.
  int32_t WatcherCount() {
    int32_t n = 0;
    for (TaskBase* m = a_.auxTaskList->next; m != nullptr; m = m->next) n += m->tag == kTagMspt;
    return n;
  }
  // A watcher can be deleted during this pass, so a pointer taken before it must not be used
  // afterwards; call Watcher() again.
  void Frame() { VisitActiveTasks(a_.auxTaskList); }
  uint32_t savedRate_;
};

TEST_F(MsptTest, CreatorsNeedAnOpponentInRange) {
  a_.actionId = 2020;
  CreateTaskMsptA(&a_);
  ASSERT_NE(Watcher(), nullptr);
  EXPECT_EQ(Watcher()->watchMode, 1);
  EXPECT_EQ(Watcher()->countdown, 30);
  EXPECT_EQ(Watcher()->heldAction, 0);
  EXPECT_EQ(Watcher()->watchedActor, &a_);
  EXPECT_EQ(HeapIndexOfBlock(Watcher()), LastHeapIndex());
  TaskMspt* first = Watcher();
  // Beyond the range: no new watcher, the old one stays.
  b_.position.x = kMsptCreationRange * 2.0f;
  CreateTaskMsptB(&a_);
  EXPECT_EQ(Watcher(), first);
  // Again within range: the old one is replaced.
  b_.position.x = 0.0f;
  // Moves the countdown away from its starting value, so that 30 afterwards proves a new watcher
  // and not the old one kept.
  Watcher()->countdown = 3;
  CreateTaskMsptB(&a_);
  EXPECT_EQ(WatcherCount(), 1);
  EXPECT_EQ(Watcher()->watchMode, 0);
  EXPECT_EQ(Watcher()->countdown, 30);
  a_.opponent = nullptr;
  // The remaining watcher has to go first, or the null check below could not show that the creator
  // made none.
  DeleteTask(Watcher(), 1);
  CreateTaskMsptA(&a_);
  EXPECT_EQ(Watcher(), nullptr);
}

TEST_F(MsptTest, AHeldActionRaisesItsEventWhenItEnds) {
  a_.actionId = 2020;
  CreateTaskMsptA(&a_);
  // The opponent starts a ranged action on the window's last frame.
  for (int i = 0; i < 29; ++i) Frame();
  ASSERT_NE(Watcher(), nullptr);
  // 29 frames have taken the countdown from 30 to 1, so the next frame is the last one that can
  // still catch an action.
  EXPECT_EQ(Watcher()->countdown, 1);
  b_.actionId = 2310;
  b_.actionPhaseWord = 1;
  Frame();
  ASSERT_NE(Watcher(), nullptr);
  EXPECT_EQ(Watcher()->heldAction, 2310);
  // With these the watch has run 40 frames, more than its window of 30: once an action is held,
  // the watcher waits for its end and no longer for the countdown.
  for (int i = 0; i < 10; ++i) Frame();  // held open
  ASSERT_NE(Watcher(), nullptr);
  EXPECT_EQ(GetActorEventCount(23, &a_), 0);
  b_.actionPhaseWord = 0;  // same action, phase over
  Frame();
  EXPECT_EQ(Watcher(), nullptr);
  EXPECT_EQ(GetActorEventCount(23, &a_), 1);
  EXPECT_EQ(GetActorEventCount(22, &a_), 0);
}

TEST_F(MsptTest, ModeZeroRaises22WhenTheActionChanges) {
  a_.frameBlock.wordD = 1;  // the watched state of mode 0
  CreateTaskMsptB(&a_);
  b_.actionId = 2505;
  b_.actionPhaseWord = 1;
  Frame();
  // The phase word stays 1, so the changed action id alone ends the held action.
  b_.actionId = 2506;
  Frame();
  EXPECT_EQ(Watcher(), nullptr);
  EXPECT_EQ(GetActorEventCount(22, &a_), 1);
}

TEST_F(MsptTest, TheWindowRunsOutWithoutAnEvent) {
  a_.actionId = 2020;
  CreateTaskMsptA(&a_);
  for (int i = 0; i < 30; ++i) Frame();
  // The watcher outlasts its 30 counted frames and is removed by the visit after them.
  ASSERT_NE(Watcher(), nullptr);
  Frame();
  EXPECT_EQ(Watcher(), nullptr);
  EXPECT_EQ(GetActorEventCount(23, &a_), 0);
}

TEST_F(MsptTest, LeavingTheWatchedStateOrBeingHitEndsTheWatch) {
  struct Case {
    int32_t action;
    const char* why;
  };
  for (Case c : {Case{2021, "left 2020"}, Case{2105, "hit"}}) {
    SCOPED_TRACE(c.why);
    RestartMatchEventStats();
    a_.actionId = 2020;
    CreateTaskMsptA(&a_);
    b_.actionId = 2310;
    b_.actionPhaseWord = 1;
    Frame();
    ASSERT_NE(Watcher(), nullptr);
    // The opponent's held action is still running in its phase, so the watch ends through a_ alone
    // and event 23 must not be counted.
    a_.actionId = c.action;
    Frame();
    EXPECT_EQ(Watcher(), nullptr);
    EXPECT_EQ(GetActorEventCount(23, &a_), 0);
  }
}

TEST_F(MsptTest, AnEventIsCountedEvenWhenTheWatchEndsInTheSameFrame) {
  a_.actionId = 2020;
  CreateTaskMsptA(&a_);
  b_.actionId = 2310;
  b_.actionPhaseWord = 1;
  Frame();
  // Both endings fall into one frame: the held action is over and a_ has been hit. The count of 1
  // requires the finished action to be handled before the watch is dropped.
  b_.actionId = 0;
  a_.actionId = 2105;
  Frame();
  EXPECT_EQ(Watcher(), nullptr);
  EXPECT_EQ(GetActorEventCount(23, &a_), 1);
}

TEST_F(MsptTest, ALostOpponentEndsTheWatch) {
  a_.actionId = 2020;
  CreateTaskMsptA(&a_);
  // The opponent is cleared after the watcher was created, so the watcher has to test for it on
  // each frame and not rely on the check at creation.
  a_.opponent = nullptr;
  Frame();
  EXPECT_EQ(Watcher(), nullptr);
}

}  // namespace
