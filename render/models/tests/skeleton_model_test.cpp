// The skeleton model as AllocRenderNodeA makes it: a model render node
// whose bones are its data node's bone records.
#include "render/models/skeleton_model.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/core/engine_heap.h"
#include "engine/core/heap_object.h"
#include "engine/core/tests/test_heaps.h"
#include "engine/math/matrix.h"
#include "render/scene/render_node_b.h"
#include "render/scene/scene_data.h"
#include "render/scene/sprite_node.h"
#include "tools/fixtures/model_data_writer.h"
#include "tools/fixtures/render_node_writer.h"

namespace {

class SkeletonModelTest : public ::testing::Test {
 protected:
  ~SkeletonModelTest() override {
    for (SkeletonModel* m : models_) DeleteSkeletonModel(m, 1);
    for (RenderNodeB* n : nodes_) RenderNodeBDelete(n, 1);
  }
  // A data node loaded from the file; null when the node refuses it.
  RenderNodeB* Load(const std::vector<uint8_t>& file) {
    RenderNodeB* node = AllocRenderNodeB();
    if (node == nullptr) return nullptr;
    nodes_.push_back(node);
    return node->LoadData(file.data(), uint32_t(file.size())) != 0 ? node : nullptr;
  }
  // A model made and set up the way the match makes its models.
  SkeletonModel* Make(RenderNodeB* source) {
    SkeletonModel* model = AllocRenderNodeA();
    if (model == nullptr) return nullptr;
    models_.push_back(model);
    RenderNodePlayRecord record;
    InitRenderNodeRecord(&record);
    record.modeWord = 1;
    model->SetupModelRenderNode(source, &record);
    return model;
  }

  engine_test::ArenaHeaps heaps_{size_t(4) << 20};
  std::vector<SkeletonModel*> models_;
  std::vector<RenderNodeB*> nodes_;
};

// Hips at (0, 90, 0); the spine above it, turned a quarter about y; the
// arm one unit along the spine's x; a second root.
std::vector<uint8_t> SkeletonModelFile() {
  fixtures::ModelNodeDataSpec plan;
  plan.bones = {{"Hips", {0.0f, 90.0f, 0.0f}, {0, 0, 0}, -1},
                {"Spine", {0.0f, 10.0f, 0.0f}, {0.0f, 1.5707964f, 0.0f}, 0},
                {"LeftArmWithALongName", {1.0f, 0.0f, 0.0f}, {0.25f, 0, 0}, 1},
                {"Prop", {5.0f, 0.0f, 0.0f}, {0, 0, 0}, -1}};
  return fixtures::WriteModelDataFile(plan);
}

TEST_F(SkeletonModelTest, TheNodeIsAModelRenderNodeWithTheDataNodesBones) {
  RenderNodeB* source = Load(SkeletonModelFile());
  ASSERT_NE(source, nullptr);
  SkeletonModel* model = Make(source);
  ASSERT_NE(model, nullptr);
  ModelRenderNode* node = model;  // the passes' node
  EXPECT_EQ(node->owner(), source);
  EXPECT_EQ(node->nodeRecord.modeWord, 1);
  EXPECT_EQ(node->matrixCount, 4u);

  ASSERT_EQ(model->BoneCount(), 4);
  EXPECT_EQ(model->FindBoneByName("Spine"), 1);
  // Names compare on their first 16 characters.
  EXPECT_EQ(model->FindBoneByName("LeftArmWithALongNameAndMore"), 2);
  EXPECT_EQ(model->FindBoneByName("Tail"), -1);
  EXPECT_EQ(model->FindBoneByName(nullptr), -1);

  const SkeletonBone* arm = model->GetBone(2);
  ASSERT_NE(arm, nullptr);
  EXPECT_EQ(std::string(arm->name), "LeftArmWithALong");
  EXPECT_EQ(arm->parent, 1);
  EXPECT_EQ(arm->position.x, 1.0f);
  EXPECT_EQ(arm->position.w, 1.0f);
  EXPECT_EQ(arm->rotation.x, 0.25f);
  EXPECT_EQ(model->GetBone(1)->rotation.y, 1.5707964f);
  EXPECT_EQ(model->GetBone(3)->parent, -1);
  EXPECT_EQ(model->GetBone(4), nullptr);
  EXPECT_EQ(model->GetBone(-1), nullptr);

  // The rest pose down the hierarchy: the spine's quarter turn about y takes
  // the arm's x offset to -z.
  const Matrix4& armWorld = model->worldMatrices[2];
  EXPECT_NEAR(armWorld.at(3, 0), 0.0f, 1e-5f);
  EXPECT_NEAR(armWorld.at(3, 1), 100.0f, 1e-5f);
  EXPECT_NEAR(armWorld.at(3, 2), -1.0f, 1e-5f);
  EXPECT_EQ(model->worldMatrices[3].at(3, 0), 5.0f);
  // The skin matrices start as inverse bind x world: the identity.
  model->FinishSetup();
  for (int32_t b = 0; b < 4; ++b)
    for (int e = 0; e < 16; ++e)
      EXPECT_NEAR(model->skinMatrices[b].m[e], (e % 5 == 0) ? 1.0f : 0.0f, 1e-5f) << b << " " << e;
}

// The pose step: world = local x parent world from the local matrices the
// motion code wrote, the root bones hanging from the placement made from
// the root matrix; skin = inverse bind x world.
TEST_F(SkeletonModelTest, ThePoseStepBringsTheWorldAndSkinMatricesUpToDate) {
  SkeletonModel* model = Make(Load(SkeletonModelFile()));
  ASSERT_NE(model, nullptr);
  ASSERT_EQ(model->BoneCount(), 4);
  MatrixIdentity(&model->rootMatrix);
  model->rootMatrix.at(3, 0) = 100.0f;       // the whole model moved along x
  model->localMatrices[0].at(3, 1) = 50.0f;  // the hips lowered
  model->PostPoseUpdate();
  EXPECT_EQ(model->placementMatrix.at(3, 0), 100.0f);
  EXPECT_NEAR(model->worldMatrices[0].at(3, 0), 100.0f, 1e-5f);
  EXPECT_NEAR(model->worldMatrices[0].at(3, 1), 50.0f, 1e-5f);
  EXPECT_NEAR(model->worldMatrices[2].at(3, 1), 60.0f, 1e-5f);
  EXPECT_NEAR(model->worldMatrices[2].at(3, 2), -1.0f, 1e-5f);
  // The hips' skin matrix carries them from the rest pose to the pose.
  EXPECT_NEAR(model->skinMatrices[0].at(3, 0), 100.0f, 1e-5f);
  EXPECT_NEAR(model->skinMatrices[0].at(3, 1), -40.0f, 1e-5f);
}

TEST_F(SkeletonModelTest, WithoutBoneDataTheModelHasNoBones) {
  // No data node at all, and a data node that let its data go.
  SkeletonModel* bare = Make(nullptr);
  ASSERT_NE(bare, nullptr);
  EXPECT_EQ(bare->BoneCount(), 0);
  EXPECT_EQ(bare->FindBoneByName("Hips"), -1);
  EXPECT_EQ(bare->GetBone(0), nullptr);
  EXPECT_EQ(bare->localMatrices, nullptr);
  bare->PostPoseUpdate();
  bare->FinishSetup();

  RenderNodeB* source = Load(SkeletonModelFile());
  SkeletonModel* model = Make(source);
  ASSERT_EQ(model->BoneCount(), 4);
  source->ResetNode();
  EXPECT_EQ(model->BoneCount(), 0);
  EXPECT_EQ(model->GetBone(0), nullptr);
  EXPECT_EQ(model->FindBoneByName("Hips"), -1);
}

// Malformed bone data: a file whose bone count does not fit its block is
// refused by the data node; parents that are no earlier bone are roots.
TEST_F(SkeletonModelTest, MalformedBoneDataGivesNoBonesOrRoots) {
  fixtures::RenderNodeSpec lying;
  lying.arrayA.bytes = fixtures::SpriteEntry("Hips", -1);
  lying.arrayA.countWord = 1000;
  EXPECT_EQ(Load(fixtures::WriteRenderNodeFile(lying)), nullptr);

  fixtures::ModelNodeDataSpec plan;
  plan.bones = {{"A", {1.0f, 0, 0}, {0, 0, 0}, 2},    // a later bone
                {"B", {2.0f, 0, 0}, {0, 0, 0}, 1},    // itself
                {"C", {3.0f, 0, 0}, {0, 0, 0}, 99}};  // no bone at all
  SkeletonModel* model = Make(Load(fixtures::WriteModelDataFile(plan)));
  ASSERT_NE(model, nullptr);
  ASSERT_EQ(model->BoneCount(), 3);
  EXPECT_EQ(model->GetBone(2)->parent, 99);  // as the data says
  model->PostPoseUpdate();
  for (int32_t b = 0; b < 3; ++b) EXPECT_EQ(model->worldMatrices[b].at(3, 0), float(b + 1)) << b;
}

TEST_F(SkeletonModelTest, AHeapWithoutRoomGivesNoNode) {
  std::vector<void*> blocks;
  while (void* block = AllocHeapBlock(256, kAllocObject)) blocks.push_back(block);
  EXPECT_EQ(AllocRenderNodeA(), nullptr);
  for (void* block : blocks) HeapFree(block, kAllocObject);
  SkeletonModel* model = AllocRenderNodeA();
  ASSERT_NE(model, nullptr);
  DeleteSkeletonModel(model, 1);
}

// Arrays lent to a model by another owner stay that owner's.
TEST_F(SkeletonModelTest, LentMatrixArraysAreNotFreedWithTheModel) {
  std::vector<Matrix4> lent(2);
  SkeletonModel* model = AllocRenderNodeA();
  ASSERT_NE(model, nullptr);
  model->localMatrices = model->worldMatrices = lent.data();
  DeleteSkeletonModel(model, 1);
  SUCCEED();
}

}  // namespace
