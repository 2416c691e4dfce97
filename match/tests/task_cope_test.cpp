/*
 * Takes an actor's TaskCOPE through construction, updates, start, stop and release, and checks
 * what each leaves in the actor's frame block, control record and pad task. UpdateTaskCOPE takes
 * the link word and, when the actor's mode and gate allow a run, visits the pre and main lists,
 * makes the frame step and calls the handler table. CopeSyncStep is also called directly, to check
 * the timers, the control gate and the interpreter results without the lists. The handler table,
 * mode words and actor table are globals, so the fixture puts them in a known state around each
 * test.
 */
#include "match/actors/task_cope.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>

#include "engine/game_root.h"
#include "match/actors/actor_round.h"
#include "match/flow_statics.h"
#include "match/pad/task_gpad.h"
#include "match/pad_data.h"
#include "match/steps/cope_handlers.h"
#include "match/task_tags.h"
#include "match/tests/fighter_test_support.h"

namespace {

using fighter_test::CountingActor;
using fighter_test::FighterTest;

// A task that counts its visits.
class VisitCounter : public TaskBase {
 public:
  // The count lives with the test and not in the task, so it can still be read after a list has
  // deleted the task.
  explicit VisitCounter(int* visits) : TaskBase(0), visits_(visits) {}
  void Visit() override { ++*visits_; }

 private:
  int* visits_;
};

int gHandlerCalls = 0;
int32_t CountingHandler(TaskCOPE*, Actor*) {
  ++gHandlerCalls;
  return 0;
}
// A nonzero return ends the walk over the handler table, so later slots are not called.
int32_t StoppingHandler(TaskCOPE*, Actor*) {
  ++gHandlerCalls;
  return 1;
}

class CopeTest : public FighterTest {
 protected:
  CopeTest() {
    GameModeWord = 0;
    PlayModeAux = 0;
    // The table is shared by the whole program: its entries are saved and emptied, so that only
    // the handlers a test installs can run, and the destructor puts them back.
    std::copy(std::begin(gCopeHandlerTable), std::end(gCopeHandlerTable), savedHandlers_);
    for (CopeHandler& h : gCopeHandlerTable) h = nullptr;
    gHandlerCalls = 0;
    // Nonzero values written before the task is built, so the construction test can see them
    // wiped.
    actor_.frameBlock.holdTimer = 7;
    actor_.frameBlock.contactOutcome = 3;
    actor_.frameBlock.styleBits = 5;
    // This task has to be on the list before TaskCOPE is built, since the construction looks it up
    // and keeps it as cproTask.
    cpro_ = NewHeapObject<TaskBase>(kTagCPRO);
    TaskAppend(actor_.auxTaskList, cpro_);
    cope_ = NewHeapObject<TaskCOPE>(&actor_);
    TaskAppend(actor_.auxTaskList, cope_);
    ClearActorTable();
  }
  ~CopeTest() override {
    std::copy(std::begin(savedHandlers_), std::end(savedHandlers_), gCopeHandlerTable);
    GameModeWord = 0;
    PlayModeAux = 0;
  }
  CopeHandler savedHandlers_[kCopeHandlerCount] = {};
  CountingActor actor_;
  TaskBase* cpro_ = nullptr;
  TaskCOPE* cope_ = nullptr;
};

TEST_F(CopeTest, ConstructionResetsTheFrameBlockAndMakesThePadTaskInactive) {
  EXPECT_EQ(cope_->tag, kTagCOPE);
  EXPECT_EQ(cope_->payload, cope_);
  EXPECT_EQ(cope_->active, 0u);
  EXPECT_EQ(cope_->actor, &actor_);
  EXPECT_EQ(cope_->cproTask, static_cast<void*>(cpro_));
  EXPECT_EQ(cope_->linkWord, nullptr);
  FrameBlock expected{};
  // The whole block is zero except frameIndex, which starts at -1; the 7, 3 and 5 from the fixture
  // are gone.
  expected.frameIndex = -1;
  EXPECT_EQ(std::memcmp(&actor_.frameBlock, &expected, sizeof(FrameBlock)), 0);
  ASSERT_NE(cope_->interpreter, nullptr);
  EXPECT_EQ(FindTaskByTag(&actor_.taskRoot, kTaggPAD), static_cast<TaskBase*>(cope_->interpreter));
  // The pad task exists from construction but stays off until StartCope turns it on.
  EXPECT_EQ(PadEnabled(cope_->interpreter), 0u);
  EXPECT_EQ(cope_->interpreter->owner, &actor_);
  EXPECT_EQ(GetTaskCOPE(&actor_), cope_);
  EXPECT_EQ(GetTaskCOPE(nullptr), nullptr);
  EXPECT_EQ(GetCopeTaskRoot(&actor_), &cope_->mainList);
}

TEST_F(CopeTest, AnIdleActorOnlyTakesTheLinkWord) {
  int marker = 0;
  actor_.taskLinks[kTaskLinkCHP] = &marker;
  // Still 3 after the update, which shows that the step did not run: a step would have counted it
  // down to 2.
  actor_.frameBlock.holdTimer = 3;
  UpdateTaskCOPE(cope_);
  EXPECT_EQ(cope_->linkWord, &marker);
  EXPECT_EQ(actor_.frameBlock.holdTimer, 3);
  EXPECT_EQ(actor_.frames, 0);
  // A link word once taken is never refreshed.
  int other = 0;
  actor_.taskLinks[kTaskLinkCHP] = &other;
  UpdateTaskCOPE(cope_);
  EXPECT_EQ(cope_->linkWord, &marker);
}

TEST_F(CopeTest, AnActiveActorRunsTheListsTheStepAndTheHandlersInOrder) {
  int pre = 0;
  int main = 0;
  TaskAppend(&cope_->preList, NewHeapObject<VisitCounter>(&pre));
  TaskAppend(&cope_->mainList, NewHeapObject<VisitCounter>(&main));
  // Slot 1 stays null and is passed over, slot 2 counts and then stops the walk, and slot 3 is
  // never reached, so a full run gives 2 calls.
  gCopeHandlerTable[0] = CountingHandler;
  gCopeHandlerTable[2] = StoppingHandler;
  gCopeHandlerTable[3] = CountingHandler;
  // Without control the step returns before FrameUpdate, and actor_.frames would stay 0 even in
  // the cases that run.
  actor_.controlRecord[kControlEnabled] = 1;
  struct Case {
    uint32_t mode;
    uint8_t gate;
    uint8_t detail;
    bool runs;
    int handlers;
  };
  // Mode 1 runs without the gate, while mode 2 needs it. A nonzero copeDetail holds back only the
  // handlers: {2, 1, 1} still visits both lists and updates the frame, but makes 0 handler calls.
  const Case cases[] = {
      {1, 0, 0, true, 2}, {2, 1, 0, true, 2}, {2, 1, 1, true, 0}, {0, 0, 0, false, 0}, {2, 0, 0, false, 0}};
  for (const Case& c : cases) {
    pre = main = gHandlerCalls = 0;
    actor_.frames = 0;
    actor_.copeMode = c.mode;
    actor_.copeGate = c.gate;
    actor_.frameBlock.copeDetail = c.detail;
    UpdateTaskCOPE(cope_);
    EXPECT_EQ(pre, c.runs ? 1 : 0);
    EXPECT_EQ(main, c.runs ? 1 : 0);
    EXPECT_EQ(actor_.frames, c.runs ? 1 : 0);  // the step's FrameUpdate
    EXPECT_EQ(gHandlerCalls, c.handlers);
  }
}

// The update's pad step keeps the pad's latch: a run of the step latches
// the input, an idle actor's pad is left as it is.
TEST_F(CopeTest, ThePadStepKeepsThePadsLatch) {
  TaskgPAD* pad = cope_->interpreter;
  ASSERT_NE(pad, nullptr);
  pad->holdCountdown = 0;
  // The flag tells the two updates apart: it stays 1 through the idle one and drops to 0 in the
  // one that runs.
  pad->latchFlag = 1;
  pad->pressedNow = 0x0010;
  UpdateTaskCOPE(cope_);  // copeMode 0, no gate: nothing runs
  EXPECT_EQ(pad->latchFlag, 1u);
  actor_.copeMode = 1;
  UpdateTaskCOPE(cope_);
  EXPECT_EQ(pad->latchFlag, 0u);
  // The pad step moved the last frame's press into pressed-before, which
  // the latch then holds for its full countdown.
  EXPECT_EQ(pad->pressedBefore, 0x0010);
  EXPECT_EQ(pad->latchedButtons, 0x0010);
  EXPECT_EQ(pad->holdCountdown, pad_data::kLatchHoldFrames);
}

TEST_F(CopeTest, TheStepClearsTheFrameWordsAndCountsTheTimersDown) {
  FrameBlock& fb = actor_.frameBlock;
  fb.wordC = 4;
  fb.wordD = 5;
  fb.contactReply = 2;
  fb.heldValue = 9;
  fb.holdTimer = 1;
  // A timer already below zero is left alone, not counted further down.
  fb.secondTimer = -3;
  fb.pairLockA = 3;
  CopeSyncStep(cope_);
  EXPECT_EQ(fb.wordC, 0);
  EXPECT_EQ(fb.wordD, 0);
  EXPECT_EQ(fb.contactReply, 0);
  EXPECT_EQ(fb.holdTimer, 0);
  EXPECT_EQ(fb.heldValue, 0);  // cleared in the step the timer reached 0
  EXPECT_EQ(fb.secondTimer, -3);
  EXPECT_EQ(fb.pairLockA, 3);
  fb.heldValue = 9;
  // From 2 the timer only reaches 1, so heldValue survives this step.
  fb.holdTimer = 2;
  CopeSyncStep(cope_);
  EXPECT_EQ(fb.holdTimer, 1);
  EXPECT_EQ(fb.heldValue, 9);
}

TEST_F(CopeTest, AnActorOutOfControlStopsAfterTheTimers) {
  Actor other;
  SetActorTableEntry(0, &other);
  actor_.controlRecord[kControlEnabled] = 0;
  // The request is still there after the step without control, so the second step can pass it on
  // to kRequestWord as 1. That first step also chooses no opponent, which leaves the slot at -1.
  actor_.syncRequest = 1;
  CopeSyncStep(cope_);
  EXPECT_EQ(actor_.opponentSlot, -1);
  EXPECT_EQ(actor_.frames, 0);
  EXPECT_EQ(actor_.controlRecord[kRequestWord], 0);
  actor_.controlRecord[kControlEnabled] = 1;
  CopeSyncStep(cope_);
  EXPECT_EQ(actor_.opponentSlot, 0);
  EXPECT_EQ(actor_.controlRecord[kRequestWord], 1);
  ClearActorTable();
}

TEST_F(CopeTest, TheStepCopiesTheInterpreterResults) {
  actor_.controlRecord[kControlEnabled] = 1;
  // The old pair has to be moved to the previous values before the results overwrite it: 1 and 2
  // move back, 10 and 20 take their place.
  actor_.linkedValueA = 1;
  actor_.linkedValueB = 2;
  cope_->interpreter->resultA = 10;
  cope_->interpreter->resultB = 20;
  CopeSyncStep(cope_);
  EXPECT_EQ(actor_.previousLinkedA, 1);
  EXPECT_EQ(actor_.previousLinkedB, 2);
  EXPECT_EQ(actor_.linkedValueA, 10);
  EXPECT_EQ(actor_.linkedValueB, 20);
}

// Mode 2 of the interpreter passes the low four bits of its value on.
TEST_F(CopeTest, InterpreterModeTwoKeepsTheLowFourBits) {
  actor_.controlRecord[kControlEnabled] = 1;
  actor_.frameBlock.interpreterMode = 2;
  // 0x1237 keeps only its last hex digit, 7.
  cope_->interpreter->padWord = 0x1237;
  CopeSyncStep(cope_);
  EXPECT_EQ(cope_->interpreter->padWord, 0x7u);
  // With a reference float the value is re-applied first: offline, 0.
  actor_.frameBlock.interpreterMode = 0;
  cope_->interpreter->padWord = 0x1237;
  // Nonzero, so the value is applied again. The mode is back to 0, so the resulting 0 does not
  // come from the four-bit mask, which would have left 7.
  actor_.referenceFloat = 1.0f;
  CopeSyncStep(cope_);
  EXPECT_EQ(cope_->interpreter->padWord, 0u);
}

TEST_F(CopeTest, TheDefaultOpponentIsTheOtherFighterPreferringSlotOne) {
  Actor first, second;
  struct Case {
    Actor* entry0;
    Actor* entry1;
    Actor* self;
    int32_t expected;
  };
  Actor* me = &actor_;
  // Slot 1 wins whenever it holds another fighter, then slot 0. The actor never picks itself: with
  // only itself in slot 0 the answer stays -1.
  const Case cases[] = {
      {&first, me, me, 0},      {me, &second, me, 1},       {&first, &second, me, 1},
      {&first, nullptr, me, 0}, {nullptr, nullptr, me, -1}, {me, nullptr, me, -1},
  };
  for (const Case& c : cases) {
    SetActorTableEntry(0, c.entry0);
    SetActorTableEntry(1, c.entry1);
    // Set back for each case, because a slot that is already chosen is not replaced.
    actor_.opponentSlot = -1;
    actor_.frames = 0;
    // The return value is 1 even when no opponent was found.
    EXPECT_EQ(SetDefaultOpponent(nullptr, c.self), 1);
    EXPECT_EQ(actor_.opponentSlot, c.expected);
    EXPECT_EQ(actor_.frames, 1);
    EXPECT_EQ(actor_.lastFrameArgument, 0);
  }
  // A chosen opponent stays; FrameUpdate still runs.
  SetActorTableEntry(0, &first);
  actor_.opponentSlot = 5;
  SetDefaultOpponent(nullptr, &actor_);
  EXPECT_EQ(actor_.opponentSlot, 5);
  EXPECT_EQ(actor_.frames, 2);
  ClearActorTable();
}

TEST_F(CopeTest, StartAndStop) {
  actor_.frameBlock.styleBits = 6;
  actor_.frameBlock.holdTimer = 4;
  actor_.frameBlock.frameIndex = 8;
  // Mode 2 comes last on purpose for the check: the pad is on from mode 6, so reading 0 shows that
  // StartCope also turns it off. Only styleBits outlives the frame block reset.
  for (uint32_t mode : {1u, 6u, 2u}) {
    GameModeWord = mode;
    cope_->StartCope();
    EXPECT_EQ(actor_.frameBlock.styleBits, 6);
    EXPECT_EQ(actor_.frameBlock.holdTimer, 0);
    EXPECT_EQ(actor_.frameBlock.frameIndex, -1);
    EXPECT_EQ(cope_->active, 1u);
    EXPECT_EQ(PadEnabled(cope_->interpreter), (mode == 1 || mode == 6) ? 1u : 0u);
  }
  int visits = 0;
  TaskAppend(&cope_->preList, NewHeapObject<VisitCounter>(&visits));
  TaskAppend(&cope_->mainList, NewHeapObject<VisitCounter>(&visits));
  GameModeWord = 1;
  cope_->StartCope();
  cope_->StopCope();
  EXPECT_EQ(PadEnabled(cope_->interpreter), 0u);
  EXPECT_EQ(cope_->preList.next, nullptr);
  EXPECT_EQ(cope_->mainList.next, nullptr);
}

// The detach of the actor's tasks at a match's end releases the task: the
// tasks of both lists, made for that match, go, and the pad task is off; the
// task itself stays with the actor for the next match.
TEST_F(CopeTest, TheActorsDetachEmptiesBothListsAndKeepsTheTask) {
  int visits = 0;
  GameModeWord = 1;
  cope_->StartCope();
  TaskAppend(&cope_->preList, NewHeapObject<VisitCounter>(&visits));
  TaskAppend(&cope_->mainList, NewHeapObject<VisitCounter>(&visits));
  TaskAppend(&cope_->mainList, NewHeapObject<VisitCounter>(&visits));
  // The release is reached through the actor's task root, not by a call on cope_, as it is when
  // the actor lets go of its tasks.
  DetachActorTasks(&actor_.taskRoot);
  EXPECT_EQ(cope_->preList.next, nullptr);
  EXPECT_EQ(cope_->mainList.next, nullptr);
  EXPECT_EQ(PadEnabled(cope_->interpreter), 0u);
  EXPECT_EQ(GetTaskCOPE(&actor_), cope_);
  // A second release finds nothing more to delete.
  static_cast<TaskBase*>(cope_)->Release();
  EXPECT_EQ(cope_->mainList.next, nullptr);
  VisitActiveTasks(&cope_->mainList);
  // Still 0 after walking the emptied list, so the deleted tasks were not visited during the
  // release either.
  EXPECT_EQ(visits, 0);
}

TEST_F(CopeTest, TheDeletingDestructorEmptiesBothLists) {
  Actor other;
  // Built by hand and not appended to a list of the actor, so the test has to destroy it itself.
  // The tasks left on both lists go with it.
  TaskCOPE* cope = ConstructTaskCOPE(AllocHeapBlock(sizeof(TaskCOPE), kAllocObject), &other);
  int visits = 0;
  TaskAppend(&cope->preList, NewHeapObject<VisitCounter>(&visits));
  TaskAppend(&cope->mainList, NewHeapObject<VisitCounter>(&visits));
  // The returned pointer is only compared, not read.
  EXPECT_EQ(DestroyTaskCOPE(cope, 1), cope);
}

// Without room for the pad task the task keeps none and the update skips
// the pad step.
TEST(CopeWithoutPadTask, TheUpdateSkipsThePadStep) {
  engine_test::FillableHeaps heaps;
  ClearActorTable();
  Actor actor;
  actor.copeMode = 1;
  actor.controlRecord[kControlEnabled] = 1;
  // Taken before the heaps are filled up, so the task itself has its memory and only the
  // allocation of the pad task fails.
  void* storage = AllocHeapBlock(sizeof(TaskCOPE), kAllocObject);
  heaps.Exhaust();
  TaskCOPE* cope = ConstructTaskCOPE(storage, &actor);
  EXPECT_EQ(cope->interpreter, nullptr);
  EXPECT_EQ(FindTaskByTag(&actor.taskRoot, kTaggPAD), nullptr);
  // Mode 1 with control on makes this a real run, so the update has to get past the null
  // interpreter; StartCope and StopCope then have to do the same.
  UpdateTaskCOPE(cope);
  cope->StartCope();
  cope->StopCope();
  heaps.Refill();
  DestroyTaskCOPE(cope, 1);
}

}  // namespace
