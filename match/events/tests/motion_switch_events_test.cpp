#include "match/events/motion_switch_events.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/math/rotation.h"
#include "match/events/events_data.h"
#include "match/events/tests/s4at_test_support.h"
#include "match/fighter/actor_motion_state.h"
#include "match/fighter/control_record.h"
#include "match/fighter/task_myrt.h"
#include "match/fighter/task_sara.h"
#include "match/fighter/task_sync.h"
#include "match/motion/float_kernels.h"
#include "match/motion/motion_clock.h"
#include "match/motion/motion_data.h"
#include "match/motion/task_lmog.h"
#include "match/motion/task_moho.h"
#include "render/models/skeleton_model.h"

namespace {

using fixtures::S4atOperands;
using fixtures::S4atWord;
using s4at_test::CountingTask;

// A skeleton of `n` bones whose local matrices the test reads.
class FlatSkeleton : public SkeletonModel {
 public:
  explicit FlatSkeleton(int32_t n) : matrices(size_t(n)) {
    localMatrices = matrices.data();
    for (Matrix4& m : matrices) m = Matrix4{};
  }
  int32_t BoneCount() override { return int32_t(matrices.size()); }
  std::vector<Matrix4> matrices;
};

class MotionSwitchTest : public s4at_test::S4atTest {
 protected:
  MotionSwitchTest() {
    satk_ = NewHeapObject<CountingTask>(kTagSATK);
    actor_.taskListC = satk_;
    anchor_ = NewHeapObject<CountingTask>(0);
    actor_.taskListD = anchor_;
  }
  ~MotionSwitchTest() override {
    actor_.taskListC = nullptr;
    actor_.taskListD = nullptr;
    partner_.taskListC = nullptr;
    partner_.taskListD = nullptr;
    actor_.partner = nullptr;
  }

  // A partner with its own 'MCTL' task, 'SATK' task and anchor.
  void AddPartner() {
    partnerMctl_ = ConstructTaskMCTL(AllocHeapBlock(sizeof(TaskMCTL), kAllocObject), &partner_, nullptr);
    TaskInsertByOrder(&partner_.taskRoot, partnerMctl_, 10);
    partnerSatk_ = NewHeapObject<CountingTask>(kTagSATK);
    partner_.taskListC = partnerSatk_;
    partnerAnchor_ = NewHeapObject<CountingTask>(0);
    partner_.taskListD = partnerAnchor_;
    actor_.partner = &partner_;
  }

  // An 'lMoG' task in the actor's task root, also its cached link.
  TasklMoG* AddLmog() {
    TasklMoG* lmog = AddToRoot<TasklMoG>(15, &actor_);
    actor_.taskLinks[kTaskLinklMoG] = lmog;
    return lmog;
  }

  CountingTask* satk_ = nullptr;
  CountingTask* anchor_ = nullptr;
  Actor partner_;
  TaskMCTL* partnerMctl_ = nullptr;
  CountingTask* partnerSatk_ = nullptr;
  CountingTask* partnerAnchor_ = nullptr;
};

// A paired start puts the action on the actor and its partner, restarts the
// actor's motion time, visits both 'SATK' tasks and both anchors, and ends
// the walk (the motion step re-evaluates).
TEST_F(MotionSwitchTest, PairedActionStartReachesThePartner) {
  AddPartner();
  actor_.requestTime = 40.0f;
  partner_.requestTime = partner_.requestTimeCopy = 17.0f;
  EXPECT_EQ(RunRecord({kS4atOpPairedActionStart, S4atWord(2310)}), 0);
  EXPECT_EQ(partner_.requestTime, 0.0f);
  EXPECT_EQ(partner_.requestTimeCopy, 0.0f);
  EXPECT_EQ(int32_t(actor_.actionId), 2310);
  EXPECT_EQ(actor_.requestTime, 0.0f);
  EXPECT_EQ(int32_t(partner_.actionId), 2310);
  EXPECT_EQ(satk_->visits, 1);
  EXPECT_EQ(partnerSatk_->visits, 1);
  EXPECT_EQ(anchor_->visits, 1);
  EXPECT_EQ(partnerAnchor_->visits, 1);
  // The full form: the actor takes bytes 3 and 4, the partner 3 and 5, and
  // the partner's two times restart.
  partner_.requestTime = partner_.requestTimeCopy = 12.0f;
  RunRecord({kS4atOpPairedActionStartFull, S4atOperands({S4atWord(2402), {7, 8, 9}})});
  EXPECT_EQ(int32_t(actor_.actionId), 2402);
  EXPECT_EQ(int32_t(actor_.actionSubState), 7);
  EXPECT_EQ(int32_t(actor_.actionParam), 8);
  EXPECT_EQ(int32_t(partner_.actionId), 2402);
  EXPECT_EQ(int32_t(partner_.actionSubState), 7);
  EXPECT_EQ(int32_t(partner_.actionParam), 9);
  EXPECT_EQ(partner_.requestTime, 0.0f);
  EXPECT_EQ(partner_.requestTimeCopy, 0.0f);
}

// Without a partner only the motion actor's words change.
TEST_F(MotionSwitchTest, PairedStartsWithoutAPartnerChangeOnlyTheActor) {
  for (uint8_t op : {kS4atOpPairedActionStart, kS4atOpPairedActionStartFull}) {
    actor_.requestTime = 5.0f;
    RunRecord({op, S4atOperands({S4atWord(2200), {1, 2, 3}})});
    EXPECT_EQ(int32_t(actor_.actionId), 2200);
    EXPECT_EQ(actor_.requestTime, 0.0f);
    EXPECT_EQ(satk_->visits, 0);
    EXPECT_EQ(anchor_->visits, 0);
  }
}

// The group start answers 0 also without a partner, when only the three
// words of the motion actor change.
TEST_F(MotionSwitchTest, GroupStartWithoutAPartnerAnswersZero) {
  actor_.requestTime = 9.0f;
  EXPECT_EQ(
      EventGroupActionStart(
          task_,
          EventRecord(
              fixtures::WriteS4atEvent({kS4atOpGroupActionStart, S4atOperands({S4atWord(2555), {4}})}).data(),
              4)),
      0);
  EXPECT_EQ(int32_t(actor_.actionId), 2555);
  EXPECT_EQ(int32_t(actor_.actionSubState), 4);
  EXPECT_EQ(actor_.requestTime, 0.0f);
  EXPECT_EQ(satk_->visits, 0);
}

// A group of three: each member whose actor has a third action word takes
// the action; every member restarts and posts its motion-control request.
TEST_F(MotionSwitchTest, GroupStartSkipsMembersWithoutTheirThirdWord) {
  AddPartner();
  Actor third;
  TaskSYNC* a = AddToRoot<TaskSYNC>(30, &actor_);
  TaskSYNC* b = ConstructTaskSYNC(AllocHeapBlock(sizeof(TaskSYNC), kAllocObject), &partner_);
  TaskInsertByOrder(&partner_.taskRoot, b, 30);
  TaskSYNC* c = ConstructTaskSYNC(AllocHeapBlock(sizeof(TaskSYNC), kAllocObject), &third);
  TaskInsertByOrder(&third.taskRoot, c, 30);
  JoinSyncGroups(a, b);
  JoinSyncGroups(a, c);
  actor_.actionParam = 1;
  partner_.actionParam = 0;
  partner_.actionId = 2100;
  third.actionParam = 2;
  third.requestTime = 30.0f;
  RunRecord({kS4atOpGroupActionStart, S4atOperands({S4atWord(2600), {3}})});
  EXPECT_EQ(int32_t(actor_.actionId), 2600);
  EXPECT_EQ(int32_t(partner_.actionId), 2100);  // its third word is 0
  EXPECT_EQ(int32_t(third.actionId), 2600);
  EXPECT_EQ(int32_t(third.actionSubState), 3);
  EXPECT_EQ(third.requestTime, 0.0f);
  EXPECT_EQ(partnerAnchor_->visits, 1);
  // 'SATK' visits: step 5's and the motion-control request's.
  EXPECT_EQ(partnerSatk_->visits, 2);
  ClearLinkWords(c);
  ClearLinkWords(b);
  DeleteTaskSYNC(c, 1);
}

// Entry 15 only processes the entry; entry 16 also releases the group and
// the partner link.
TEST_F(MotionSwitchTest, ReleaseSyncGroupOnlyForEntry16) {
  AddPartner();
  TaskSYNC* a = AddToRoot<TaskSYNC>(30, &actor_);
  TaskSYNC* b = ConstructTaskSYNC(AllocHeapBlock(sizeof(TaskSYNC), kAllocObject), &partner_);
  TaskInsertByOrder(&partner_.taskRoot, b, 30);
  JoinSyncGroups(a, b);
  partner_.controlRecord[kReleaseWordRequest] = 5;
  RunRecord({kS4atOpReleaseSyncGroup, {15}});
  EXPECT_EQ(actor_.partner, &partner_);
  EXPECT_EQ(IsInSyncGroup(a, b), 1);
  EXPECT_EQ(partner_.controlRecord[kReleaseWordFree], 0);
  ControlRecord expected;
  expected.Clear();
  ProcessIndexedEntry(&expected, 16, 0);
  RunRecord({kS4atOpReleaseSyncGroup, {16}});
  EXPECT_EQ(actor_.partner, nullptr);
  EXPECT_EQ(IsInSyncGroup(a, b), 0);
  EXPECT_EQ(partner_.controlRecord[kReleaseWordRequest], 0);
  EXPECT_EQ(partner_.controlRecord[kReleaseWordFree], 1);
  EXPECT_EQ(actor_.controlRecord[kReleaseWordFree], 1);
  ClearLinkWords(b);
}

// The actor's 'MYRT' task hears the release of entry 16 (with 1), not the
// processing of another entry; an actor without the task or without a
// second list is left alone.
class SignalCounter : public TaskMYRT {
 public:
  void MyrtSignal(int32_t value) override { signals.push_back(value); }
  float MyrtValue() override { return 0.0f; }
  void MyrtUpdateVector(Vector4*) override {}
  std::vector<int32_t> signals;
};
TEST_F(MotionSwitchTest, ReleaseTellsTheMyrtTask) {
  RunRecord({kS4atOpReleaseSyncGroup, {16}});  // no second list
  CreateMotionListTask(&actor_);
  ASSERT_NE(actor_.motionTaskList, nullptr);
  RunRecord({kS4atOpReleaseSyncGroup, {16}});  // a list without the task
  auto* myrt = NewHeapObject<SignalCounter>();
  TaskAppend(actor_.motionTaskList, myrt);
  RunRecord({kS4atOpReleaseSyncGroup, {15}});
  EXPECT_TRUE(myrt->signals.empty());
  RunRecord({kS4atOpReleaseSyncGroup, {16}});
  EXPECT_EQ(myrt->signals, std::vector<int32_t>{1});
  TaskUnlink(myrt);
  DeleteHeapObject(myrt, 1);
  DeleteTask(actor_.motionTaskList, 1);
  actor_.motionTaskList = nullptr;
}

// The blend over n data frames; 0 frames clears weight and rate.
TEST_F(MotionSwitchTest, LmogBlendFrames) {
  TasklMoG* lmog = AddLmog();
  FloatParamRecord& w = lmog->channels[kFrozenChannel].weight;
  for (uint8_t frames : {uint8_t(1), uint8_t(15), uint8_t(255)}) {
    RunRecord({kS4atOpSetLmogBlendFrames, {frames}});
    const float n = float(frames * 2);
    const float rate = -(1.0f / n) / FrameTimeScale();
    EXPECT_EQ(w.rate, rate);
    EXPECT_EQ(w.value, 1.0f + rate);
  }
  RunRecord({kS4atOpSetLmogBlendFrames, {0}});
  EXPECT_EQ(w.rate, 0.0f);
  EXPECT_EQ(w.value, 0.0f);
  actor_.taskLinks[kTaskLinklMoG] = nullptr;
}

// 2050 in sub-state 0 is stored directly and the root re-based; 2050 in
// sub-state 1 is posted; condition words B = C = 3 take bytes 4-6.
TEST_F(MotionSwitchTest, ActionWithAlternate) {
  TasklMoG* lmog = AddLmog();
  FlatSkeleton skeleton(2);
  actor_.skeletonModel = &skeleton;
  skeleton.matrices[0].at(3, 0) = 10.0f;
  skeleton.matrices[0].at(3, 2) = 20.0f;
  lmog->rootPosition = {1.0f, 2.0f, 3.0f, 1.0f};
  lmog->channels[0].rootDelta = {4.0f, 5.0f, 6.0f, 0.0f};
  actor_.actionId = 2222;
  actor_.actionSubState = 9;
  RunRecord({kS4atOpActionWithAlternate, S4atOperands({S4atWord(kActionStoredDirectly), {0}})});
  EXPECT_EQ(int32_t(actor_.actionId), kActionStoredDirectly);
  EXPECT_EQ(int32_t(actor_.actionSubState), 0);
  EXPECT_EQ(int32_t(actor_.previousActionId), 0);  // no request was posted
  EXPECT_EQ(skeleton.matrices[0].at(3, 0), 9.0f);
  EXPECT_EQ(skeleton.matrices[0].at(3, 2), 17.0f);
  EXPECT_EQ(lmog->channels[0].rootDelta.x, 0.0f);
  EXPECT_EQ(lmog->channels[0].rootDelta.z, 0.0f);
  RunRecord({kS4atOpActionWithAlternate, S4atOperands({S4atWord(kActionStoredDirectly), {1}})});
  EXPECT_EQ(int32_t(actor_.previousActionId), kActionStoredDirectly);  // posted through SetActorAction
  EXPECT_EQ(int32_t(actor_.actionSubState), 1);
  actor_.conditionWordB = actor_.conditionWordC = kAlternateConditionValue;
  RunRecord({kS4atOpActionWithAlternate, S4atOperands({S4atWord(2300), {2}, S4atWord(2444), {6}})});
  EXPECT_EQ(int32_t(actor_.actionId), 2444);
  EXPECT_EQ(int32_t(actor_.actionSubState), 6);
  actor_.skeletonModel = nullptr;
  actor_.taskLinks[kTaskLinklMoG] = nullptr;
}

// After a previous action of 2750 the switch leaves the turn at the title's
// value; after any other it leaves the turn as the turn update left it.
TEST_F(MotionSwitchTest, SwitchAfter2750SetsTheTurn) {
  AddLmog();
  auto* script = static_cast<ActorScriptTask*>(task_);
  for (int32_t previous : {kActionTurnReset, 2135, 2751}) {
    actor_.actionId = previous;
    actor_.orientation.y = 0.75f;
    script->SwitchActionSnapRoot(&actor_, 2001);
    EXPECT_EQ(int32_t(actor_.actionId), 2001);
    EXPECT_EQ(actor_.orientation.y, previous == kActionTurnReset ? kTurnAfterTurnReset : 0.75f);
  }
  actor_.taskLinks[kTaskLinklMoG] = nullptr;
}

// The snap writes each joint's translation into its bone's matrix, a joint
// index of 0xFFFF into the skeleton's root matrix, and an index beyond the
// skeleton nowhere.
TEST_F(MotionSwitchTest, SnapWritesJointsAndTheRootMatrix) {
  TasklMoG* lmog = AddLmog();
  FlatSkeleton skeleton(3);
  actor_.skeletonModel = &skeleton;
  int16_t indexes[4] = {0, 2, -1, 40};
  lmog->jointSkeletonIndex = indexes;
  lmog->jointCount = 4;
  lmog->poseB.position[1] = {1.0f, 2.0f, 3.0f, 1.0f};
  lmog->poseB.position[2] = {4.0f, 5.0f, 6.0f, 1.0f};
  lmog->poseB.position[3] = {7.0f, 8.0f, 9.0f, 1.0f};
  RunRecord({kS4atOpSnapToLmogPose, {}});
  EXPECT_EQ(skeleton.matrices[2].at(3, 1), 2.0f);
  EXPECT_EQ(skeleton.rootMatrix.at(3, 0), 4.0f);
  EXPECT_EQ(skeleton.rootMatrix.at(3, 2), 6.0f);
  EXPECT_EQ(skeleton.matrices[1].at(3, 0), 0.0f);
  lmog->jointSkeletonIndex = nullptr;
  lmog->jointCount = 0;
  actor_.skeletonModel = nullptr;
  actor_.taskLinks[kTaskLinklMoG] = nullptr;
}

// The script commands' 'SARA' step takes the fighter's place over from its
// ground point and keeps its height: a step of the stick's click move
// leaves the fighter standing where it stands, not high above the ring.
TEST_F(MotionSwitchTest, TheSaraStepKeepsTheFightersHeight) {
  AddToRoot<TaskSARA>(23, &actor_, nullptr);
  Vector4 ground{3.0f, -2.0f, 5.0f, 1.0f};
  actor_.positionSource = &ground;
  actor_.position = {0.0f, -7.0f, 0.0f, 1.0f};
  RunRecord({kS4atOpSaraStep, {}});
  EXPECT_EQ(actor_.position.x, 3.0f);
  EXPECT_EQ(actor_.position.y, -7.0f);
  EXPECT_EQ(actor_.position.z, 5.0f);
  actor_.positionSource = &actor_.position;
}

// The turn event's heading: bytes 1-2 unchanged for an unmirrored actor,
// the 16-bit form of the negated angle for a mirrored one; the 2800s path
// stores bytes 1-2 too.
TEST_F(MotionSwitchTest, SetTurnKeepsTheHeadingInStep) {
  TaskMoHo* moho = AddToRoot<TaskMoHo>(14, &actor_.taskRoot, 0, 0);
  AddToRoot<TaskSARA>(23, &actor_, nullptr);
  struct Case {
    int32_t action;
    int32_t mirrored;
    int32_t turn;
  };
  for (const Case c : {Case{2000, 0, 4096}, Case{2850, 0, -8192}, Case{2000, 1, 4096}, Case{2000, 1, -300}}) {
    actor_.actionId = c.action;
    actor_.actionSubState = 0;
    actor_.requestFlag = c.mirrored;
    RunRecord({kS4atOpSetTurn, S4atWord(c.turn)});
    if (c.mirrored == 0) {
      EXPECT_EQ(moho->spareHalf, uint16_t(c.turn));
    } else {
      float h = float(int16_t(-c.turn)) * kAngleUnit;
      FloatKernelP(&h);
      EXPECT_EQ(moho->spareHalf, uint16_t(int32_t((h + kHeadingPeriod) * kStepsPerRadian)));
    }
  }
}

// A move of all zeros changes no position and sets the heading to 0; a
// move without d2 keeps the height.
TEST_F(MotionSwitchTest, MoveByOffset) {
  TaskMoHo* moho = AddToRoot<TaskMoHo>(14, &actor_.taskRoot, 0, 0);
  actor_.position = {100.0f, 50.0f, -20.0f, 1.0f};
  moho->spareHalf = 77;
  RunRecord({kS4atOpMoveByOffset, {}});
  EXPECT_EQ(actor_.position.x, 100.0f);
  EXPECT_EQ(actor_.position.y, 50.0f);
  EXPECT_EQ(actor_.position.z, -20.0f);
  EXPECT_EQ(moho->spareHalf, 0);
  actor_.orientation.y = 0.0f;
  RunRecord({kS4atOpMoveByOffset, S4atOperands({S4atWord(10), S4atWord(0), S4atWord(-30), S4atWord(5)})});
  Vector4 w{10 * kScriptPositionScale, 0.0f, -30 * kScriptPositionScale, 0.0f};
  Matrix4 r;
  MatrixRotationY(&r, 0.0f);
  TransformVectorByTranspose(&w, r);
  EXPECT_EQ(actor_.position.x, 100.0f + w.x);
  EXPECT_EQ(actor_.position.y, 50.0f);
  EXPECT_EQ(actor_.position.z, -20.0f + w.z);
  EXPECT_EQ(moho->spareHalf, 5);
  // A drop below the floor lands the actor on it.
  const float floor = SelectActorFloatByPosition(&actor_);
  actor_.position.y = floor + 1.0f;
  RunRecord({kS4atOpMoveByOffset, S4atOperands({S4atWord(0), S4atWord(-1000), S4atWord(0), S4atWord(0)})});
  EXPECT_EQ(actor_.position.y, floor);
}

// The events that switch no action let the walk go on to the next record
// (answer 1); a paired start ends it (answer 0), so the motion step
// re-evaluates.
TEST_F(MotionSwitchTest, OnlyTheActionSwitchesEndTheWalk) {
  TasklMoG* lmog = AddLmog();
  FloatParamRecord& w = lmog->channels[kFrozenChannel].weight;
  w.value = w.rate = 0.5f;
  const auto stream = fixtures::WriteS4atEventStream(
      {{kS4atOpSnapToLmogPose, {}}, {kS4atOpReleaseSyncGroup, {15}}, {kS4atOpSetLmogBlendFrames, {0}}});
  EXPECT_EQ(task_->RunS4atEvents(int32_t(stream.size()), stream.data(), kS4atRecordLengths.data(), -1, 1), 1);
  EXPECT_EQ(w.value, 0.0f);  // the last record ran
  w.value = 0.5f;
  const auto switching = fixtures::WriteS4atEventStream(
      {{kS4atOpPairedActionStart, S4atWord(2310)}, {kS4atOpSetLmogBlendFrames, {0}}});
  EXPECT_EQ(
      task_->RunS4atEvents(int32_t(switching.size()), switching.data(), kS4atRecordLengths.data(), -1, 1), 0);
  EXPECT_EQ(int32_t(actor_.actionId), 2310);
  EXPECT_EQ(w.value, 0.5f);  // the walk ended before it
  actor_.taskLinks[kTaskLinklMoG] = nullptr;
}

// Every event of these runs with every operand 0 and 0xFF on an actor
// without partner, group, 'lMoG', skeleton or sibling tasks.
TEST_F(MotionSwitchTest, EveryEventRunsOnABareActor) {
  for (uint8_t fill : {uint8_t(0), uint8_t(0xFF)}) {
    for (uint8_t op : {kS4atOpPairedActionStart, kS4atOpPairedActionStartFull, kS4atOpGroupActionStart,
                       kS4atOpActionWithAlternate, kS4atOpSnapToLmogPose, kS4atOpReleaseSyncGroup,
                       kS4atOpSetLmogBlendFrames, kS4atOpSetTurn, kS4atOpMoveByOffset}) {
      RunRecord({op, std::vector<uint8_t>(10, fill)});
    }
  }
  TaskS4AT bare(nullptr);
  const std::vector<uint8_t> bytes(10, 0xFF);
  for (auto* event : {&EventPairedActionStart, &EventPairedActionStartFull, &EventGroupActionStart,
                      &EventReleaseSyncGroup, &EventSetLmogBlendFrames, &EventSnapToLmogPose,
                      &EventActionWithAlternate, &EventSetTurn, &EventMoveByOffset}) {
    event(&bare, EventRecord(bytes.data(), uint32_t(bytes.size())));
  }
  EXPECT_EQ(SwitchActionSnapRoot(&bare, nullptr, 2000), 1);
}

}  // namespace
