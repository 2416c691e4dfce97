// The look tasks: 'LFAC' follows the opponent with its pitch (its yaw only
// when told), snaps within a step and removes itself at rest; 'LOOK' turns
// the facing toward a request, keeps the head at rest while not engaged and
// moves its yaw only in game mode 1.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/heap_object.h"
#include "engine/math/matrix.h"
#include "match/actors/actor.h"
#include "match/flow_statics.h"
#include "match/motion/task_moho.h"
#include "match/task_data.h"
#include "match/task_lfac.h"
#include "match/task_tags.h"
#include "match/tasks/task_look.h"
#include "match/tests/fighter_test_support.h"
#include "render/display_timing.h"

namespace {

using namespace task_data;

class LookTest : public fighter_test::FighterTest {
 protected:
  LookTest() {
    for (Actor* a : {&a_, &b_}) {
      TaskMoHo* moho = ConstructTaskMoHo(NewObjectBlock(sizeof(TaskMoHo)), &a->taskRoot, 0, 0);
      TaskAppend(&a->taskRoot, moho);
    }
    a_.opponent = &b_;
    b_.opponent = &a_;
    a_.tableIndex = 1;
    b_.tableIndex = 0;
    a_.opponentSlot = 0;
    b_.opponentSlot = 1;
    MatrixIdentity(&placeA_);
    MatrixIdentity(&placeB_);
    placeB_.at(3, 0) = 10.0f;
    placeB_.at(3, 1) = 10.0f;  // the opponent stands higher by its distance: 45 degrees up
    a_.secondPlacement = &placeA_;
    b_.secondPlacement = &placeB_;
    savedStep_ = gDisplayTiming.frameStep;
    gDisplayTiming.frameStep = 1.0f / 60.0f;
  }
  ~LookTest() override {
    DeleteTaskList(&a_.taskRoot);
    DeleteTaskList(&b_.taskRoot);
    gDisplayTiming.frameStep = savedStep_;
    GameModeWord = 0;
  }
  Actor a_, b_;
  Matrix4 placeA_, placeB_;
  float savedStep_ = 0.0f;
};

TEST_F(LookTest, LfacFollowsTheOpponentsPitchAndRemovesItselfAtRest) {
  TaskLFAC* lfac = CreateTaskLFAC(&a_, 0.1f);
  TaskAppend(&a_.taskRoot, lfac);
  EXPECT_EQ(lfac->trackingWord, 1u);
  EXPECT_EQ(lfac->yawFollowWord, 0u);
  EXPECT_NE(lfac->motionHolder, nullptr);
  a_.referenceYaw = 0.5f;
  LfacUpdate(lfac);
  EXPECT_FLOAT_EQ(lfac->target.y, kLookPitchMax);  // 45 degrees up, clamped
  EXPECT_FLOAT_EQ(lfac->current.y, 0.1f);          // one turn step
  EXPECT_EQ(lfac->current.x, 0.0f);                // the yaw does not follow by default
  for (int i = 0; i < 10; ++i) LfacUpdate(lfac);
  EXPECT_FLOAT_EQ(lfac->current.y, kLookPitchMax);  // snapped once within a step
  // Tracking off: back to rest, then the task is gone.
  lfac->trackingWord = 0;
  int frames = 0;
  while (FindTaskByTag(&a_.taskRoot, kTagLFAC) != nullptr && frames < 100) {
    PayloadOf<TaskLFAC>(&a_.taskRoot, kTagLFAC)->Visit();
    ++frames;
  }
  EXPECT_EQ(frames, 6);  // 0.52 down by 0.1 a frame: five steps and the snap
}

TEST_F(LookTest, AHeldLfacNeverRemovesItself) {
  TaskLFAC* lfac = CreateTaskLFAC(&a_, 1.0f);
  TaskAppend(&a_.taskRoot, lfac);
  lfac->trackingWord = 0;
  lfac->holdWord = 1;
  for (int i = 0; i < 5; ++i) LfacUpdate(lfac);
  EXPECT_EQ(FindTaskByTag(&a_.taskRoot, kTagLFAC), lfac);
}

TEST_F(LookTest, TheLargerPlayerIndexRunsItsPartnersLookToo) {
  TaskLFAC* mine = CreateTaskLFAC(&a_, 0.1f);
  TaskAppend(&a_.taskRoot, mine);
  TaskLFAC* theirs = CreateTaskLFAC(&b_, 0.1f);
  TaskAppend(&b_.taskRoot, theirs);
  LfacUpdate(mine);  // player index 1 > opponent slot 0: b's task runs as well
  EXPECT_NE(theirs->target.y, 0.0f);
  const float before = mine->current.y;
  LfacUpdate(theirs);  // 0 > 1 does not hold: a's task does not run
  EXPECT_EQ(mine->current.y, before);
}

TEST_F(LookTest, LookTurnsTheFacingTowardTheRequest) {
  TaskLOOK* look = CreateTaskLOOK(&a_);
  TaskAppend(&a_.taskRoot, look);
  EXPECT_EQ(look->facingRequest, -1);
  look->facingRequest = 0;
  a_.facingAngle = 0.3f;
  for (int i = 0; i < 20 && look->facingRequest != -1; ++i) LookUpdate(look);
  EXPECT_EQ(look->facingRequest, -1);
  EXPECT_LT(std::fabs(a_.facingAngle), kLookTargetStep);
  // A facing drive stops all facing work.
  a_.facingDriveWord = 1;
  look->facingRequest = 2;
  LookUpdate(look);
  EXPECT_EQ(look->facingRequest, 2);
}

TEST_F(LookTest, AtRestTheHeadSnapsBackAndTheYawMovesOnlyInModeOne) {
  TaskLOOK* look = CreateTaskLOOK(&a_);
  TaskAppend(&a_.taskRoot, look);
  TaskMoHo* moho = look->motionHolder;
  ASSERT_NE(moho, nullptr);
  moho->secondJointMatrix.at(0, 1) = 5.0f;
  look->current.x = 0.4f;
  LookUpdate(look);  // not engaged: the rest snap
  EXPECT_EQ(moho->secondJointMatrix.at(0, 1), 0.0f);
  EXPECT_EQ(look->current.x, 0.0f);
  // Engaged through the control word; the first five frames wait while
  // the engaged word is set.
  a_.controlRecord[17] = 1;  // word A
  for (int i = 0; i < 5; ++i) LookUpdate(look);
  EXPECT_EQ(look->lookCounter, 5);
  EXPECT_EQ(look->target.x, 0.0f);
  GameModeWord = 2;
  LookUpdate(look);
  EXPECT_EQ(look->current.x, 0.0f);  // mode 2: the target is kept, the yaw stays
  GameModeWord = 1;
  look->target.x = 0.0f;
  LookUpdate(look);
  EXPECT_EQ(look->lookCounter, 7);
}

TEST(LookWithoutMotionHolder, DoesNothing) {
  engine_test::ArenaHeaps heaps(size_t(1) << 20);
  Actor actor;
  TaskLOOK look(&actor);
  look.facingRequest = 3;
  actor.facingAngle = 1.0f;
  LookUpdate(&look);
  EXPECT_EQ(actor.facingAngle, 1.0f);
  EXPECT_EQ(look.facingRequest, 3);
  ActivateTaskLOOK(&look);
  EXPECT_EQ(look.active, 1u);
  GameModeWord = 5;
  ActivateTaskLOOK(&look);
  EXPECT_EQ(look.active, 0u);
  GameModeWord = 0;
}

}  // namespace
