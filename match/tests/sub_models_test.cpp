#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "match/actors/figure_resource.h"
#include "match/contacts/task_subm.h"
#include "match/match_scene_data.h"
#include "match/state/sub_model_provider.h"
#include "match/task_tags.h"
#include "match/tests/fighter_test_support.h"
#include "match/tests/pose_model.h"
#include "render/context/render_context.h"
#include "render/context/render_interface.h"
#include "render/models/skeleton_model.h"
#include "render/render_support.h"
#include "render/scene/render_node_b.h"
#include "render/scene/sprite_node.h"
#include "render/tests/thread_render_context.h"
#include "render/views/view_camera.h"
#include "tools/fixtures/model_data_writer.h"
#include "tools/sample_data/sample_data.h"

namespace {

using fighter_test::FighterTest;
using pose_test::BoneSpec;
using pose_test::PoseModel;

// Makes each entry's model from a bone list given per item index.
class TestProvider : public SubModelProvider {
 public:
  SkeletonModel* CreateModel(int32_t index, const RenderNodeEntry*,
                             const RenderNodePlayRecord* record) override {
    seenScale = record->scale;
    seenWordD = uint32_t(record->modeWord);
    if (size_t(index) >= bones.size() || bones[size_t(index)].empty()) return nullptr;
    PoseModel* m = NewHeapObject<PoseModel>(bones[size_t(index)]);
    made.push_back(m);
    return m;
  }
  std::vector<std::vector<BoneSpec>> bones;
  std::vector<PoseModel*> made;
  float seenScale = 0.0f;
  uint32_t seenWordD = 0;
};

class DrawingActor : public Actor {
 public:
  int32_t DrawParameter() override { return drawParameter; }
  int32_t drawParameter = 0;
};

class SubModelTest : public FighterTest {
 protected:
  SubModelTest() { actor_.skeletonModel = &actorModel_; }
  ~SubModelTest() override { actor_.skeletonModel = nullptr; }

  TaskSUBM* Build(std::vector<RenderNodeEntry> items) {
    items_ = std::move(items);
    descriptor_.word = 0xAB;
    descriptor_.items = items_.data();
    descriptor_.itemCount = uint32_t(items_.size());
    descriptor_.provider = &provider_;
    TaskSUBM* root =
        ConstructTaskSUBM(AllocHeapBlock(sizeof(TaskSUBM), kAllocObject), nullptr, &descriptor_, &actor_);
    TaskAppend(&actor_.taskRoot, root);
    return root;
  }

  PoseModel actorModel_{{{"Hips", -1}, {"Spine", 0}, {"Head", 1}, {"Hand", 1}}};
  DrawingActor actor_;
  TestProvider provider_;
  std::vector<RenderNodeEntry> items_;
  SubModelDescriptor descriptor_;
};

TEST_F(SubModelTest, EntriesAreSetUpFromTheirItems) {
  provider_.bones = {{{"Head", -1}, {"Visor", 0}, {"Hand", 0}}, {}};
  TaskSUBM* root = Build({{nullptr, 28}, {nullptr, 33}});
  EXPECT_EQ(root->tag, kTagSUBM);
  EXPECT_EQ(root->group, kSubModelFrameGroup);
  EXPECT_EQ(GetTaskSUBM(&actor_.taskRoot), root);
  EXPECT_EQ(root->updateBones, 1u);
  ASSERT_EQ(root->EntryCount(), 2u);
  const SubModelEntry& e = root->begin[0];
  EXPECT_EQ(e.skeleton, provider_.made[0]);
  EXPECT_EQ(e.definitionWord, &items_[0]);
  EXPECT_EQ(e.key, 28);
  EXPECT_EQ(e.entryIndex, 0);
  EXPECT_EQ(e.shown, 1u);
  EXPECT_EQ(e.follow, 1u);
  EXPECT_EQ(e.depthBias, 0.0f);
  EXPECT_EQ(e.mark, 0);
  EXPECT_EQ(e.boneMode, 2);
  ASSERT_NE(e.boneLinks, nullptr);
  EXPECT_EQ(e.boneLinks[0], 2);   // Head
  EXPECT_EQ(e.boneLinks[1], -1);  // the actor has no visor
  EXPECT_EQ(e.boneLinks[2], 3);   // Hand
  EXPECT_EQ(provider_.made[0]->descriptorWord, 0xABu);
  EXPECT_EQ(provider_.made[0]->setupSteps, (std::vector<int>{20, 11}));
  EXPECT_EQ(provider_.seenScale, kSubModelRecordScale);
  EXPECT_EQ(provider_.seenWordD, 1u);
  // No model for the second item: no map either.
  EXPECT_EQ(root->begin[1].skeleton, nullptr);
  EXPECT_EQ(root->begin[1].boneLinks, nullptr);
  EXPECT_EQ(root->begin[1].entryIndex, 1);
}

// A data node whose bones are the given names, each a root or the child of
// the bone before it, translated one along x from its parent.
RenderNodeB* SubModelBoneNode(const std::vector<std::pair<std::string, int32_t>>& bones) {
  fixtures::ModelNodeDataSpec plan;
  for (const auto& [name, parent] : bones)
    plan.bones.push_back({name, {1.0f, 0.0f, 0.0f}, {0, 0, 0}, parent});
  const std::vector<uint8_t> file = fixtures::WriteModelDataFile(plan);
  RenderNodeB* node = AllocRenderNodeB();
  if (node != nullptr && node->LoadData(file.data(), uint32_t(file.size())) == 0) {
    RenderNodeBDelete(node, 1);
    return nullptr;
  }
  return node;
}

// Without a provider each entry's model is a render node set up from the
// item's data node: its bones are the node's, mapped by name onto the
// actor's model (itself a render node made the same way), and the pass
// brings them to the actor's pose. The list handed to the model pass holds
// the entry's model and the actor's.
TEST_F(SubModelTest, WithoutAProviderTheEntryModelIsARenderNodeWithItsDataBones) {
  RenderNodeB* actorData = SubModelBoneNode({{"Hips", -1}, {"Spine", 0}, {"Head", 1}, {"Hand", 1}});
  RenderNodeB* itemData = SubModelBoneNode({{"Head", -1}, {"Visor", 0}, {"Hand", 0}});
  ASSERT_NE(actorData, nullptr);
  ASSERT_NE(itemData, nullptr);
  SkeletonModel* actorModel = AllocRenderNodeA();
  ASSERT_NE(actorModel, nullptr);
  actorModel->SetupModelRenderNode(actorData, nullptr);
  actor_.skeletonModel = actorModel;
  descriptor_.provider = nullptr;
  actor_.tableIndex = 0;
  items_ = {{itemData, 1}, {nullptr, 2}, {nullptr, 3}};
  descriptor_.items = items_.data();
  descriptor_.itemCount = uint32_t(items_.size());
  {
    TaskSUBM root(nullptr, &descriptor_, &actor_);
    SkeletonModel* model = root.begin[0].skeleton;
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->owner(), itemData);
    EXPECT_EQ(model->drawMode, 2u);
    EXPECT_EQ(model->nodeRecord.scale, kSubModelRecordScale);
    EXPECT_EQ(model->nodeRecord.modeWord, 1);
    ASSERT_EQ(model->BoneCount(), 3);
    ASSERT_NE(root.begin[0].boneLinks, nullptr);
    EXPECT_EQ(root.begin[0].boneLinks[0], 2);   // Head
    EXPECT_EQ(root.begin[0].boneLinks[1], -1);  // the actor has no visor
    EXPECT_EQ(root.begin[0].boneLinks[2], 3);   // Hand
    // An item without a data node still gets a node, without bones.
    ASSERT_NE(root.begin[1].skeleton, nullptr);
    EXPECT_EQ(root.begin[1].skeleton->BoneCount(), 0);

    // The actor's head moves; the entry follows: its mapped bone copies the
    // head, the visor is computed from it.
    actorModel->worldMatrices[2] = pose_test::Translated(5.0f, 6.0f, 7.0f);
    VisitSubModels(&root, actorModel);
    EXPECT_EQ(model->worldMatrices[0].at(3, 0), 5.0f);
    EXPECT_EQ(model->worldMatrices[1].at(3, 0), 6.0f);  // one along x from the head
    EXPECT_EQ(model->worldMatrices[1].at(3, 1), 6.0f);
  }
  actor_.skeletonModel = &actorModel_;
  DeleteSkeletonModel(actorModel, 1);
  RenderNodeBDelete(actorData, 1);
  RenderNodeBDelete(itemData, 1);
}

// A created fighter's root is built from its figure record: the record's
// parts (the sample's body, trunks and gloves, each with the figure's
// bones) are the entries, in order and by key, each entry's model mapped
// bone for bone onto the actor's model (the sample figure) and following
// its pose. A record without parts, or none, describes no entries.
TEST_F(SubModelTest, AFigureRecordsPartsAreTheRootsEntries) {
  FigureResource record;
  InitSlotAssetRecord(&record);
  EXPECT_EQ(SubModelsOfRecord(&record).itemCount, 0u);
  EXPECT_EQ(SubModelsOfRecord(nullptr).items, nullptr);
  const std::vector<uint8_t> parts = sample_data::SampleFighterParts();
  ASSERT_EQ(TakeFigureParts(&record, parts.data(), uint32_t(parts.size())), 3);
  const std::vector<uint8_t> figure = sample_data::SampleFighterFigure();
  ASSERT_EQ(record.figureNode->LoadData(figure.data(), uint32_t(figure.size())), 1u);
  SkeletonModel* actorModel = AllocRenderNodeA();
  ASSERT_NE(actorModel, nullptr);
  actorModel->SetupModelRenderNode(record.figureNode, nullptr);
  actor_.skeletonModel = actorModel;
  const SubModelDescriptor described = SubModelsOfRecord(&record);
  EXPECT_EQ(described.items, record.nodeEntries);
  EXPECT_EQ(described.itemCount, 3u);
  EXPECT_EQ(described.provider, nullptr);
  {
    TaskSUBM root(nullptr, &described, &actor_);
    ASSERT_EQ(root.EntryCount(), 3u);
    const uint16_t keys[3] = {sample_data::kSampleBodyPartKey, sample_data::kSampleTrunksPartKey,
                              sample_data::kSampleGlovesPartKey};
    const int32_t bones = actorModel->BoneCount();
    ASSERT_GT(bones, 0);
    for (uint32_t i = 0; i < 3; ++i) {
      SCOPED_TRACE(i);
      const SubModelEntry& e = root.begin[i];
      EXPECT_EQ(e.key, keys[i]);
      EXPECT_EQ(e.definitionWord, &record.nodeEntries[i]);
      ASSERT_NE(e.skeleton, nullptr);
      EXPECT_EQ(e.skeleton->owner(), record.nodeEntries[i].renderNode);
      EXPECT_GT(e.skeleton->batchCount, 0u);
      ASSERT_EQ(e.skeleton->BoneCount(), bones);
      for (int32_t b = 0; b < bones; ++b) EXPECT_EQ(e.boneLinks[b], b);
    }
    // The glove follows the actor's punching hand.
    const int32_t hand = actorModel->FindBoneByName("RightHand");
    ASSERT_GE(hand, 0);
    actorModel->worldMatrices[hand] = pose_test::Translated(5.0f, -130.0f, -35.0f);
    actorModel->skinMatrices[hand] = pose_test::Translated(0.0f, 0.0f, -15.0f);
    VisitSubModels(&root, actorModel);
    SkeletonModel* gloves = root.begin[2].skeleton;
    EXPECT_EQ(gloves->worldMatrices[hand].at(3, 1), -130.0f);
    EXPECT_EQ(gloves->skinMatrices[hand].at(3, 2), -15.0f);
  }
  actor_.skeletonModel = &actorModel_;
  DeleteSkeletonModel(actorModel, 1);
  DestroyFigureResource(&record);
}

TEST_F(SubModelTest, ReservingFewerEntriesKeepsTheBlock) {
  provider_.bones = {};
  TaskSUBM* root = Build({{nullptr, 1}, {nullptr, 2}, {nullptr, 3}});
  SubModelEntry* block = root->begin;
  ReserveSubModelEntries(root, 2);
  EXPECT_EQ(root->begin, block);
  EXPECT_EQ(root->EntryCount(), 2u);
  ReserveSubModelEntries(root, 3);
  EXPECT_EQ(root->EntryCount(), 3u);
}

TEST_F(SubModelTest, AnEmptyListDoesNothing) {
  TaskSUBM* root = Build({});
  EXPECT_EQ(root->EntryCount(), 0u);
  ClearSubModelMarks(root);
  VisitSubModels(root, &actorModel_);
  SetSubModelEnabledByKey(root, 1, 0);
  SetSubModelEnabledByIndex(root, 0, 0);
  CollectActorModels(root);  // without a view the list pass draws nothing
}

TEST_F(SubModelTest, SwitchesFindTheFirstEntryOfAKey) {
  TaskSUBM* root = Build({{nullptr, 7}, {nullptr, 7}, {nullptr, 9}});
  SetSubModelEnabledByKey(root, 7, 0);
  EXPECT_EQ(root->begin[0].shown, 0u);
  EXPECT_EQ(root->begin[1].shown, 1u);
  SetSubModelFollowById(root, 7, 0);
  EXPECT_EQ(root->begin[0].follow, 0u);
  EXPECT_EQ(root->begin[1].follow, 1u);
  SetSubModelEnabledByKey(root, 7 + 0x10000, 5);  // a key above 65535 matches none
  SetSubModelEnabledByKey(root, 4, 5);
  EXPECT_EQ(root->begin[2].shown, 1u);
  SetSubModelEnabledByIndex(root, 2, 0);
  EXPECT_EQ(root->begin[2].shown, 0u);
  SetSubModelEnabledByIndex(root, 3, 0);  // past the entries: nothing
  ReserveSubModelEntries(root, 2);        // the block keeps a third entry past the count
  SetSubModelEnabledByIndex(root, 2, 9);
  EXPECT_EQ(root->begin[2].shown, 0u);
  ReserveSubModelEntries(root, 3);
  root->begin[1].mark = 4;
  root->ClearSubModelMarks();
  EXPECT_EQ(root->begin[1].mark, 0);
}

// The pass copies the mapped bones and the root matrix, leaves unmapped
// bones to the bone computation, and skips entries without a model.
TEST_F(SubModelTest, ThePassCopiesMappedBonesAndComputesTheOthers) {
  provider_.bones = {{{"Head", -1}, {"Visor", 0}, {"Loose", -1}}};
  TaskSUBM* root = Build({{nullptr, 1}});
  PoseModel* sub = provider_.made[0];
  sub->placementMatrix = pose_test::Translated(0.0f, 1000.0f, 0.0f);
  actorModel_.rootMatrix = pose_test::Translated(7.0f, 7.0f, 7.0f);
  actorModel_.worldMatrices[2] = pose_test::Translated(1.0f, 2.0f, 3.0f);
  sub->localMatrices[1] = pose_test::Translated(0.0f, 5.0f, 0.0f);
  root->Run();
  EXPECT_EQ(sub->worldMatrices[0].at(3, 2), 3.0f);  // copied from Head
  EXPECT_EQ(sub->rootMatrix.at(3, 0), 7.0f);
  EXPECT_EQ(sub->rootChanges, 1);
  EXPECT_EQ(sub->worldMatrices[1].at(3, 1), 7.0f);     // its local (5) on the copied parent (2)
  EXPECT_EQ(sub->worldMatrices[2].at(3, 1), 1020.0f);  // a root from the placement: 20 + 1000
  // Mode 1 computes only children of mapped bones: the loose root stays.
  root->begin[0].boneMode = 1;
  sub->worldMatrices[2] = pose_test::Translated(0.0f, 0.0f, 0.0f);
  root->Run();
  EXPECT_EQ(sub->worldMatrices[2].at(3, 1), 0.0f);
  EXPECT_EQ(sub->worldMatrices[1].at(3, 1), 7.0f);
  // Any other mode computes none; without follow nothing is copied.
  root->begin[0].boneMode = 0;
  root->begin[0].follow = 0;
  actorModel_.worldMatrices[2] = pose_test::Translated(9.0f, 9.0f, 9.0f);
  root->Run();
  EXPECT_EQ(sub->worldMatrices[0].at(3, 2), 3.0f);
}

TEST_F(SubModelTest, ThePassSkipsAnEntryWithoutAModelEvenWhenItFollows) {
  provider_.bones = {{}, {{"Head", -1}}};
  TaskSUBM* root = Build({{nullptr, 1}, {nullptr, 2}});
  actorModel_.worldMatrices[2] = pose_test::Translated(4.0f, 4.0f, 4.0f);
  VisitSubModels(root, &actorModel_);
  EXPECT_EQ(provider_.made[0]->worldMatrices[0].at(3, 0), 4.0f);
}

class SubModelDrawingTest : public SubModelTest, protected ThreadRenderContextForTests {
 protected:
  SubModelDrawingTest() { MultiplyThreadMatrix(nullptr, nullptr); }
};

TEST_F(SubModelDrawingTest, KeysSetTheirRenderStateAndTheWalkRestoresIt) {
  provider_.bones = std::vector<std::vector<BoneSpec>>(5, {{"Head", -1}});
  TaskSUBM* root = Build({{nullptr, kSubModelKeyBody},
                          {nullptr, kSubModelKeyOverlay},
                          {nullptr, kSubModelKeyNoDrawMode},
                          {nullptr, kSubModelKeyFixedA},
                          {nullptr, 5}});
  root->drawState = 42;
  for (PoseModel* m : provider_.made) m->drawMode = 2;
  SetAlphaFunc(&interface_, 8);
  DrawSubModels(root, 0, 0, 3, nullptr);
  for (PoseModel* m : provider_.made) {
    ASSERT_EQ(m->draws.size(), 1u);
    EXPECT_EQ(m->draws[0].part, -1);
    EXPECT_EQ(m->drawMode, 2u);
  }
  EXPECT_EQ(provider_.made[2]->draws[0].drawMode, 0u);  // 20000 draws with mode 0
  EXPECT_EQ(provider_.made[0]->draws[0].drawMode, 2u);
  EXPECT_EQ(AlphaFunc(&interface_), 8u);
  EXPECT_EQ(AlphaRef(&interface_), 3u);  // the walk's draw state
  EXPECT_EQ(DepthWrite(&interface_), 1u);
}

TEST_F(SubModelDrawingTest, HiddenEntriesAreNotDrawnAndPartsFollowTheSelection) {
  provider_.bones = {{{"Head", -1}}, {{"Head", -1}}};
  TaskSUBM* root = Build({{nullptr, 1}, {nullptr, 2}});
  root->begin[0].shown = 0;
  actor_.drawParameter = 1;
  const int32_t parts[] = {9, 4};
  DrawSubModels(root, 0, 2, 0, parts);
  EXPECT_TRUE(provider_.made[0]->draws.empty());
  ASSERT_EQ(provider_.made[1]->draws.size(), 2u);
  EXPECT_EQ(provider_.made[1]->draws[0].part, 9);
  EXPECT_EQ(provider_.made[1]->draws[1].part, 4);
  provider_.made[1]->draws.clear();
  DrawSubModels(root, 1, 2, 0, parts);  // any part selection draws parts 5, 6 and 7
  ASSERT_EQ(provider_.made[1]->draws.size(), 3u);
  EXPECT_EQ(provider_.made[1]->draws[0].part, 5);
  EXPECT_EQ(provider_.made[1]->draws[2].part, 7);
}

// The depth bias scales the projection's two depth terms for the draw and
// leaves the thread's matrices as they were.
TEST_F(SubModelDrawingTest, TheDepthBiasScalesTheDepthTermsForOneDraw) {
  provider_.bones = {{{"Head", -1}}};
  TaskSUBM* root = Build({{nullptr, 1}});
  PoseModel* m = provider_.made[0];
  m->worldMatrices[0] = pose_test::Translated(0.0f, 0.0f, -50.0f);
  ViewCamera view;
  MatrixIdentity(&view.view);
  MatrixIdentity(&view.projection);
  view.projection.at(2, 2) = 2.0f;
  view.projection.at(3, 2) = 4.0f;
  MultiplyThreadMatrix(nullptr, &view);
  const Matrix4 before = *GetThreadMatrixBlock(nullptr);

  root->begin[0].depthBias = 0.0f;
  DrawSubModel(&root->begin[0], 0, 0, 0, nullptr);
  EXPECT_EQ(std::memcmp(&m->draws.back().combined, &before, sizeof(Matrix4)), 0);

  root->begin[0].depthBias = 10.0f;
  DrawSubModel(&root->begin[0], 0, 0, 0, nullptr);
  const float k = 1.0f - (10.0f / 50.0f) * kDepthBiasScale;
  EXPECT_FLOAT_EQ(m->draws.back().combined.at(2, 2), 2.0f * k);
  EXPECT_FLOAT_EQ(m->draws.back().combined.at(3, 2), 4.0f * k);
  EXPECT_EQ(m->draws.back().combined.at(0, 0), 1.0f);
  EXPECT_EQ(std::memcmp(GetThreadMatrixBlock(nullptr), &before, sizeof(Matrix4)), 0);
  EXPECT_EQ(view.projection.at(2, 2), 2.0f);

  // Bone 0 at the viewer: no bias.
  m->worldMatrices[0] = pose_test::Translated(0.0f, 0.0f, 0.0f);
  DrawSubModel(&root->begin[0], 0, 0, 0, nullptr);
  EXPECT_EQ(std::memcmp(&m->draws.back().combined, &before, sizeof(Matrix4)), 0);
}

}  // namespace
