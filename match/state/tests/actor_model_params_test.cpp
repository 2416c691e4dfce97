/*
 * Checks how a material parameter, found by material id and name, is read and overridden across
 * the models that belong to one actor. The fixture's tests build model data in memory, hand it to
 * the actor's own model or to the entries of its root, then read a value or bind one buffer and
 * look at the models' overrides. The search order matters: the root's entries come first and the
 * actor's own model last. The models point into the tests' data vectors, so these must outlive the
 * calls. A last test checks the material key table.
 */
#include "match/state/actor_model_params.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/foundation/heap_new.h"
#include "match/actors/actor.h"
#include "match/actors/figure_resource.h"
#include "match/actors/figure_resource_table.h"
#include "match/contacts/task_subm.h"
#include "match/state/state_data.h"
#include "match/state/tests/state_test_support.h"
#include "render/models/model_params.h"
#include "render/models/skeleton_model.h"
#include "tools/fixtures/model_data_writer.h"

namespace {

using fixtures::MaterialParamSpec;
using fixtures::MaterialSpec;
using fixtures::ModelDataSpec;

// Models on fixture data: the actor's own model and the models of its
// 'SUBM' root's entries.
class ActorModelParamsTest : public state_test::StateWorld {
 protected:
  void SetUp() override {
    StateWorld::SetUp();
    actor_ = NewHeapObject<Actor>();
    actor_->skeletonModel = NewHeapObject<SkeletonModel>();
  }
  void TearDown() override {
    DeleteActor(actor_, 1);  // the 'SUBM' root deletes its entries' models
    StateWorld::TearDown();
  }
  // Appends a root with the given number of entries to the actor. Each entry is reset to a default
  // value before it gets its model. Zero entries still leave a root in place, and that root is
  // what makes the actor's own model reachable for the lookups.
  void AddRoot(int32_t entries) {
    root_ = ConstructTaskSUBM(NewObjectBlock(uint32_t(sizeof(TaskSUBM))), nullptr, nullptr, actor_);
    TaskAppend(&actor_->taskRoot, root_);
    ReserveSubModelEntries(root_, uint32_t(entries));
    for (int32_t i = 0; i < entries; ++i) {
      root_->begin[i] = SubModelEntry{};
      entryModels_.push_back(NewHeapObject<SkeletonModel>());
      root_->begin[i].skeleton = entryModels_.back();
    }
  }
  // The model keeps a bare pointer into data, so the vector must stay alive and keep its size
  // while the model is read.
  static void Give(SkeletonModel* model, const std::vector<uint8_t>& data) {
    model->materialData = data.data();
    model->materialDataSize = uint32_t(data.size());
  }

  Actor* actor_ = nullptr;
  TaskSUBM* root_ = nullptr;
  std::vector<SkeletonModel*> entryModels_;
};

// Material 9 stands first as a decoy, and the wanted material starts with a null parameter, so the
// right g_Level sits at material index 1, parameter index 1. A lookup that ignored the id would
// find -1 instead.
ModelDataSpec LevelModel(uint32_t material, float level) {
  ModelDataSpec model;
  model.materials = {
      MaterialSpec{9, {MaterialParamSpec{"g_Level", fixtures::FloatValue(-1.0f)}}},
      MaterialSpec{material, {std::nullopt, MaterialParamSpec{"g_Level", fixtures::FloatValue(level)}}}};
  return model;
}

TEST_F(ActorModelParamsTest, WithoutARootNothingIsFoundEvenOnTheActorsModel) {
  const std::vector<uint8_t> data = fixtures::WriteModelData(LevelModel(3, 0.5f));
  Give(actor_->skeletonModel, data);
  // 7 is a marker: a lookup that finds nothing must return 0 and leave the destination as it was.
  float value = 7.0f;
  EXPECT_EQ(GetActorModelParam(&value, 4, actor_, 3, "g_Level"), 0u);
  EXPECT_EQ(value, 7.0f);
  uint8_t buffer[64];
  ParamBuffer holder{buffer, sizeof buffer};
  EXPECT_EQ(BindActorModelParam(actor_, 3, "g_Level", &holder), 0u);
  EXPECT_TRUE(actor_->skeletonModel->paramOverrides.empty());
  EXPECT_EQ(GetActorModelParam(&value, 4, nullptr, 3, "g_Level"), 0u);
}

TEST_F(ActorModelParamsTest, AnEmptyRootVisitsTheActorsModelSkippingNullParameters) {
  AddRoot(0);
  const std::vector<uint8_t> data = fixtures::WriteModelData(LevelModel(3, 0.5f));
  Give(actor_->skeletonModel, data);
  uint8_t cell[4];
  ASSERT_EQ(GetActorModelParam(cell, 4, actor_, 3, "g_Level"), 1u);
  // The value is copied as stored, in big-endian order, so it is loaded through LoadBEFloat and
  // not read as a native float.
  EXPECT_EQ(LoadBEFloat(cell), 0.5f);
  EXPECT_EQ(GetActorModelParam(cell, 4, actor_, 4, "g_Level"), 0u);  // no such material
  EXPECT_EQ(GetActorModelParam(cell, 4, actor_, 3, "g_Other"), 0u);
  EXPECT_EQ(GetActorModelParam(cell, 4, actor_, 3, nullptr), 0u);
}

TEST_F(ActorModelParamsTest, TheFirstModelAnswersAndEveryMatchSharesOneBuffer) {
  AddRoot(2);
  const std::vector<uint8_t> first = fixtures::WriteModelData(LevelModel(3, 0.25f));
  const std::vector<uint8_t> second = fixtures::WriteModelData(LevelModel(3, 0.75f));
  Give(entryModels_[0], first);
  Give(entryModels_[1], second);
  Give(actor_->skeletonModel, second);
  uint8_t cell[4];
  ASSERT_EQ(GetActorModelParam(cell, 4, actor_, 3, "g_Level"), 1u);
  EXPECT_EQ(LoadBEFloat(cell), 0.25f);  // entry 0's model comes first
  std::vector<uint8_t> buffer(40, 0);
  ParamBuffer holder{buffer.data(), uint32_t(buffer.size())};
  // The result is 0 even though the binding works, so success has to be read from the overrides.
  // Unlike the read above, binding does not stop at the first match.
  EXPECT_EQ(BindActorModelParam(actor_, 3, "g_Level", &holder), 0u);
  for (SkeletonModel* m : {entryModels_[0], entryModels_[1], actor_->skeletonModel})
    EXPECT_EQ(GetModelParamOverride(m, 1, 1), buffer.data());
  // The buffer holds the last match's whole parameter: name, size, value.
  EXPECT_STREQ(reinterpret_cast<const char*>(buffer.data()), "g_Level");
  // 24 is the 20 bytes in front of the value plus the 4 of the float. The 0.75 below shows that a
  // later match wrote over the 0.25 taken from entry 0.
  EXPECT_EQ(LoadBE16(buffer.data() + 18), 24);
  EXPECT_EQ(LoadBEFloat(buffer.data() + 20), 0.75f);
  // Unbinding gives every model its own data back.
  EXPECT_EQ(BindActorModelParam(actor_, 3, "g_Level", nullptr), 0u);
  for (SkeletonModel* m : {entryModels_[0], entryModels_[1], actor_->skeletonModel})
    EXPECT_EQ(GetModelParamOverride(m, 1, 1), nullptr);
}

TEST_F(ActorModelParamsTest, AParameterLargerThanTheBufferIsNotBoundAndShortValuesAreCopiedAsFarAsTheyGo) {
  AddRoot(0);
  ModelDataSpec model;
  model.materials = {MaterialSpec{
      3, {MaterialParamSpec{"g_Big", std::vector<uint8_t>(48, 1)}, MaterialParamSpec{"g_Short", {9, 8}}}}};
  const std::vector<uint8_t> data = fixtures::WriteModelData(model);
  Give(actor_->skeletonModel, data);
  std::vector<uint8_t> small(36, 0);
  ParamBuffer holder{small.data(), uint32_t(small.size())};
  // g_Big needs 20 + 48 = 68 bytes and the buffer has 36, so it is refused as a whole: no override
  // is set and no byte is written. g_Short needs 20 + 2 = 22 and fits.
  BindActorModelParam(actor_, 3, "g_Big", &holder);
  EXPECT_EQ(GetModelParamOverride(actor_->skeletonModel, 0, 0), nullptr);
  EXPECT_EQ(small, std::vector<uint8_t>(36, 0));
  BindActorModelParam(actor_, 3, "g_Short", &holder);
  EXPECT_EQ(GetModelParamOverride(actor_->skeletonModel, 0, 1), small.data());
  uint8_t dest[8] = {0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE};
  ASSERT_EQ(GetActorModelParam(dest, 8, actor_, 3, "g_Short"), 1u);
  EXPECT_EQ(dest[0], 9);
  EXPECT_EQ(dest[1], 8);
  EXPECT_EQ(dest[2], 0xEE);  // the value has two bytes
  // The buffer is a local that is gone before TearDown deletes the actor, so the model must not
  // keep a pointer to it.
  actor_->skeletonModel->paramOverrides.clear();
}

TEST(MaterialKeys, LookupAnswersTheTablesIdOrNoMaterial) {
  for (const state_data::MaterialKey& k : state_data::kMaterialKeyTable)
    EXPECT_EQ(LookupMaterialId(k.keyA, k.keyB), k.materialId);
  EXPECT_EQ(LookupMaterialId(0, 0), state_data::kDefaultMaterialId);
  EXPECT_EQ(LookupMaterialId(1, 4), state_data::kDefaultMaterialId);
}

}  // namespace
