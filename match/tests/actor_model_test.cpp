// The actor's model as the game makes it: a drawable render node set up
// from the figure's data node, whose bones the motion tasks then move.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/core/heap_object.h"
#include "engine/core/tests/test_heaps.h"
#include "engine/math/matrix.h"
#include "engine/math/rotation.h"
#include "match/actor_table.h"
#include "match/actors/actor.h"
#include "match/actors/figure_resource.h"
#include "match/fighter/fighter_data.h"
#include "match/match_scene_data.h"
#include "match/tests/motion_test_support.h"
#include "render/models/skeleton_model.h"
#include "render/scene/model_translation.h"
#include "render/scene/render_node_b.h"
#include "render/scene/sprite_node.h"
#include "tools/fixtures/model_data_writer.h"
#include "tools/fixtures/render_node_writer.h"

namespace {

// A figure whose bones are the bone map's names in order, each the child of
// the one before, bone i offset (i, 2i, 3i) from its parent: bone i's rest
// position is then i(i+1)/2 x (1, 2, 3).
std::vector<uint8_t> ActorFigureFile() {
  fixtures::ModelNodeDataSpec plan;
  int32_t i = 0;
  for (const char* name : kBoneNameTable) {
    const float f = float(i);
    plan.bones.push_back({name, {f, 2.0f * f, 3.0f * f}, {0, 0, 0}, i - 1});
    ++i;
  }
  return fixtures::WriteModelDataFile(plan);
}

float ActorRestSum(int32_t i) { return float(i * (i + 1) / 2); }

class ActorModelTest : public ::testing::Test {
 protected:
  ActorModelTest() {
    ClearActorTable();
    InitSlotAssetRecord(&figure_);
  }
  ~ActorModelTest() override {
    for (Actor* a : actors_) DeleteActor(a, 1);
    DestroyFigureResource(&figure_);
    ClearActorTable();
  }
  Actor* Construct(FigureResource* descriptor) {
    Actor* actor = ConstructActor(AllocHeapBlock(sizeof(Actor), kAllocObject), nullptr, descriptor);
    if (actor != nullptr) actors_.push_back(actor);
    return actor;
  }

  engine_test::ArenaHeaps heaps_{size_t(8) << 20};
  FigureResource figure_;
  std::vector<Actor*> actors_;
};

TEST_F(ActorModelTest, TheActorsModelHasTheFiguresBonesInTheirRestPose) {
  const std::vector<uint8_t> file = ActorFigureFile();
  ASSERT_NE(figure_.figureNode, nullptr);
  ASSERT_EQ(figure_.figureNode->LoadData(file.data(), uint32_t(file.size())), 1u);
  Actor* actor = Construct(&figure_);
  ASSERT_NE(actor, nullptr);
  SkeletonModel* model = actor->skeletonModel;
  ASSERT_NE(model, nullptr);
  // The drawable node of the figure: the passes find the figure's data as
  // its owner, drawn with the actor's record.
  EXPECT_EQ(model->owner(), figure_.figureNode);
  EXPECT_EQ(model->nodeRecord.scale, kActorModelRecordScale);
  EXPECT_EQ(model->nodeRecord.modeWord, 1);

  ASSERT_EQ(model->BoneCount(), int32_t(kBoneMapSlotCount));
  EXPECT_EQ(model->FindBoneByName("Head"), 4);
  EXPECT_EQ(std::string(model->GetBone(4)->name), "Head");
  EXPECT_EQ(model->GetBone(4)->parent, 3);
  EXPECT_EQ(model->GetBone(4)->position.y, 8.0f);
  const Matrix4& head = model->worldMatrices[4];
  EXPECT_EQ(head.at(3, 0), ActorRestSum(4));
  EXPECT_EQ(head.at(3, 1), 2.0f * ActorRestSum(4));
  EXPECT_EQ(head.at(3, 2), 3.0f * ActorRestSum(4));

  // The bone tables point into the model's world matrices by bone name.
  EXPECT_EQ(actor->bonePointersA[4], &model->worldMatrices[4]);
  EXPECT_EQ(actor->bonePointersB[0], &model->worldMatrices[0]);
  EXPECT_EQ(actor->positionSource, reinterpret_cast<Vector4*>(&model->worldMatrices[0].m[12]));
}

// The actor's attached object is its model: a push of the collision pass
// after the frame's pose moves the model's position and the translation of
// every bone in its world and skin matrices, and nothing else.
TEST_F(ActorModelTest, APushMovesTheModelsPosedMatricesWithTheActor) {
  const std::vector<uint8_t> file = ActorFigureFile();
  ASSERT_EQ(figure_.figureNode->LoadData(file.data(), uint32_t(file.size())), 1u);
  Actor* actor = Construct(&figure_);
  ASSERT_NE(actor, nullptr);
  SkeletonModel* model = actor->skeletonModel;
  ASSERT_NE(model, nullptr);
  ASSERT_EQ(actor->attachedObject, &model->transformFields);
  model->PostPoseUpdate();
  ASSERT_EQ(model->transformFields.firstMatrices, model->worldMatrices);
  ASSERT_EQ(model->transformFields.secondMatrices, model->skinMatrices);
  const int32_t bones = model->BoneCount();
  ASSERT_GT(bones, 0);
  ASSERT_NE(model->skinMatrices, nullptr);
  const std::vector<Matrix4> world(model->worldMatrices, model->worldMatrices + bones);
  const std::vector<Matrix4> skin(model->skinMatrices, model->skinMatrices + bones);
  const Vector3 before = model->transformFields.position;

  const Vector3 push{0.5f, 0.0f, -1.25f};
  TranslateModelMatrices(actor->attachedObject, &push);

  EXPECT_EQ(model->transformFields.position.x, before.x + 0.5f);
  EXPECT_EQ(model->transformFields.position.z, before.z - 1.25f);
  for (int32_t b = 0; b < bones; ++b) {
    for (const auto& [moved, kept] : {std::pair{&model->worldMatrices[b], &world[size_t(b)]},
                                      std::pair{&model->skinMatrices[b], &skin[size_t(b)]}}) {
      EXPECT_EQ(moved->at(3, 0), kept->at(3, 0) + 0.5f) << b;
      EXPECT_EQ(moved->at(3, 1), kept->at(3, 1)) << b;
      EXPECT_EQ(moved->at(3, 2), kept->at(3, 2) - 1.25f) << b;
      EXPECT_EQ(moved->at(3, 3), kept->at(3, 3)) << b;
      for (int e = 0; e < 12; ++e) EXPECT_EQ(moved->m[e], kept->m[e]) << b << " " << e;
    }
  }
  // The actor's position source is the root bone's world translation: it
  // moved with the model.
  EXPECT_EQ(actor->positionSource->x, world[0].at(3, 0) + 0.5f);

  // The next pose update computes the pose afresh from the bones.
  model->PostPoseUpdate();
  EXPECT_EQ(model->worldMatrices[bones - 1].at(3, 0), world[size_t(bones - 1)].at(3, 0));
}

// A figure without loaded data (or no figure at all) gives a model without
// bones, and the actor works without them.
TEST_F(ActorModelTest, AFigureWithoutDataGivesAModelWithoutBones) {
  for (FigureResource* descriptor : {&figure_, static_cast<FigureResource*>(nullptr)}) {
    Actor* actor = Construct(descriptor);
    ASSERT_NE(actor, nullptr);
    ASSERT_NE(actor->skeletonModel, nullptr);
    EXPECT_EQ(actor->skeletonModel->BoneCount(), 0);
    EXPECT_EQ(actor->skeletonModel->FindBoneByName("Hips"), -1);
    EXPECT_EQ(actor->bonePointersA[0], nullptr);
    actor->skeletonModel->PostPoseUpdate();
  }
}

// Figure data that does not load (its bone count does not fit its block)
// leaves the figure without data: the same model without bones.
TEST_F(ActorModelTest, MalformedFigureDataGivesAModelWithoutBones) {
  fixtures::RenderNodeSpec lying;
  lying.arrayA.bytes = fixtures::SpriteEntry("Hips", -1);
  lying.arrayA.countWord = 0x10000;
  const std::vector<uint8_t> file = fixtures::WriteRenderNodeFile(lying);
  EXPECT_EQ(figure_.figureNode->LoadData(file.data(), uint32_t(file.size())), 0u);
  Actor* actor = Construct(&figure_);
  ASSERT_NE(actor, nullptr);
  ASSERT_NE(actor->skeletonModel, nullptr);
  EXPECT_EQ(actor->skeletonModel->BoneCount(), 0);
  EXPECT_EQ(actor->skeletonModel->owner(), nullptr);
}

// The motion holder built on a model made through AllocRenderNodeA and set
// up from figure data: its joints rest on the data's bones, and a step
// writes the model's own bone matrices, which the pose step carries down
// the hierarchy.
class RealModelMotionTest : public motion_test::MotionTest {
 protected:
  RealModelMotionTest() : root_(0) {
    const std::vector<uint8_t> file = ActorFigureFile();
    source_ = AllocRenderNodeB();
    source_->LoadData(file.data(), uint32_t(file.size()));
    model_ = AllocRenderNodeA();
    RenderNodePlayRecord record;
    InitRenderNodeRecord(&record);
    record.modeWord = 1;
    model_->SetupModelRenderNode(source_, &record);
    motion_test::AppendMotionTasks(&root_, model_, &owner_, &cmmd_, &mctl_, &moho_);
  }
  ~RealModelMotionTest() override {
    DeleteTaskList(&root_);
    DeleteSkeletonModel(model_, 1);
    RenderNodeBDelete(source_, 1);
  }

  RenderNodeB* source_ = nullptr;
  SkeletonModel* model_ = nullptr;
  motion_test::CountingObject owner_;
  TaskBase root_;
  TaskCMMD* cmmd_ = nullptr;
  TaskMCTL* mctl_ = nullptr;
  TaskMoHo* moho_ = nullptr;
};

TEST_F(RealModelMotionTest, AMotionStepWritesTheRealModelsBones) {
  ASSERT_NE(model_, nullptr);
  ASSERT_EQ(model_->BoneCount(), int32_t(kBoneMapSlotCount));
  ASSERT_NE(moho_, nullptr);
  // The joints' rest matrices come from the bone records.
  EXPECT_EQ(moho_->joints[14].restMatrix.at(3, 1), 28.0f);
  EXPECT_EQ(moho_->joints[14].restMatrix.at(3, 3), 1.0f);

  MoHoJoint& hips = moho_->joints[0];
  hips.translationTarget = Vector4{3.0f, 4.0f, 5.0f, 1.0f};
  hips.translationDuration = 2.0f;
  hips.translationPhase = 1.0f;
  MoHoJoint& leg = moho_->joints[14];
  leg.rotationKey = Vector4{0.0f, 0.4f, 0.0f, 1.0f};
  leg.rotationDuration = 1.0f;
  leg.rotationPhase = 5.0f;
  UpdateTaskMoHo(moho_);

  const Matrix4& root = model_->localMatrices[0];
  EXPECT_EQ(root.at(3, 0), 3.0f);
  EXPECT_EQ(root.at(3, 1), 4.0f);
  EXPECT_EQ(root.at(3, 2), 5.0f);
  Matrix4 ry;
  MatrixRotationY(&ry, 0.4f);
  for (int e = 0; e < 12; ++e) EXPECT_NEAR(model_->localMatrices[14].m[e], ry.m[e], 1e-6f) << e;

  // The pose step: the hips' new place reaches every bone below them.
  model_->PostPoseUpdate();
  EXPECT_EQ(model_->worldMatrices[0].at(3, 0), 3.0f);
  EXPECT_EQ(model_->worldMatrices[1].at(3, 0), 4.0f);  // the spine one along x from the hips
  EXPECT_EQ(model_->worldMatrices[1].at(3, 1), 6.0f);
}

}  // namespace
