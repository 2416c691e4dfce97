// The 'S4AT' event operations and script commands, each run through the
// receiver's own operation for its opcode (the title's table in
// match/match_scene_data.h), on an actor with the tasks they reach; a receiver
// without motion control, character or actor; the receiver's construction
// and the builders' creation.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/global_task_list.h"
#include "match/actors/actor_slot_manager.h"
#include "match/arena/bout/task_cobl.h"
#include "match/contacts/task_cnsp.h"
#include "match/contacts/task_subm.h"
#include "match/events/s4at_event_operations.h"
#include "match/events/task_cvib.h"
#include "match/events/tests/s4at_test_support.h"
#include "match/fighter/task_sync.h"
#include "match/ik/task_ikte.h"
#include "match/joints/task_cmop.h"
#include "match/motion/task_grat.h"
#include "match/motion/task_lmog.h"
#include "match/sound/task_sfxe.h"
#include "match/task_lfac.h"
#include "render/display_timing.h"
#include "render/views/screen_effect_object.h"
#include "tools/fixtures/vibration_pack_writer.h"
#include "ui/input/vibration_module.h"

namespace {

using fixtures::S4atOperands;
using fixtures::S4atWord;
using s4at_test::CountingTask;
using s4at_test::S4atTest;

// An 'IKTE' task that logs the requests it hears.
class LoggingIkte : public TaskIKTE {
 public:
  LoggingIkte() : TaskIKTE(nullptr, nullptr) {}
  void SetupStep(int32_t a, int32_t b) override { Log("setup", a, b, 0); }
  void ApplyBlock(const PoseBlock&) override { Log("apply", 0, 0, 0); }
  void OpponentChain(int32_t a, int32_t b, int32_t f) override { Log("opponent", a, b, f); }
  void TableChain(int32_t i, int32_t f) override { Log("table", i, f, 0); }
  void SelectChain(int32_t m, int32_t c) override { Log("select", m, c, 0); }
  void SetChainValue(int32_t v) override { Log("value", v, 0, 0); }
  void Log(const std::string& what, int32_t a, int32_t b, int32_t c) {
    log.push_back(what + " " + std::to_string(a) + " " + std::to_string(b) + " " + std::to_string(c));
  }
  std::vector<std::string> log;
};

class LoggingSfxe : public TaskSFXE {
 public:
  explicit LoggingSfxe(Actor* actor) : TaskSFXE(actor) {}
  void PartnerCue(MotionObject* partner, int32_t) override { cues.push_back(partner); }
  std::vector<MotionObject*> cues;
};

// A receiver that records what ApplyEventToActor is told.
class TargetingS4at : public TaskS4AT {
 public:
  explicit TargetingS4at(TaskBase* list) : TaskS4AT(list) {}
  int32_t ApplyEventToActor(EventRecord, Actor* target, Actor* source) override {
    seenTarget = target;
    seenSource = source;
    return 5;
  }
  Actor* seenTarget = nullptr;
  Actor* seenSource = nullptr;
};

class OperationsTest : public S4atTest {
 protected:
  OperationsTest() {
    savedRate_ = gDisplayTiming.frameRate;
    gDisplayTiming.frameRate = 60;
  }
  ~OperationsTest() override { gDisplayTiming.frameRate = savedRate_; }
  uint32_t savedRate_ = 0;
};

TEST_F(OperationsTest, ReceiverConstructionAndCreation) {
  ASSERT_NE(task_, nullptr);
  EXPECT_EQ(task_->tag, kTagS4AT);
  EXPECT_EQ(task_->payload, static_cast<TaskBase*>(task_));
  EXPECT_EQ(task_->motionControl, mctl_);
  EXPECT_EQ(task_->character, &actor_);
  EXPECT_EQ(task_->actor, &actor_);
  EXPECT_EQ(task_->order, 22u);
  EXPECT_NE(dynamic_cast<ActorScriptTask*>(task_), nullptr);
  EXPECT_EQ(FindTaskByTag(&actor_.taskRoot, kTagS4AT), task_);
  // A list without 'MCTL' or 'CHAR' gives null pointers.
  TaskBase bare(0);
  TaskS4AT lone(&bare);
  EXPECT_EQ(lone.motionControl, nullptr);
  EXPECT_EQ(lone.character, nullptr);
  EXPECT_EQ(lone.actor, nullptr);
  EXPECT_EQ(lone.gateState, 0);
  // Only kinds 1 and 5 make a task; without an actor it is made on no list
  // and handed back unplaced.
  EXPECT_EQ(CreateS4atTask(&actor_, 2), nullptr);
  TaskS4AT* loose = CreateS4atTask(nullptr, 1);
  ASSERT_NE(loose, nullptr);
  EXPECT_EQ(loose->character, nullptr);
  EXPECT_EQ(loose->previous, nullptr);
  DeleteTaskS4AT(loose, 1);
  TaskS4AT* second = CreateS4atTask(&actor_, 5);
  ASSERT_NE(second, nullptr);
  DeleteTaskS4AT(second, 1);
  // The class's small operations.
  task_->eventWordA = 4;
  EXPECT_EQ(RunRecord({kS4atOpClearWordA, {}}), 1);
  EXPECT_EQ(task_->eventWordA, 0u);
  // While the gate is half shut the clearing operations are not reached.
  task_->gateState = 7;
  task_->eventWordA = 4;
  RunRecord({kS4atOpClearGate, {}});
  RunRecord({kS4atOpClearWordA, {}});
  EXPECT_EQ(task_->gateState, 7);
  EXPECT_EQ(task_->eventWordA, 4u);
  ClearS4atOverride(task_);
  EXPECT_EQ(task_->gateState, 0);
  RunRecord({kS4atOpClearWordA, {}});
  EXPECT_EQ(task_->eventWordA, 0u);
}

// A failed allocation makes no task and adds no member to the task root.
TEST(S4atCreation, FailedAllocationAddsNoMember) {
  engine_test::FillableHeaps heaps;
  Actor actor;
  heaps.Exhaust();
  EXPECT_EQ(CreateS4atTask(&actor, 1), nullptr);
  EXPECT_EQ(actor.taskRoot.next, nullptr);
  heaps.Refill();
}

// Every operation, with every operand zero and then all 0xFF, on a receiver
// that has no motion control, character or actor: nothing is reached
// through a null pointer.
TEST(S4atOperations, EveryOpcodeRunsWithoutTheReceiversPointers) {
  engine_test::ArenaHeaps heaps{size_t(1) << 20};
  TaskS4AT task(nullptr);
  for (uint8_t fill : {uint8_t(0), uint8_t(0xFF)}) {
    for (uint32_t op = 0; op < kS4atOpcodeCount; ++op) {
      if (kS4atRecordLengths[op] == 0) continue;
      std::vector<uint8_t> record(kS4atRecordLengths[op], fill);
      record[0] = uint8_t(op);
      task.RunS4atEvents(int32_t(record.size()), record.data(), kS4atRecordLengths.data(), -1, 1);
      task.gateState = 0;
    }
  }
}

TEST_F(OperationsTest, MotionRequests) {
  struct Case {
    fixtures::S4atEventSpec record;
    int32_t actionId, subState;
    float time;
  };
  const Case cases[] = {
      {{kS4atOpRequestAction, {40}}, 40, 0, 0.0f},
      {{kS4atOpRequestActionTimed, {41, 6}}, 41, 0, 12.0f},
      {{kS4atOpRequestActionWord, S4atOperands({S4atWord(0x1234), {3, 5}})}, 0x1234, 3, 10.0f},
      // The script commands' form: u16(1) bytes 0x34, 0x12 is motion 0x1234.
      {{kS4atOpRequestMotion, S4atOperands({S4atWord(0x1234), {2}})}, 0x1234, 2, 0.0f},
      {{kS4atOpRequestMotionB, S4atOperands({S4atWord(0x0456), {7, 9}})}, 0x0456, 7, 0.0f},
  };
  for (const Case& c : cases) {
    mctl_->requestState = 0;
    mctl_->rampFactor = 3.0f;
    EXPECT_EQ(RunRecord(c.record), 0) << "a request ends the walk";
    EXPECT_EQ(actor_.actionId, c.actionId);
    EXPECT_EQ(actor_.actionSubState, c.subState);
    EXPECT_EQ(actor_.requestTime, c.time);
  }
  EXPECT_EQ(actor_.actionParam, 9);
  // The direct requests set the request state words.
  RunRecord({kS4atOpRequestAction, {1}});
  EXPECT_EQ(mctl_->requestState, 2);
  EXPECT_EQ(mctl_->rampFactor, 0.0f);
}

TEST_F(OperationsTest, RequestStateAndFrames) {
  RunRecord({kS4atOpSetRequestState, {5, 0}});
  EXPECT_EQ(mctl_->requestState, 5);
  EXPECT_EQ(mctl_->rampFactor, 0.0f);
  RunRecord({kS4atOpSetRequestState, {1, 32}});
  EXPECT_EQ(mctl_->rampFactor, 32.0f * kEventRampStep);
  // The frames event sets the motion time and the linked record's pose.
  TasklMoG lmog(&actor_);
  actor_.taskLinks[kTaskLinklMoG] = &lmog;
  RunRecord({kS4atOpSetActionFrames, S4atWord(300)});
  EXPECT_EQ(actor_.requestTime, 300.0f * kEventFramesStep);
  EXPECT_EQ(lmog.requestTimerA, 300.0f * kEventFramesStep);
  EXPECT_EQ(lmog.requestTimerB, 300.0f * kEventFramesStep);
  EXPECT_EQ(lmog.linkedPoseValue, kLinkedPoseValue);
  // The script command's form: twice the byte.
  lmog.linkedPoseValue = 0.0f;
  RunRecord({kS4atOpSetMotionTime, {21}});
  EXPECT_EQ(actor_.requestTime, 42.0f);
  EXPECT_EQ(lmog.requestTimerA, 42.0f);
  EXPECT_EQ(lmog.linkedPoseValue, kLinkedPoseValue);
  RunRecord({kS4atOpSetThirdActionWord, {77}});
  EXPECT_EQ(actor_.actionParam, 77);
  actor_.taskLinks[kTaskLinklMoG] = nullptr;
}

// The sub-state reset and the restart: motion time zero, one visit of the
// attack task and of the `taskListD` anchor, the motion entry refreshed, the
// pending turn applied.
TEST_F(OperationsTest, SubStateResetAndRestart) {
  auto* satk = NewHeapObject<CountingTask>(kTagSATK);
  TaskAppend(actor_.taskListC, satk);
  auto* anchorD = NewHeapObject<CountingTask>(kTagExLk);
  TaskBase* oldD = actor_.taskListD;
  actor_.taskListD = anchorD;
  actor_.requestTime = 9.0f;
  actor_.actionId = 2100;
  actor_.frameBlock.pendingTurn = 0.5f;
  EXPECT_EQ(RunRecord({kS4atOpSubStateReset, {6}}), 0);
  EXPECT_EQ(actor_.requestTime, 0.0f);
  EXPECT_EQ(actor_.actionSubState, 6);
  EXPECT_EQ(actor_.previousActionId, 2100);
  EXPECT_EQ(satk->visits, 1);
  EXPECT_EQ(anchorD->visits, 1);
  EXPECT_EQ(actor_.frameBlock.pendingTurn, kFloatZero);
  actor_.requestTime = 9.0f;
  EXPECT_EQ(RunRecord({kS4atOpRestartMotion, {}}), 0);
  EXPECT_EQ(actor_.requestTime, 0.0f);
  EXPECT_EQ(actor_.actionSubState, 7);
  EXPECT_EQ(satk->visits, 2);
  EXPECT_EQ(anchorD->visits, 2);
  actor_.taskListD = oldD;
  DeleteTask(anchorD, 1);
}

TEST_F(OperationsTest, ControlRecordWords) {
  RunRecord({kS4atOpRaiseControlFlag, {}});
  EXPECT_EQ(actor_.controlRecord[1], 1);
  actor_.controlRecord[30] = 5;
  RunRecord({kS4atOpClearControlBits, {}});
  EXPECT_EQ(actor_.controlRecord[30], 0);
  RunRecord({kS4atOpControlEntry, {3}});
  EXPECT_EQ(actor_.controlRecord[3], 1);
}

// The control bits, with the bit pairs 2/3 and 4/5 exchanged while the
// action plays mirrored.
TEST_F(OperationsTest, ControlBits) {
  auto* cata = NewHeapObject<CountingTask>(kTagCATA);
  TaskInsertByOrder(&actor_.taskRoot, cata, 5);
  struct Case {
    int32_t mirror;
    uint8_t bits;
    int32_t stored;
  };
  for (const Case& c : {Case{1, 0x3F, 0x3F}, Case{1, 0x45, 0x09}, Case{1, 0x04, 0x08}, Case{1, 0x10, 0x20},
                        Case{0, 0x45, 0x45}, Case{0, 0x3F, 0x3F}}) {
    actor_.requestFlag = c.mirror;
    actor_.controlRecord[13] = 9;
    RunRecord({kS4atOpSetControlBits, {c.bits}});
    EXPECT_EQ(actor_.controlRecord[30], c.stored) << int(c.bits) << " mirror " << c.mirror;
    EXPECT_EQ(actor_.controlRecord[13], 0);
  }
  EXPECT_EQ(cata->visits, 6);
  // Without a character the event target's word becomes 1 unless it is 63.
  Actor target;
  task_->character = nullptr;
  task_->eventTarget = &target;
  for (int32_t before : {0, 63, 12}) {
    target.controlRecord[30] = before;
    const auto bytes = fixtures::WriteS4atEvent({kS4atOpSetControlBits, {5}});
    OperationsTest::task_->OnSetControlBits(EventRecord(bytes.data(), uint32_t(bytes.size())));
    EXPECT_EQ(target.controlRecord[30], before == 63 ? 63 : 1);
  }
}

TEST_F(OperationsTest, LimbLockSwitches) {
  struct Case {
    uint8_t set;
    int32_t before[4];
    int32_t after[4];
  };
  const Case sets[] = {
      {1, {0, 1, 0, 0}, {1, 0, 0, 0}}, {2, {1, 0, 0, 0}, {0, 1, 0, 0}}, {3, {1, 1, 0, 0}, {1, 1, 1, 0}},
      {4, {0, 0, 0, 0}, {0, 0, 0, 1}}, {0, {1, 1, 1, 1}, {1, 1, 1, 1}}, {5, {0, 0, 0, 0}, {0, 0, 0, 0}},
  };
  for (const Case& c : sets) {
    for (int i = 0; i < 4; ++i) actor_.limbLockRequest[i] = c.before[i];
    RunRecord({kS4atOpSetSwitch, {c.set}});
    for (int i = 0; i < 4; ++i) EXPECT_EQ(actor_.limbLockRequest[i], c.after[i]) << int(c.set) << " " << i;
  }
  for (uint8_t n : {0, 1, 4, 5, 255}) {
    for (int32_t& w : actor_.limbLockRequest) w = 1;
    RunRecord({kS4atOpClearSwitch, {n}});
    for (int i = 0; i < 4; ++i)
      EXPECT_EQ(actor_.limbLockRequest[i], (n >= 1 && n <= 4 && i == n - 1) ? 0 : 1);
  }
}

TEST_F(OperationsTest, ValuesAndTurns) {
  RunRecord({kS4atOpSetValue, {33}});
  EXPECT_EQ(actor_.eventValue, 33);
  EXPECT_EQ(actor_.eventValueSet, 1);
  struct Case {
    int32_t s;
    float turn;
  };
  for (const Case& c : {Case{0, 0.0f}, Case{-16384, 16384.0f * kTurnStep}, Case{16384, -16384.0f * kTurnStep},
                        Case{-32768, 32768.0f * kTurnStep}}) {
    RunRecord({kS4atOpSetPendingTurn, S4atWord(c.s)});
    EXPECT_EQ(actor_.frameBlock.pendingTurn, c.turn) << c.s;
    EXPECT_LE(actor_.frameBlock.pendingTurn, kHeadingMax);
    EXPECT_GE(actor_.frameBlock.pendingTurn, kHeadingMin);
  }
  // ApplyPendingTurn leaves a zero turn alone and clears any other.
  actor_.frameBlock.pendingTurn = kFloatZero;
  ApplyPendingTurn(&actor_);
  ApplyPendingTurn(nullptr);
  EXPECT_EQ(actor_.frameBlock.pendingTurn, kFloatZero);
  actor_.frameBlock.pendingTurn = 0.25f;
  ApplyPendingTurn(&actor_);
  EXPECT_EQ(actor_.frameBlock.pendingTurn, kFloatZero);
  // The accumulated float never drops below zero.
  actor_.accumulatedFloat = -10.0f;
  RunRecord({kS4atOpAddActorFloat, {3}});
  EXPECT_EQ(actor_.accumulatedFloat, kFloatZero);
  RunRecord({kS4atOpAddActorFloat, {3}});
  EXPECT_EQ(actor_.accumulatedFloat, 3.0f);
  RunRecord({kS4atOpSetOwnerWord, {99}});
  EXPECT_EQ(actor_.ownerWord, 99u);
  actor_.flagByteB = 4;
  RunRecord({kS4atOpSetActorFlags, {}});
  EXPECT_EQ(actor_.flagByteA, 1);
  EXPECT_EQ(actor_.flagByteB, 0);
}

// The 'CMOP' parameters, with the sides exchanged on a mirrored action.
TEST_F(OperationsTest, CmopParameters) {
  TaskCMOP* cmop = AddToRoot<TaskCMOP>(12, &actor_.taskRoot);
  struct Case {
    int32_t mirror;
    uint8_t side;
    int32_t value;
    int32_t track;
    int32_t sent;
  };
  for (const Case& c : {Case{1, 1, 100, 2, 300}, Case{1, 2, 100, 1, -100}, Case{1, 0, 100, 0, 100},
                        Case{0, 1, 100, 1, 100}, Case{1, 4, 50, 0, 50}}) {
    actor_.requestFlag = c.mirror;
    cmop->streamId[c.track] = -9;
    RunRecord({kS4atOpCmopParam, S4atOperands({{c.side}, S4atWord(c.value), S4atWord(6)})});
    EXPECT_EQ(cmop->streamId[c.track], c.sent) << int(c.side) << " mirror " << c.mirror;
    EXPECT_EQ(cmop->runArg[c.track], -1);
    const int32_t written = c.side == 1 && c.mirror ? 2 : c.side == 2 && c.mirror ? 1 : c.side;
    if (written < kCmopTrackCount) {
      EXPECT_EQ(cmop->delayTimer[written], 12.0f);
      EXPECT_EQ(cmop->wakeFlag[written], 1);
    }
    cmop->streamId[c.track] = -9;
    RunRecord({kS4atOpScriptCmopParam, S4atOperands({{c.side}, S4atWord(c.value)})});
    EXPECT_EQ(cmop->streamId[c.track], c.sent) << "script " << int(c.side);
  }
  // A side past the tracks (a data byte) reaches nothing.
  actor_.requestFlag = 0;
  RunRecord({kS4atOpCmopParam, S4atOperands({{200}, S4atWord(1), S4atWord(1)})});
  RunRecord({kS4atOpScriptCmopParam, S4atOperands({{3}, S4atWord(5)})});
  EXPECT_NE(cmop->streamId[3], 5);
  // All three sides at once: second 10 and third 20, mirrored.
  actor_.requestFlag = 1;
  RunRecord({kS4atOpScriptCmopParams, S4atOperands({S4atWord(7), S4atWord(10), S4atWord(20), {4}})});
  EXPECT_EQ(cmop->streamId[0], 7);
  EXPECT_EQ(cmop->streamId[1], -180);
  EXPECT_EQ(cmop->streamId[2], 210);
  EXPECT_EQ(cmop->delayTimer[1], 8.0f);
  EXPECT_EQ(cmop->delayTimer[2], 8.0f);
  actor_.requestFlag = 0;
  RunRecord({kS4atOpScriptCmopParams, S4atOperands({S4atWord(7), S4atWord(10), S4atWord(20), {4}})});
  EXPECT_EQ(cmop->streamId[1], 10);
  EXPECT_EQ(cmop->streamId[2], 20);
}

TEST_F(OperationsTest, PartnerSlotAndPassing) {
  Actor a2, a3, a5;
  SetActorTableEntry(2, &a2);
  SetActorTableEntry(3, &a3);
  SetActorTableEntry(5, &a5);
  RunRecord({kS4atOpSetPartnerSlot, {2 + 8}});  // AND 7
  EXPECT_EQ(actor_.partner, &a2);
  EXPECT_EQ(actor_.opponentSlot, 2);
  EXPECT_EQ(actor_.opponent, &a2);
  SceneSlotMapTable map;
  map.slots[2] = 5;
  map.slots[3] = -1;
  SceneSlotMap = &map;
  RunRecord({kS4atOpSetPartnerSlot, {2}});
  EXPECT_EQ(actor_.partner, &a5);
  RunRecord({kS4atOpSetPartnerSlot, {3}});
  EXPECT_EQ(actor_.partner, nullptr);
  map.slots[4] = 40;  // a map entry past the actor table names no actor
  RunRecord({kS4atOpSetPartnerSlot, {4}});
  EXPECT_EQ(actor_.partner, nullptr);
  SceneSlotMap = nullptr;

  // Passing the partner on: T = a2 (another slot), G = a3 (this slot).
  actor_.partner = &a2;
  a2.partner = &a3;
  a2.actionParam = 1;
  a3.actionParam = 4;
  EXPECT_EQ(RunRecord({kS4atOpPassPartner, {5}}), 0);  // G does not carry slot 5
  EXPECT_EQ(actor_.partner, &a2);
  actor_.motionMode = 0;
  a2.frameBlock.frameIndex = 7;
  a3.frameBlock.frameIndex = 2;
  EXPECT_EQ(RunRecord({kS4atOpPassPartner, {4}}), 1);
  EXPECT_EQ(actor_.partner, &a3);
  EXPECT_EQ(actor_.opponentSlot, 4);
  EXPECT_EQ(a3.frameBlock.frameIndex, 2);  // motion mode not 1: frames and groups kept
  // In motion mode 1 the frame index moves and the 'SYNC' groups change.
  TaskSYNC* syncA = AddToRoot<TaskSYNC>(7, &actor_);
  auto* syncT = NewHeapObject<TaskSYNC>(&a2);
  TaskInsertByOrder(&a2.taskRoot, syncT, 7);
  auto* syncG = NewHeapObject<TaskSYNC>(&a3);
  TaskInsertByOrder(&a3.taskRoot, syncG, 7);
  JoinSyncGroups(syncT, syncG);
  actor_.partner = &a2;
  actor_.motionMode = 1;
  EXPECT_EQ(RunRecord({kS4atOpPassPartner, {4}}), 1);
  EXPECT_EQ(a3.frameBlock.frameIndex, 7);
  EXPECT_EQ(a2.frameBlock.frameIndex, -1);
  EXPECT_EQ(IsInSyncGroup(syncA, syncG), 1);
  EXPECT_EQ(HasSyncLink(syncT), 0);
  // T's own slot: nothing changes.
  actor_.partner = &a2;
  EXPECT_EQ(RunRecord({kS4atOpPassPartner, {1}}), 0);
  EXPECT_EQ(actor_.partner, &a2);
}

TEST(S4atOperations, ApplyToTargetChoosesPartnerFocusOrOpponent) {
  engine_test::ArenaHeaps heaps{size_t(1) << 20};
  ClearActorTable();
  Actor self, partner, focus, opponent;
  TargetingS4at task(&self.taskRoot);
  ASSERT_EQ(task.character, &self);
  SetActorTableEntry(6, &focus);
  const auto bytes = fixtures::WriteS4atEvent({kS4atOpApplyToTarget, {}});
  const EventRecord record(bytes.data(), uint32_t(bytes.size()));
  EXPECT_EQ(EventApplyToTarget(&task, record), 0);  // no target
  self.opponent = &opponent;
  EXPECT_EQ(EventApplyToTarget(&task, record), 5);
  EXPECT_EQ(task.seenTarget, &opponent);
  EXPECT_EQ(task.seenSource, &self);
  self.focusSlot = 6;
  EventApplyToTarget(&task, record);
  EXPECT_EQ(task.seenTarget, &focus);
  self.focusSlot = 9;  // outside the table: the opponent
  EventApplyToTarget(&task, record);
  EXPECT_EQ(task.seenTarget, &opponent);
  self.partner = &partner;
  EventApplyToTarget(&task, record);
  EXPECT_EQ(task.seenTarget, &partner);
  EXPECT_EQ(EventApplyToSelf(&task, record), 5);
  EXPECT_EQ(task.seenTarget, &self);
  EXPECT_EQ(task.seenSource, nullptr);
  ClearActorTable();
}

TEST_F(OperationsTest, CountRequestStaysInTheActionWords) {
  struct Case {
    int32_t distance;
    int32_t b, c, d;
  };
  for (const Case& c : {Case{0, 1, 0, 0}, Case{1, 0, 1, 1}, Case{2, 0, 0, 3}, Case{3, 0, 0, 3},
                        Case{-1, 0, 0, -1}, Case{1000, 0, 0, 1000}}) {
    actor_.actionWordB = 0;
    actor_.actionWordC = 0;
    actor_.actionWordD = c.distance;
    RunRecord({kS4atOpCountRequest, {}});
    EXPECT_EQ(actor_.actionWordB, c.b) << c.distance;
    EXPECT_EQ(actor_.actionWordC, c.c) << c.distance;
    EXPECT_EQ(actor_.actionWordD, c.d) << c.distance;
  }
}

// The look operation: its rate, the opponent of a slot through the actor
// slot manager's table indices, the look task made in the motion task list.
TEST_F(OperationsTest, LookAtATarget) {
  Actor target;
  SetActorTableEntry(0, &actor_);
  SetActorTableEntry(4, &target);
  ActorSlotManager slots;
  ConstructActorSlotManager(&slots);
  ActorSlotManager* saved = gActorSlotManager;
  gActorSlotManager = nullptr;
  // Without the manager no slot names a target.
  actor_.opponent = &target;
  RunRecord({kS4atOpLook, {0, 2, 1}});
  EXPECT_EQ(actor_.opponent, nullptr);
  gActorSlotManager = &slots;
  slots.slotTableIndex[2] = 4;
  slots.slotTableIndex[3] = 0;  // the character itself
  actor_.opponent = &target;
  // c = 0 clears the opponent, also without a look task.
  RunRecord({kS4atOpLook, {0, 0, 0}});
  EXPECT_EQ(actor_.opponent, nullptr);
  // No motion task list: the opponent is taken, but no task is made.
  RunRecord({kS4atOpLook, {2, 2, 1}});
  EXPECT_EQ(actor_.opponent, &target);
  actor_.motionTaskList = NewHeapObject<TaskBase>(0u);
  RunRecord({kS4atOpLook, {2, 2, 1}});
  auto* look = static_cast<TaskLFAC*>(FindTaskByTag(actor_.motionTaskList, kTagLFAC));
  ASSERT_NE(look, nullptr);
  EXPECT_EQ(look->turnSpeed, kLookRate / 2.0f);
  EXPECT_EQ(look->trackingWord, 1u);
  // Itself as the target leaves the opponent; rate byte 0 keeps the rate.
  RunRecord({kS4atOpLook, {0, 3, 1}});
  EXPECT_EQ(actor_.opponent, &target);
  EXPECT_EQ(look->turnSpeed, kLookRate);
  RunRecord({kS4atOpLook, {4, 0, 0}});
  EXPECT_EQ(look->trackingWord, 0u);
  EXPECT_EQ(look->turnSpeed, kLookRate / 4.0f);
  EXPECT_EQ(actor_.opponent, nullptr);
  // A table index past the table (a data byte) names no target.
  actor_.opponent = &target;
  RunRecord({kS4atOpLook, {1, 200, 1}});
  EXPECT_EQ(actor_.opponent, nullptr);
  // A slot without a table index names none either.
  actor_.opponent = &target;
  RunRecord({kS4atOpLook, {1, 5, 1}});
  EXPECT_EQ(actor_.opponent, nullptr);
  gActorSlotManager = saved;
  DestroyActorSlots(&slots);
}

TEST_F(OperationsTest, ContactsAndChains) {
  TaskCNSP* cnsp = AddToRoot<TaskCNSP>(21, &actor_, nullptr);
  LoggingIkte* ikte = AddToRoot<LoggingIkte>(20);
  cnsp->targetSlot[1] = 3;
  RunRecord({kS4atOpClearContactTarget, {2}});
  EXPECT_EQ(cnsp->targetSlot[1], -1);
  cnsp->targetSlot[0] = 3;
  RunRecord({kS4atOpContact, {1, 4}});
  EXPECT_EQ(cnsp->targetSlot[0], -1);
  // Slot byte 0 names no slot.
  cnsp->targetSlot[0] = 3;
  RunRecord({kS4atOpClearContactTarget, {0}});
  EXPECT_EQ(cnsp->targetSlot[0], 3);
  cnsp->spotIndex[3] = 8;
  RunRecord({kS4atOpEndContact, {4, 9}});
  EXPECT_EQ(cnsp->spotIndex[3], 0);
  RunRecord({kS4atOpEndContact, {0, 9}});
  // Opcode 74 with rec[10] = 255 sets an 'IKTE' chain value instead.
  std::vector<uint8_t> operands(10, 0);
  operands[0] = 3;
  operands[8] = 66;
  operands[9] = 255;
  RunRecord({kS4atOpTargetContact, operands});
  EXPECT_EQ(ikte->log, (std::vector<std::string>{"select 1 2 0", "value 66 0 0"}));
  ikte->log.clear();
  RunRecord({kS4atOpIkteStep, {5, 6}});
  RunRecord({kS4atOpIkTableChain, {2, 200}});
  RunRecord({kS4atOpIkOpponentChain, {1, 2, 3}});
  TasklMoG lmog(&actor_);
  actor_.taskLinks[kTaskLinklMoG] = &lmog;
  RunRecord({kS4atOpIkTargetFromData, {200}});
  actor_.taskLinks[kTaskLinklMoG] = nullptr;
  EXPECT_EQ(ikte->log,
            (std::vector<std::string>{"setup 5 6 0", "table 2 144 0", "opponent 1 2 6", "apply 0 0 0"}));
  // An opponent whose body is low stops the opponent chain.
  Actor opponent;
  opponent.actionId = 2050;
  actor_.opponent = &opponent;
  ikte->log.clear();
  RunRecord({kS4atOpIkOpponentChain, {1, 2, 3}});
  EXPECT_TRUE(ikte->log.empty());
  actor_.opponent = nullptr;
}

TEST_F(OperationsTest, SubModelSwitches) {
  TaskSUBM* subm = AddToRoot<TaskSUBM>(30, nullptr, nullptr, &actor_);
  SubModelEntry entries[3] = {};
  for (SubModelEntry& e : entries) e.shown = e.follow = 1;  // as the entries' set-up leaves them
  entries[0].key = 7;
  entries[1].key = 0x1234;
  entries[2].key = 0x1234;
  subm->begin = entries;
  subm->end = entries + 3;
  subm->capacityEnd = entries + 3;
  RunRecord({kS4atOpSubModelFollow, S4atOperands({S4atWord(0x1234), {0}})});
  EXPECT_EQ(entries[1].follow, 0);
  EXPECT_EQ(entries[2].follow, 1);  // the first match only
  RunRecord({kS4atOpSubModelVisible, S4atOperands({S4atWord(7), {0}})});
  EXPECT_EQ(entries[0].shown, 0);
  RunRecord({kS4atOpSubModelVisible, S4atOperands({S4atWord(99), {0}})});
  subm->begin = subm->end = subm->capacityEnd = nullptr;
}

TEST_F(OperationsTest, GratEntries) {
  actor_.motionTaskList = NewHeapObject<TaskBase>(0u);
  actor_.actionId = 2300;
  RunRecord({kS4atOpSetGratEntry, {9, 3}});
  auto* grat = static_cast<TaskgRAT*>(FindTaskByTag(actor_.motionTaskList, kTaggRAT));
  ASSERT_NE(grat, nullptr);
  EXPECT_EQ(grat->hold[2], 9);
  EXPECT_EQ(grat->savedAction, 2300);
  RunRecord({kS4atOpClearGratEntry, {3}});
  EXPECT_EQ(grat->hold[2], kRopeHoldFree);
  // Point byte 0 names slot -1, 7 slot 6: nothing.
  RunRecord({kS4atOpSetGratEntry, {9, 0}});
  RunRecord({kS4atOpSetGratEntry, {9, 7}});
  for (uint8_t e : grat->hold) EXPECT_EQ(e, kRopeHoldFree);
  // Mirrored: point 3 holds slot 3 (2 and 3 exchange), and clearing point 1
  // frees slot 1.
  actor_.requestFlag = 1;
  RunRecord({kS4atOpSetGratEntry, {2, 3}});
  EXPECT_EQ(grat->hold[3], 2);
  EXPECT_EQ(grat->hold[2], kRopeHoldFree);
  RunRecord({kS4atOpSetGratEntry, {1, 2}});
  EXPECT_EQ(grat->hold[0], 1);
  RunRecord({kS4atOpClearGratEntry, {2}});
  EXPECT_EQ(grat->hold[0], kRopeHoldFree);
  RunRecord({kS4atOpSetGratEntry, {1, 5}});
  EXPECT_EQ(grat->hold[4], 1);  // points 5 and 6 do not exchange
  actor_.requestFlag = 0;
}

TEST_F(OperationsTest, SpawnCobl) {
  TaskBase sceneRoot(0);
  ScreenEffectObject effect;
  gScreenEffectObject = &effect;
  GlobalTaskListHolder holder{&sceneRoot};
  GlobalTaskList = &holder;
  SetActorTableEntry(0, &actor_);
  RunRecord({kS4atOpSpawnCobl, {8, 4, 0, 255, 1, 2, 3}});
  auto* cobl = static_cast<TaskCOBL*>(FindTaskByTag(actor_.auxTaskList, kTagCOBL));
  ASSERT_NE(cobl, nullptr);
  const CoblParams& d = cobl->params;
  EXPECT_EQ(d.scale, std::fma(8.0f, kCoblScaleStep, kFloatOne));
  EXPECT_EQ(d.rateIn, kCoblRateNumerator / 4.0f);
  EXPECT_EQ(d.rateOut, kFloatZero);  // b3 = 0 keeps zero
  EXPECT_EQ(d.nodeSlot, -1);         // b4 = 255
  EXPECT_EQ(d.colourR, 1);
  EXPECT_EQ(d.colourB, 3);
  EXPECT_EQ(d.alpha, kCoblFlagWord);
  EXPECT_EQ(d.actorIndex, 0);
  // Without a character the object goes under the scene's list.
  task_->character = nullptr;
  RunRecord({kS4atOpSpawnCobl, {0, 0, 0, 7}});
  auto* sceneCobl = static_cast<TaskCOBL*>(FindTaskByTag(&sceneRoot, kTagCOBL));
  ASSERT_NE(sceneCobl, nullptr);
  EXPECT_EQ(sceneCobl->params.actorIndex, -1);
  EXPECT_EQ(sceneCobl->params.nodeSlot, 7);
  DeleteTaskList(&sceneRoot);
  GlobalTaskList = nullptr;
  gScreenEffectObject = nullptr;
}

// The vibration command reaches the controller only while the scene list
// holds the 'CVIB' task.
TEST_F(OperationsTest, VibrationCommandNeedsTheGate) {
  VibrationService module;
  SetControllerWordA(1, 1);
  std::vector<fixtures::VibrationPatternSpec> patterns(16, fixtures::VibrationPatternSpec{1, {{1, 1}}});
  const std::vector<uint8_t> data = fixtures::WriteVibrationPatternData(patterns, true);
  LoadVibrationPatternData(data.data(), uint32_t(data.size()));
  actor_.slotStyle = 1;
  actor_.vibrationEnabled = 1;
  TaskBase sceneRoot(0);
  GlobalTaskListHolder holder{&sceneRoot};
  GlobalTaskList = &holder;
  RunRecord({kS4atOpRequestVibration, {12}});
  EXPECT_EQ(VibrationPatternOf(1), -1);
  GlobalTaskListAppend(NewHeapObject<TaskCVIB>());
  RunRecord({kS4atOpRequestVibration, {12}});
  EXPECT_EQ(VibrationPatternOf(1), 12);
  DeleteTaskList(&sceneRoot);
  GlobalTaskList = nullptr;
}

// The match class tells the event target of a cleared control word: its
// reaction is judged and its partner cue runs.
TEST_F(OperationsTest, MatchClassReactsOnTheEventTarget) {
  Actor target, partner;
  target.tableIndex = 3;
  target.partner = &partner;
  auto* sfxe = NewHeapObject<LoggingSfxe>(&target);
  TaskInsertByOrder(&target.taskRoot, sfxe, 40);
  task_->eventTarget = &target;
  const auto bytes = fixtures::WriteS4atEvent({kS4atOpClearControlBits, {}});
  task_->OnClearControlBits(EventRecord(bytes.data(), uint32_t(bytes.size())));
  EXPECT_EQ(target.reactionSlot, 3);
  EXPECT_EQ(target.frameBlock.reactionMark, 1);
  EXPECT_EQ(sfxe->cues, (std::vector<MotionObject*>{&partner}));
  EXPECT_EQ(ApplyTargetReaction(nullptr), 1);
  // The plain receiver does nothing with it.
  TaskS4AT plain(&actor_.taskRoot);
  Actor other;
  EXPECT_EQ(plain.S4atActorEvent(&actor_, &other, EventRecord(bytes.data(), 1)), 1);
  EXPECT_EQ(other.frameBlock.reactionMark, 0);
}

// Operands beyond the record read as 0; a record view never reads past its
// length.
TEST(S4atEventRecord, OperandsBeyondTheRecordReadZero) {
  const uint8_t bytes[] = {7, 0x34, 0x12, 0xFF, 0xFF};
  const EventRecord record(bytes, 3);
  EXPECT_EQ(record.opcode(), 7);
  EXPECT_EQ(record.w(1), 0x1234);
  EXPECT_EQ(record[3], 0);
  EXPECT_EQ(record.w(2), 0x0012);
  const EventRecord signedRecord(bytes + 2, 3);
  EXPECT_EQ(signedRecord.s(1), -1);
  EXPECT_EQ(EventRecord(nullptr, 5)[0], 0);
}

}  // namespace
