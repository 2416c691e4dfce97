// The rope object from in-memory rope models: the joint search by name,
// the sides and slots, the handlers' switches, the reset and the contact
// points that press the node layout.
#include "match/ring/task_rope.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/heap_object.h"
#include "match/arena/stage/stage_model.h"
#include "match/ring/rope_layout.h"
#include "match/ring/stage_part_table.h"
#include "match/ring/task_rope_nodes.h"
#include "match/ring_data.h"
#include "match/tests/fighter_test_support.h"

namespace {

// A rope model holding the rope joints first..last (1-based names).
struct RopeModel {
  RopeModel(int32_t first, int32_t last) {
    for (int32_t n = first; n <= last; ++n) {
      char name[8];
      std::snprintf(name, sizeof name, "%s%c%c", kRopeJointPrefix, char('0' + n / 10), char('0' + n % 10));
      names.push_back(name);
    }
    for (const std::string& s : names) pointers.push_back(s.c_str());
    model.jointNames = pointers.data();
    model.jointNameCount = int32_t(pointers.size());
    model.auxParam = -5.0f;
  }
  std::vector<std::string> names;
  std::vector<const char*> pointers;
  StageModel model;
};

class TaskRopeTest : public fighter_test::FighterTest {
 protected:
  TaskRopeTest() {
    stagePartTable = ConstructStagePartTable(AllocHeapBlock(sizeof(StagePartTable), kAllocObject), nullptr);
  }
  ~TaskRopeTest() override { DeleteStagePartTable(stagePartTable, 1); }
  // Four rope models of the first set, each holding joints 1..count.
  TaskROPE* Build(int32_t count) {
    for (int k = 0; k < 4; ++k) {
      models_.push_back(std::make_unique<RopeModel>(1, count));
      stagePartTable->ropeModels[k] = &models_.back()->model;
    }
    return ConstructTaskROPE(AllocHeapBlock(sizeof(TaskROPE), kAllocObject));
  }
  std::vector<std::unique_ptr<RopeModel>> models_;
};

TEST_F(TaskRopeTest, JointNamesDecideNodesPerSideAndSlots) {
  struct Case {
    int32_t names;
    int32_t nodesPerSide;
  };
  for (const Case& c :
       {Case{96, 24}, Case{128, kDefaultNodesPerSide}, Case{0, 0}, Case{1, 0}, Case{3, 0}, Case{4, 1}}) {
    SCOPED_TRACE(c.names);
    models_.clear();
    TaskROPE* rope = Build(c.names);
    ASSERT_NE(rope, nullptr);
    EXPECT_EQ(rope->nodesPerSide, c.nodesPerSide);
    EXPECT_EQ(rope->jointCount[0], c.names);
    EXPECT_EQ(rope->jointCount[5], 0);
    EXPECT_EQ(rope->fadeEnabled, 1);
    EXPECT_EQ(rope->partFade[2].model, &models_[2]->model);
    EXPECT_EQ(models_[0]->model.auxParam, kRopeModelAuxParam);
    if (c.nodesPerSide > 0) {
      EXPECT_FLOAT_EQ(rope->nodeSpacing, (kRopeSpan - kRopePostAllowance) / float(c.nodesPerSide));
      for (int32_t i = 0; i < rope->jointCount[1]; ++i) {
        EXPECT_EQ(rope->jointTable[1][i].side, i / c.nodesPerSide);
        EXPECT_EQ(rope->jointTable[1][i].slot, i % c.nodesPerSide);
        EXPECT_EQ(rope->jointTable[1][i].jointIndex, i);
      }
    } else {
      EXPECT_EQ(rope->nodeSpacing, 0.0f);
    }
    DeleteTaskROPE(rope, 1);
    EXPECT_EQ(currentRopeNodes, nullptr);
  }
}

TEST_F(TaskRopeTest, WithoutTheFirstSetNoSearchRuns) {
  RopeModel one(1, 96);
  stagePartTable->ropeModels[0] = &one.model;
  TaskROPE* rope = ConstructTaskROPE(AllocHeapBlock(sizeof(TaskROPE), kAllocObject));
  EXPECT_EQ(rope->nodesPerSide, kDefaultNodesPerSide);
  EXPECT_EQ(rope->jointCount[0], 0);
  EXPECT_EQ(rope->fadeEnabled, 0);
  EXPECT_EQ(rope->partFade[0].model, nullptr);
  EXPECT_EQ(rope->partFade[0].fade, 1.0f);
  DeleteTaskROPE(rope, 1);
}

TEST_F(TaskRopeTest, SwitchesResetAndTheChildHolder) {
  TaskROPE* rope = Build(96);
  ASSERT_NE(currentRopeNodes, nullptr);
  EXPECT_EQ(rope->RopeJobPart::enabled.load(), 0u);
  EXPECT_EQ(rope->fadeByVisibility, 1u);
  SetRopeDrawEnabled(rope, 1);
  EXPECT_EQ(rope->RopeJobPart::enabled.load(), 1u);
  EXPECT_EQ(currentRopeNodes->JobHandler::enabled.load(), 1u);
  SetRopeDrawEnabled(rope, 0);
  EXPECT_EQ(rope->drawJob->enabled.load(), 0u);
  SetRopeUpdateEnabled(rope, 0);
  EXPECT_EQ(currentRopeNodes->FrameHandler::enabled.load(), 0u);
  rope->sideFactor[2] = 5.0f;
  currentRopeNodes->nodes->node[3].position.y = 50.0f;
  rope->Reset();
  EXPECT_EQ(rope->sideFactor[2], 1.0f);
  EXPECT_EQ(rope->sideRotation[1].w, 1.0f);
  EXPECT_EQ(currentRopeNodes->nodes->node[3].position.y, RopeHeight());
  DeleteTaskROPE(rope, 1);
}

TEST_F(TaskRopeTest, ContactPointsStayInTheirSide) {
  TaskROPE* rope = Build(96);
  RopeLayout* layout = currentRopeNodes->nodes;
  const RopeLayout before = *layout;
  for (int32_t side = -3; side <= 3; ++side) {
    for (float along : {-2.0f * ringHalfSize, 0.0f, 0.3f, 2.0f * ringHalfSize}) {
      PlaceRopeContactPoint(rope, side, 0, along, 1.0f, 0.2f);
      EXPECT_EQ(currentRopeNodes->ropeContactWord, 1);
      currentRopeNodes->ropeContactWord = 0;
    }
  }
  // Posts and links never move; far before the first node picks node 1.
  for (int32_t n = kRopeSideNodes; n < kRopeNodeCount; ++n)
    EXPECT_EQ(std::memcmp(&layout->node[n], &before.node[n], sizeof(RopeNode)), 0);
  *layout = before;
  PlaceRopeContactPoint(rope, 0, 0, -2.0f * ringHalfSize, 1.0f, 0.2f);
  EXPECT_NE(std::memcmp(&layout->node[24 - 1], &before.node[24 - 1], sizeof(RopeNode)), 0);
  // Ropes 1 and 2 move nothing but still mark the contact.
  *layout = before;
  PlaceRopeContactPoint(rope, 0, 1, 0.0f, 1.0f, 0.2f);
  EXPECT_EQ(std::memcmp(layout->node, before.node, sizeof before.node), 0);
  EXPECT_EQ(currentRopeNodes->ropeContactWord, 1);
  DeleteTaskROPE(rope, 1);
}

// The ropes run round a ring about five metres across, at the chest of the
// fighters (some 180 cm tall) who stand in it a metre and a half from its
// centre: 100 to 150 above the floor, where y grows downward.
TEST_F(TaskRopeTest, TheRopesRunRoundTheRingAtTheFightersChest) {
  TaskROPE* rope = Build(96);
  const RopeLayout* layout = currentRopeNodes->nodes;
  float reach = 0.0f;
  for (int32_t n = 0; n < kRopeSideNodes; ++n) {
    const Vector4& p = layout->node[n].position;
    EXPECT_LT(p.y, -100.0f) << n;
    EXPECT_GT(p.y, -150.0f) << n;
    reach = std::fmax(reach, std::fmax(std::fabs(p.x), std::fabs(p.z)));
  }
  EXPECT_GT(2.0f * reach, 450.0f);
  EXPECT_LT(2.0f * reach, 600.0f);
  EXPECT_GT(reach, 150.0f + 50.0f);  // the fighters' start spots, with room
  DeleteTaskROPE(rope, 1);
}

// A side's rope nodes share the span between two corners less the corner
// posts with their pads: the outermost nodes stop some ten to thirty
// centimetres short of the corners.
TEST_F(TaskRopeTest, ASidesNodesStopShortOfTheCornerPosts) {
  TaskROPE* rope = Build(96);
  ASSERT_GT(rope->nodesPerSide, 0);
  const float free = rope->nodeSpacing * float(rope->nodesPerSide);
  EXPECT_LE(kRopeSpan - free, 2.0f * 30.0f);
  EXPECT_GE(kRopeSpan - free, 2.0f * 10.0f);
  DeleteTaskROPE(rope, 1);
}

TEST_F(TaskRopeTest, SidesOf17And31NodesStayInTheLayout) {
  for (int32_t names : {68, 124}) {
    models_.clear();
    TaskROPE* rope = Build(names);
    EXPECT_EQ(rope->nodesPerSide, names / 4);
    RopeLayout* layout = currentRopeNodes->nodes;
    const RopeLayout before = *layout;
    for (int32_t side = -3; side <= 3; ++side)
      for (float along = -10.0f; along <= 10.0f; along += 0.25f)
        PlaceRopeContactPoint(rope, side, 0, along, 1.0f, 0.1f);
    for (int32_t n = kRopeSideNodes; n < kRopeNodeCount; ++n)
      EXPECT_EQ(std::memcmp(&layout->node[n], &before.node[n], sizeof(RopeNode)), 0);
    EXPECT_EQ(std::memcmp(layout->restLength, before.restLength, sizeof before.restLength), 0);
    DeleteTaskROPE(rope, 1);
  }
}

TEST_F(TaskRopeTest, SmallSidesAndNoHolderAreSafe) {
  for (int32_t names : {0, 4, 8}) {  // 0, 1 and 2 nodes a side
    models_.clear();
    TaskROPE* rope = Build(names);
    const RopeLayout before = *currentRopeNodes->nodes;
    PlaceRopeContactPoint(rope, 1, 0, 0.0f, 1.0f, 0.2f);
    EXPECT_EQ(std::memcmp(currentRopeNodes->nodes->node, before.node, sizeof before.node), 0);
    DeleteTaskROPE(rope, 1);
  }
  PlaceRopeContactPoint(nullptr, 0, 0, 0.0f, 0.0f, 0.0f);
}

TEST_F(TaskRopeTest, RingModelJoint) {
  const char* names[] = {"a", kRingJointName};
  StageModel ring;
  ring.jointNames = names;
  ring.jointNameCount = 2;
  SetStageRingModel(stagePartTable, &ring);
  EXPECT_EQ(stagePartTable->ringJoint, 1);
  SetStageRingModel(stagePartTable, nullptr);
  EXPECT_EQ(stagePartTable->ringJoint, -1);
}

}  // namespace
