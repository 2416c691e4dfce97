// The actor's model list as the list pass draws it: the 'SUBM' entries'
// models in the slot order of the actor's set-up index, the actor's own
// model in slot 3, the count the entries plus one (at most 16), and the
// list drawn only on a thread with a view. Each model's one batch has a
// pass key of its own, so the pass's begin records show which models were
// drawn and in which order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/task_list.h"
#include "engine/records/id_records.h"
#include "match/actors/actor.h"
#include "match/actors/actor_runs.h"
#include "match/contacts/task_subm.h"
#include "match/match_scene_data.h"
#include "match/state/sub_model_provider.h"
#include "render/models/skeleton_model.h"
#include "render/passes/pass_data.h"
#include "render/scene/render_node_b.h"
#include "render/scene/sprite_node.h"
#include "render/tests/pass_test_support.h"
#include "tools/fixtures/model_data_writer.h"

namespace {

using Texts = std::vector<std::string>;

// Hands out the prepared models, one per item index.
class ListProvider : public SubModelProvider {
 public:
  SkeletonModel* CreateModel(int32_t index, const RenderNodeEntry*, const RenderNodePlayRecord*) override {
    return size_t(index) < models.size() ? models[size_t(index)] : nullptr;
  }
  std::vector<SkeletonModel*> models;
};

// The actor's own model's pass key; an entry k has pass key k + 1.
constexpr uint32_t kActorPassKey = 7;

class ActorModelListTest : public pass_test::PassWorld {
 protected:
  void SetUp() override {
    PassWorld::SetUp();
    AddEffect(kSharedMaterialName, 16);
    actorModel = MakeSkeleton(kActorPassKey);
    actor.skeletonModel = actorModel;
  }
  void TearDown() override {
    if (root != nullptr) DeleteTask(root, 1);
    actor.skeletonModel = nullptr;
    DeleteSkeletonModel(actorModel, 1);
    SetThreadRenderWordB(renderer, 0);
    SetThreadRenderWordD(renderer, 0);
    PassWorld::TearDown();
  }

  // A model of one batch drawn with the given pass key.
  SkeletonModel* MakeSkeleton(uint32_t passKey) {
    fixtures::ModelNodeDataSpec recipe;
    fixtures::ModelBatchSpec batch = fixtures::SimpleModelBatch(3, kSharedMaterialName);
    batch.passKey = passKey;
    recipe.batches = {batch};
    RenderNodeB* owner = AllocRenderNodeB();
    const std::vector<uint8_t> file = fixtures::WriteModelDataFile(recipe);
    EXPECT_EQ(owner->LoadData(file.data(), uint32_t(file.size())), 1u);
    owners.push_back(owner);
    SkeletonModel* model = AllocRenderNodeA();
    RenderNodePlayRecord defaults;
    InitRenderNodeRecord(&defaults);
    AcquireGraphicsDevice(renderer);
    model->SetupModelRenderNode(owner, &defaults);
    ReleaseGraphicsDevice(renderer);
    return model;
  }

  // A 'SUBM' root of `count` entries (entry k drawn with pass key k + 1)
  // for an actor of the given set-up index.
  TaskSUBM* Build(uint32_t count, int32_t setupIndex) {
    if (root != nullptr) DeleteTask(root, 1);
    actor.tableIndex = setupIndex;
    provider.models.clear();
    for (uint32_t k = 0; k < count; ++k) provider.models.push_back(MakeSkeleton(k + 1));
    items.assign(count, RenderNodeEntry{nullptr, 1});
    descriptor.items = items.data();
    descriptor.itemCount = count;
    descriptor.provider = &provider;
    root = ConstructTaskSUBM(AllocHeapBlock(sizeof(TaskSUBM), kAllocObject), nullptr, &descriptor, &actor);
    ClearRecords();
    return root;
  }

  // The begin records of the stream: one per model drawn, its pass key.
  Texts Begins() {
    Texts out;
    for (const std::string& t : Stream())
      if (t.rfind("6 ", 0) == 0) out.push_back(t);
    return out;
  }

  static std::string Begin(uint32_t passKey) { return "6 t" + std::to_string(passKey) + " p0 c0"; }

  SkeletonModel* actorModel = nullptr;
  Actor actor;
  ListProvider provider;
  std::vector<RenderNodeEntry> items;
  SubModelDescriptor descriptor;
  TaskSUBM* root = nullptr;
};

TEST_F(ActorModelListTest, TheEntriesAndTheActorsModelAreDrawnInSlotOrder) {
  static_assert(kModelSlotsFirst[0] == 0 && kModelSlotsFirst[1] == 1 && kModelSlotsFirst[2] == 2 &&
                kModelSlotsFirst[3] == 4);
  CollectActorModels(Build(4, 0));
  // Slots 0, 1, 2: entries 0, 1, 2; slot 3 the actor; slot 4 entry 3.
  EXPECT_EQ(Begins(), (Texts{Begin(1), Begin(2), Begin(3), Begin(kActorPassKey), Begin(4)}));
  EXPECT_EQ(Records(15).size(), 5u);  // one draw per model
}

TEST_F(ActorModelListTest, TwoEntriesHandOverThreeSlotsWithoutTheActorsModel) {
  CollectActorModels(Build(2, 0));
  EXPECT_EQ(Begins(), (Texts{Begin(1), Begin(2)}));
  EXPECT_EQ(Records(15).size(), 2u);
}

// The other set-up index starts its entries at slot 4: three entries hand
// over four slots, of which only slot 3 (the actor) holds a model.
TEST_F(ActorModelListTest, TheOtherSetupIndexLeavesTheFirstSlotsEmpty) {
  static_assert(kModelSlotsOther[0] == 4);
  CollectActorModels(Build(3, 1));
  EXPECT_EQ(Begins(), (Texts{Begin(kActorPassKey)}));
  EXPECT_EQ(Records(15).size(), 1u);
}

// More entries than the 16 slots: the entries past the slot table are left
// out and the count handed over stays 16.
TEST_F(ActorModelListTest, TheListIsBoundedBySixteenSlots) {
  static_assert(kModelListSize == 16 && kModelSlotTableSize == 12 && kModelSlotsOther[11] == 15);
  CollectActorModels(Build(20, 1));
  Texts expected = {Begin(kActorPassKey)};
  for (uint32_t k = 0; k < kModelSlotTableSize; ++k) expected.push_back(Begin(k + 1));
  EXPECT_EQ(Begins(), expected);
}

// A fighter counted by hundreds (a created one) is drawn as its members:
// its draw run hands the members' models and its own model to the list pass
// as one list, in slot order, where each model is drawn once.
TEST_F(ActorModelListTest, ACreatedFightersDrawRunDrawsItsMembersAndItsModelAsOneList) {
  TaskSUBM* subm = Build(3, 0);
  subm->enabled = 0;
  TaskAppend(&actor.taskRoot, subm);
  actor.statusRecord.recordPresent = 1;
  actor.statusRecord.bodyPresent = 1;
  actor.actorId = 0;
  ASSERT_NE(CheckIdByHundreds(actor.actorId), 0);
  ActorDrawRun(&actor);
  TaskUnlink(subm);
  EXPECT_EQ(Begins(), (Texts{Begin(1), Begin(2), Begin(3), Begin(kActorPassKey)}));
  EXPECT_EQ(Records(15).size(), 4u);
}

TEST_F(ActorModelListTest, AThreadWithoutAViewDrawsNothing) {
  Build(4, 0);
  SetRenderObjectA(false);
  CollectActorModels(root);
  EXPECT_TRUE(Recorded().empty());
}

}  // namespace
