// The ring object and its motion set.
#include "match/ring/task_ring.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/heap_object.h"
#include "engine/game_root.h"
#include "match/arena/stage/stage_model.h"
#include "match/motion/task_mots.h"
#include "match/ring/stage_part_table.h"
#include "match/ring_data.h"
#include "match/task_tags.h"
#include "match/tests/fighter_test_support.h"

namespace {

class TaskRingTest : public fighter_test::FighterTest {
 protected:
  TaskRingTest() {
    stagePartTable = ConstructStagePartTable(AllocHeapBlock(sizeof(StagePartTable), kAllocObject), nullptr);
    for (int k = 0; k < 4; ++k) stagePartTable->ropeModels[k] = &models_[k];
    stagePartTable->altRopeModels[1] = &models_[4];
    GetGameStatics()->SetU32(GameStaticsLayout::kModelSetSelector, 0);
  }
  ~TaskRingTest() override {
    DeleteStagePartTable(stagePartTable, 1);
    GetGameStatics()->SetU32(GameStaticsLayout::kModelSetSelector, 0);
  }
  StageModel models_[5];
};

TEST_F(TaskRingTest, ConstructionStartsTheFourMotionsAndDrawsNothing) {
  TaskRING* ring = ConstructTaskRING(AllocHeapBlock(sizeof(TaskRING), kAllocObject));
  ASSERT_NE(ring, nullptr);
  EXPECT_EQ(ring->tag, kTagRING);
  EXPECT_EQ(ring->RingJobPart::enabled.load(), 0u);
  EXPECT_EQ(ring->RingFramePart::group, kRingFrameGroup);
  ASSERT_NE(ring->motionSet, nullptr);
  EXPECT_EQ(ring->motionSet->motionId, kRingMotionId);
  EXPECT_EQ(ring->motionSet->motionBank, 1);
  for (TaskMotS* m : ring->motionSet->motion) {
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->eventChannel, 1);  // the start flag, set after the task's rebind
    EXPECT_EQ(m->channels[0].motionId, uint16_t(kRingMotionId));
    EXPECT_EQ(m->channels[2].weight.value, 0.0f);
  }
  EXPECT_EQ(ring->motionSet->motion[2]->skeleton, &models_[2]);
  // The settle value is written once after construction.
  ringSettleValue = 0.0f;
  ring->motionSet->motion[0]->channels[0].weight.value = 0.25f;
  ring->RingFramePart::Run();
  EXPECT_EQ(ringSettleValue, kRingSettleDefault);
  // The frame's step put channel 0 at full weight.
  EXPECT_EQ(ring->motionSet->motion[0]->channels[0].weight.value, 1.0f);
  ringSettleValue = 0.0f;
  ring->RingFramePart::Run();
  EXPECT_EQ(ringSettleValue, 0.0f);
  SetRingDrawEnabled(ring, 1);
  EXPECT_EQ(ring->RingJobPart::enabled.load(), 1u);
  SetRingUpdateEnabled(ring, 0);
  EXPECT_EQ(ring->RingFramePart::enabled.load(), 0u);
  DeleteTaskRING(ring, 1);
}

TEST_F(TaskRingTest, AlternativeSetAndPlayRingMotion) {
  GetGameStatics()->SetU32(GameStaticsLayout::kModelSetSelector, 1);
  TaskRING* ring = ConstructTaskRING(AllocHeapBlock(sizeof(TaskRING), kAllocObject));
  RingMotionSet* set = ring->motionSet;
  EXPECT_EQ(set->motionBank, 0);
  EXPECT_EQ(set->motion[0], nullptr);
  ASSERT_NE(set->motion[1], nullptr);
  EXPECT_EQ(set->motion[1]->skeleton, &models_[4]);
  PlayRingMotion(set, 1, 1, 77, 0.5f);  // selector 1: the source's index
  EXPECT_EQ(set->motion[1]->channels[1].motionId, 77);
  EXPECT_EQ(set->motion[1]->channels[1].weight.value, 0.5f);
  PlayRingMotion(set, 9, 1, 78, 0.5f);  // an index past the four starts nothing
  PlayRingMotion(set, 0, 6, 79, 0.5f);  // a selector above 5 starts nothing
  EXPECT_EQ(set->motion[1]->channels[1].motionId, 77);
  PlayRingMotion(set, 0, 3, 80, 0.25f);  // selector 3: index 1
  EXPECT_EQ(set->motion[1]->channels[1].motionId, 80);
  DeleteTaskRING(ring, 1);
}

}  // namespace

#include "engine/foundation/static_tables.h"
#include "match/ring/ring_drawing.h"
#include "match/ring/rope_layout.h"
#include "render/renderer.h"
#include "render/views/draw_manager.h"

namespace {

TEST_F(TaskRingTest, DrawingTheRingAndItsCorners) {
  TaskRING* ring = ConstructTaskRING(AllocHeapBlock(sizeof(TaskRING), kAllocObject));
  const char* names[] = {"a", kRingJointName};
  Matrix4 joints[2];
  MatrixIdentity(&joints[0]);
  MatrixIdentity(&joints[1]);
  StageModel ringModel;
  ringModel.jointNames = names;
  ringModel.jointNameCount = 2;
  ringModel.jointMatrices = joints;
  SetStageRingModel(stagePartTable, &ringModel);
  StageModel corners[4];
  for (int k = 0; k < 4; ++k) stagePartTable->cornerModels[k] = &corners[k];
  DrawManager manager;
  gDrawManager = &manager;
  ringSettleValue = 2.5f;
  ring->RingJobPart::Run();
  EXPECT_EQ(ringModel.drawCount, 1u);
  EXPECT_EQ(joints[1].at(3, 1), 2.5f - kRingJointDrop);
  // The ring model stands at the ring's centre with its own axes: the draw
  // sets only its position row, and a stage model's world matrix starts as
  // the identity (a zero matrix would draw it as nothing).
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) EXPECT_EQ(ringModel.worldMatrix.at(r, c), r == c ? 1.0f : 0.0f) << r << c;
  EXPECT_EQ(manager.statePair[0], kRingStatePairA);
  EXPECT_EQ(manager.statePair[1], kRingStatePairB);
  for (int k = 0; k < 4; ++k) {
    EXPECT_EQ(corners[k].drawCount, 1u);
    EXPECT_EQ(corners[k].worldMatrix.at(3, 0), RingPostCornerOffsets[4 * k]);
    EXPECT_EQ(corners[k].worldMatrix.at(3, 2), RingPostCornerOffsets[4 * k + 2]);
    // The corner posts stand about five metres apart across a ring for
    // fighters some 180 cm tall, a little inside the ropes' corners.
    EXPECT_GT(2.0f * std::fabs(corners[k].worldMatrix.at(3, 0)), 450.0f) << k;
    EXPECT_LT(2.0f * std::fabs(corners[k].worldMatrix.at(3, 0)), 550.0f) << k;
    EXPECT_LT(std::fabs(corners[k].worldMatrix.at(3, 2)), ringHalfSize) << k;
  }
  // A hide word of 1 suppresses its corner; a missing corner all of them.
  ring->scratch[2] = 1;
  RingDrawSecond(ring);
  EXPECT_EQ(corners[2].drawCount, 1u);
  EXPECT_EQ(corners[1].drawCount, 2u);
  stagePartTable->cornerModels[3] = nullptr;
  RingDrawSecond(ring);
  EXPECT_EQ(corners[1].drawCount, 2u);
  // The second ring model wins, with its own joint (none: nothing drawn).
  StageModel second;
  stagePartTable->ringModelB = &second;
  stagePartTable->ringJointB = -1;
  RingDrawFirst(ring);
  EXPECT_EQ(second.drawCount, 0u);
  EXPECT_EQ(ringModel.drawCount, 1u);
  // The thread's render word B set: nothing.
  stagePartTable->ringModelB = nullptr;
  SetThreadRenderWordB(nullptr, 1);
  RingJobDraw(ring);
  EXPECT_EQ(ringModel.drawCount, 1u);
  SetThreadRenderWordB(nullptr, 0);
  gDrawManager = nullptr;
  DeleteTaskRING(ring, 1);
}

}  // namespace
