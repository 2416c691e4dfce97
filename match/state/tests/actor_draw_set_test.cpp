#include "match/state/actor_draw_set.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "engine/core/engine_heap.h"
#include "engine/core/tests/test_heaps.h"
#include "engine/files/pach.h"
#include "engine/foundation/heap_new.h"
#include "match/actors/actor.h"
#include "match/actors/figure_resource.h"
#include "match/actors/figure_resource_table.h"
#include "match/contacts/task_subm.h"
#include "match/state/actor_model_params.h"
#include "match/state/entry_codes.h"
#include "match/state/item_record.h"
#include "match/state/state_data.h"
#include "match/state/tests/state_test_support.h"
#include "render/appearance/character_rig.h"
#include "render/appearance/character_skin.h"
#include "render/models/model_params.h"
#include "render/models/skeleton_model.h"
#include "render/passes/pass_object.h"
#include "render/resources/graphics_resource.h"
#include "tools/fixtures/model_data_writer.h"
#include "tools/fixtures/node_value_writer.h"
#include "tools/fixtures/pack_writer.h"

namespace {

using state_test::BufferFloat;
using state_test::MakeItem;

// A model with the five override parameters on materials 0..3 (category 1's).
fixtures::ModelDataSpec CategoryOneModel() {
  fixtures::ModelDataSpec model;
  for (uint32_t m = 0; m < 4; ++m) model.materials.push_back(state_test::ModelWithMaterial(m).materials[0]);
  return model;
}

class ActorDrawSetTest : public state_test::SingletonWorld {
 protected:
  void SetUp() override {
    SingletonWorld::SetUp();
    InitSlotAssetRecord(&record_);  // a render node and a graphics resource of its own
    ItemRecord first = MakeItem(1, 111);
    first.SetU32(ItemRecordLayout::kColourE, 0x0A141E28);  // (w, x, y, z) = 10, 20, 30, 40
    first.SetU8(ItemRecordLayout::kMarks + 0, 127);
    first.SetU8(ItemRecordLayout::kMarks + 1, 0xFF);  // no level for part 1
    SetBlockItem(0, first);
    SetBlockItem(1, MakeItem(2, 222));
    // A later item of the same category: its tint is the one left; its
    // marks are all 0xFF, so the levels stay the first item's.
    ItemRecord later = MakeItem(1, 333);
    later.SetU32(ItemRecordLayout::kColourE, 0x05060708);
    for (size_t i = 0; i < 4; ++i) later.SetU8(ItemRecordLayout::kMarks + i, 0xFF);
    SetBlockItem(2, later);
    modelData_ = fixtures::WriteModelData(CategoryOneModel());
    actor_ = NewHeapObject<Actor>();
    actor_->heapCategory = 5;
    actor_->skeletonModel = NewHeapObject<SkeletonModel>();
    actor_->skeletonModel->materialData = modelData_.data();
    actor_->skeletonModel->materialDataSize = uint32_t(modelData_.size());
    // A 'SUBM' root without entries: the parameters are the actor's own model's.
    TaskAppend(&actor_->taskRoot,
               ConstructTaskSUBM(NewObjectBlock(uint32_t(sizeof(TaskSUBM))), nullptr, nullptr, actor_));
  }
  void TearDown() override {
    if (set_) {
      ReleaseActorDrawSetParts(set_, 0);
      ReleaseDrawingModule(set_);
      FreeActorDrawSet(set_);
    }
    DeleteActor(actor_, 1);
    DestroyFigureResource(&record_);
    SingletonWorld::TearDown();
  }
  ActorDrawSet* Make(uint32_t kind) {
    set_ = CreateActorDrawSet(module_, &record_, kind);
    return set_;
  }

  FigureResource record_;
  std::vector<uint8_t> modelData_;
  Actor* actor_ = nullptr;
  ActorDrawSet* set_ = nullptr;
};

TEST_F(ActorDrawSetTest, ConstructionTakesTheInstanceThroughItsStepsAndCopiesTheItems) {
  ASSERT_NE(Make(0), nullptr);
  CharacterRig* rig = set_->DrawingModule;
  ASSERT_NE(rig, nullptr);
  EXPECT_EQ(rig->kind, 0u);
  ASSERT_NE(rig->bodyHolder, nullptr);
  EXPECT_EQ(rig->bodyHolder->model, record_.figureNode);
  // Prepared (its maps), assembled (its bone table), no part slot in use:
  // no part or data entries in the figure record.
  EXPECT_NE(rig->boneIndexMap, nullptr);
  EXPECT_NE(rig->nodeStates, nullptr);
  EXPECT_NE(rig->boneTable, nullptr);
  EXPECT_EQ(rig->partCount, 0);
  EXPECT_EQ(record_.nodeCount, 0);
  EXPECT_EQ(record_.bufferCount, 0);
  // The skin's textures were bound into the record's graphics resource.
  ASSERT_NE(record_.resource, nullptr);
  EXPECT_NE(record_.resource->refs, nullptr);
  EXPECT_EQ(set_->DrawEntryCount, 0u);
  EXPECT_EQ(set_->DrawEntries[255].index, state_data::kNoDrawEntry);
  EXPECT_EQ(set_->DrawEntries[0].value, state_data::kDrawEntryDefault);
  // The lower entry wins a category; a category without an entry is -1.
  EXPECT_EQ(GetCategoryItemId(set_, 1), 111);
  EXPECT_EQ(GetCategoryItemId(set_, 2), 222);
  EXPECT_EQ(GetCategoryItemId(set_, 3), -1);
  EXPECT_EQ(GetCategoryItemId(set_, 0), -1);
  EXPECT_EQ(GetCategoryItemId(set_, 11), -1);
  EXPECT_EQ(std::memcmp(set_->Items[1].data(), BlockItem(1), 100), 0);
  EXPECT_EQ(HeapIndexOfBlock(set_), uint32_t(module_->DrawSetHeap));
  // The second class leaves the participants' owner out.
  ActorDrawSet* dual = CreateActorDrawSet(module_, &record_, 1);
  ASSERT_NE(dual, nullptr);
  EXPECT_EQ(dual->DrawingModule->kind, 1u);
  EXPECT_EQ(IsWordOne(dual), 1);
  EXPECT_EQ(IsWordOne(set_), 0);
  ReleaseDrawingModule(dual);
  FreeActorDrawSet(dual);
}

// The rig's chain points are the node value records that the module's bound
// part records loaded from their parts' entries (2400 + k), merged in group
// order across the slots.
TEST_F(ActorDrawSetTest, TheBoundPartsLoadedNodeValuesBecomeTheRigsChainPointsInGroupOrder) {
  const std::vector<uint8_t> pack = fixtures::WritePack({
      {state_data::kPartMemberKey + 2, fixtures::PackEntryKind::Plain,
       fixtures::WriteNodeValues({{3, 12, 1.0f, 2.0f, 3.0f}, {0, 40, 4.0f, 5.0f, 6.0f}})},
      {state_data::kPartMemberKey + 5, fixtures::PackEntryKind::Zlib,
       fixtures::WriteNodeValues({{1, 41, 7.0f, 8.0f, 9.0f}})},
  });
  PachHandle view;
  PachAttach(&view, pack.data(), uint32_t(pack.size()));
  PartRecord* head = GetPartRecord(module_->Entries[0], 2);
  PartRecord* hand = GetPartRecord(module_->Entries[1], 5);
  ASSERT_NE(head, nullptr);
  ASSERT_NE(hand, nullptr);
  ASSERT_EQ(LoadNodeValueArray(&head->Member, &view, state_data::kPartMemberKey + 2), 1);
  ASSERT_EQ(LoadNodeValueArray(&hand->Member, &view, state_data::kPartMemberKey + 5), 1);
  SetSlotBinding(&module_->SlotBindings, 5, hand, nullptr);
  SetSlotBinding(&module_->SlotBindings, 2, head, nullptr);
  ASSERT_NE(Make(0), nullptr);
  MergedNodeValues& points = set_->DrawingModule->chainPoints;
  EXPECT_EQ(points.total, 3);
  ASSERT_EQ(points.values.count, 3);
  const int32_t groups[3] = {0, 1, 3}, nodes[3] = {40, 41, 12};
  for (int32_t i = 0; i < 3; ++i) {
    const NodeValueEntry* e = GetNodeValueEntry(&points.values, i);
    ASSERT_NE(e, nullptr) << i;
    EXPECT_EQ(e->group, groups[i]) << i;
    EXPECT_EQ(e->node, nodes[i]) << i;
  }
  EXPECT_EQ(GetNodeValueEntry(&points.values, 1)->valueC, 9.0f);
  SetSlotBinding(&module_->SlotBindings, 2, nullptr, nullptr);
  SetSlotBinding(&module_->SlotBindings, 5, nullptr, nullptr);
  PachRelease(&view);
}

// The rig reads the module as its character state object and the figure
// record as its part list: a part record bound to a slot of the module
// gives the record a part entry with the slot's key and a data entry with a
// copy of the part's packed data; a kind-0 set releases the used entries'
// unpacked buffers of that slot, a kind-1 set keeps them.
TEST_F(ActorDrawSetTest, TheModulesBoundPartsBecomeTheRecordsPartAndDataEntries) {
  const uint8_t bytes[5] = {1, 2, 3, 4, 5};
  PartRecord* part = GetPartRecord(module_->Entries[0], 3);
  ASSERT_NE(part, nullptr);
  part->PackedData = static_cast<uint8_t*>(AllocHeapBlock(sizeof bytes, kAllocPlain));
  std::memcpy(part->PackedData, bytes, sizeof bytes);
  part->PackedSize = sizeof bytes;
  PartRecord* other = GetPartRecord(module_->Entries[1], 3);
  other->UnpackedData = static_cast<uint8_t*>(AllocHeapBlock(8, kAllocPlain));
  other->UnpackedSize = 8;
  SetSlotBinding(&module_->SlotBindings, 3, part, nullptr);
  ASSERT_NE(Make(0), nullptr);
  EXPECT_EQ(set_->DrawingModule->partCount, 1);
  ASSERT_EQ(record_.nodeCount, 1);
  EXPECT_EQ(record_.nodeEntries[0].nodeTag, GetPartSlotKey(3));
  EXPECT_EQ(GetRigItemModel(set_->DrawingModule, 0), record_.nodeEntries[0].renderNode);
  EXPECT_EQ(GetRigItemModel(set_->DrawingModule, 1), nullptr);
  ASSERT_EQ(record_.bufferCount, 1);
  const ResourceBufferEntry& data = record_.bufferEntries[0];
  ASSERT_NE(data.bufferBlock, nullptr);
  EXPECT_NE(data.bufferBlock, part->PackedData);  // a copy
  EXPECT_EQ(data.bufferKey, sizeof bytes);
  EXPECT_EQ(std::memcmp(data.bufferBlock, bytes, sizeof bytes), 0);
  EXPECT_EQ(data.bufferFieldA, GetPartSlotKey(3));
  EXPECT_EQ(data.bufferFieldB, GetPartSlotKey(3) + kPartDataKeyOffset);
  EXPECT_NE(part->PackedData, nullptr);  // the record keeps its own
  EXPECT_EQ(other->UnpackedData, nullptr);
  EXPECT_EQ(other->UnpackedSize, 0u);
  // The dual set keeps the entries' buffers.
  other->UnpackedData = static_cast<uint8_t*>(AllocHeapBlock(8, kAllocPlain));
  other->UnpackedSize = 8;
  ActorDrawSet* dual = CreateActorDrawSet(module_, &record_, 1);
  ASSERT_NE(dual, nullptr);
  EXPECT_EQ(dual->DrawingModule->kind, 1u);
  EXPECT_EQ(record_.nodeCount, 1);
  EXPECT_NE(other->UnpackedData, nullptr);
  SetSlotBinding(&module_->SlotBindings, 3, nullptr, nullptr);
  ReleaseDrawingModule(dual);
  FreeActorDrawSet(dual);
}

TEST_F(ActorDrawSetTest, AttachingBindsTheBuffersAndWritesTintAndLevels) {
  Make(0);
  EXPECT_EQ(AttachActorDrawSet(set_, nullptr), 0);
  ASSERT_EQ(AttachActorDrawSet(set_, actor_), 1);
  EXPECT_EQ(set_->Actor, actor_);
  // Material r (id r) has the level at parameter 0 and the tints at 1..4.
  for (int32_t r = 0; r < 4; ++r) {
    EXPECT_EQ(GetModelParamOverride(actor_->skeletonModel, r, 0),
              set_->ParamOverrides[state_data::kLevelParam][r])
        << r;
    for (int32_t p = 0; p < 4; ++p)
      EXPECT_EQ(GetModelParamOverride(actor_->skeletonModel, r, 1 + p), set_->ParamOverrides[p][r])
          << r << " " << p;
  }
  uint8_t* buffer = set_->ParamOverrides[0][2];
  ASSERT_NE(buffer, nullptr);
  EXPECT_EQ(HeapIndexOfBlock(buffer), actor_->heapCategory);
  // The buffer holds the whole parameter (name first), then the tint.
  EXPECT_STREQ(reinterpret_cast<const char*>(buffer), "g_TintColour0");
  const float s = state_data::kColourScale;
  EXPECT_EQ(BufferFloat(buffer, 0), 6 * s);
  EXPECT_EQ(BufferFloat(buffer, 1), 7 * s);
  EXPECT_EQ(BufferFloat(buffer, 2), 8 * s);
  EXPECT_EQ(BufferFloat(buffer, 3), 5 * s);
  // Level of part 0 (material 0): one multiply-add over the level range.
  float lo = 0, hi = 0;
  GetItemParamRange(state_data::kLevelRangeEntry, &lo, &hi);
  const float level = std::fma(127.0f * state_data::kLevelScale, hi - lo, lo);
  EXPECT_EQ(BufferFloat(set_->ParamOverrides[state_data::kLevelParam][LookupMaterialId(1, 0)], 0), level);
  // Part 1's mark is 0xFF: its level buffer keeps the model's value.
  EXPECT_EQ(BufferFloat(set_->ParamOverrides[state_data::kLevelParam][LookupMaterialId(1, 1)], 0), 0.25f);
  // Materials of other categories get no tint.
  EXPECT_EQ(BufferFloat(set_->ParamOverrides[0][10], 0), 0.0f);
  // The first item's colour in catalogue order (x, y, z, w).
  ApplyItemTint(set_, BlockItem(0));
  EXPECT_EQ(BufferFloat(buffer, 0), 20 * s);
  EXPECT_EQ(BufferFloat(buffer, 1), 30 * s);
  EXPECT_EQ(BufferFloat(buffer, 2), 40 * s);
  EXPECT_EQ(BufferFloat(buffer, 3), 10 * s);

  // A second actor: the buffers and the first actor stay; the items apply again.
  uint8_t* before = set_->ParamOverrides[1][3];
  Actor* other = NewHeapObject<Actor>();
  EXPECT_EQ(AttachActorDrawSet(set_, other), 1);
  EXPECT_EQ(set_->Actor, actor_);
  EXPECT_EQ(set_->ParamOverrides[1][3], before);
  DeleteActor(other, 1);

  LinkActorDrawSet(set_, actor_);
  EXPECT_EQ(actor_->stateObject, set_);
  EXPECT_EQ(set_->DrawingModule->actor, actor_);

  const uint32_t freeBefore = engine_test::HeapFreeBytes(actor_->heapCategory);
  ReleaseActorDrawSetParts(set_, 9);
  EXPECT_EQ(set_->DrawingModule->lastA, 9u);
  EXPECT_EQ(set_->DrawingModule->lastB, uint32_t(-1));
  EXPECT_EQ(set_->Actor, nullptr);
  EXPECT_EQ(set_->ParamOverrides[0][2], nullptr);
  EXPECT_EQ(GetModelParamOverride(actor_->skeletonModel, 2, 1), nullptr);
  EXPECT_TRUE(actor_->skeletonModel->paramOverrides.empty());
  EXPECT_GT(engine_test::HeapFreeBytes(actor_->heapCategory), freeBefore);
}

TEST_F(ActorDrawSetTest, CategoryItemIdsOfAnActor) {
  Make(0);
  EXPECT_EQ(GetActorCategoryItemId(nullptr, 1), -1);
  actor_->kindId = 250;                              // a player record's id: its draw set answers
  EXPECT_EQ(GetActorCategoryItemId(actor_, 2), -1);  // no draw set yet
  actor_->stateObject = set_;
  EXPECT_EQ(GetActorCategoryItemId(actor_, 2), 222);
  EXPECT_EQ(GetActorCategoryItemId(actor_, 12), -1);
  // Another id: the record host's table, which holds none of its category.
  actor_->kindId = 15000;
  EXPECT_EQ(GetActorCategoryItemId(actor_, 2), 0);
  actor_->stateObject = nullptr;
}

TEST_F(ActorDrawSetTest, NodeRequestsByKind) {
  Make(0);
  const uint32_t params[6] = {0, 0, 2, 3, 4, 5};
  ModelRenderNode* node = BuildDrawSetNodeA(set_, 0x44, params);
  ASSERT_NE(node, nullptr);
  EXPECT_EQ(node->setupValue, 0x44u);
  float firstParam;
  std::memcpy(&firstParam, &node->setupParams[0], 4);
  EXPECT_EQ(firstParam, state_data::kDrawEntryDefault);
  EXPECT_EQ(node->setupParams[5], 5u);
  for (int32_t m = 0; m < state_data::kMaterialCount; ++m) {
    EXPECT_EQ(node->materialBytes[m], state_data::kNodeMaterialTable[size_t(m)]);
    EXPECT_EQ(node->materialBytes[100 + m], state_data::kNodeMaterialTable[size_t(m)]);
  }
  EXPECT_EQ(set_->DrawingModule->lastNode, node);
  EXPECT_EQ(set_->DrawingModule->lastA, 0x44u);
  EXPECT_EQ(set_->DrawingModule->lastB, uint32_t(-1));
  EXPECT_EQ(set_->DrawingModule->lastEntries, set_->DrawEntries);
  DestroyModelRenderNode(node, 1);
  ModelRenderNode* second = BuildDrawSetNodeB(set_, 1, 2, params);
  EXPECT_EQ(second->setupValue, 2u);
  EXPECT_EQ(set_->DrawingModule->lastA, 2u);
  EXPECT_EQ(set_->DrawingModule->lastB, 1u);
  DestroyModelRenderNode(second, 1);
  const uint32_t heap = GetThreadHeap();
  const uint32_t refreshes = set_->DrawingModule->refreshCount;
  IssueDrawSetModelNode(set_, 0x10, params);
  EXPECT_EQ(set_->DrawingModule->refreshCount, refreshes + 1);
  IssueDrawSetItemNode(set_, 2, params);
  IssueDrawSetItemNode(set_, 99, params);  // no such item
  EXPECT_EQ(GetThreadHeap(), heap);
  SendDrawSetCommand(set_, 1, 2);
  EXPECT_EQ(set_->DrawingModule->lastA, 2u);
  EXPECT_EQ(set_->DrawingModule->lastB, 1u);
  EXPECT_EQ(GetDrawingModuleValueA(set_), set_->DrawingModule->heightScaleA);

  // Kind 1: the model and item nodes build nothing, node B builds without
  // the instance, node A asks for the instance's fifth operation instead.
  ActorDrawSet* dual = CreateActorDrawSet(module_, &record_, 1);
  const uint32_t dualRefreshes = dual->DrawingModule->refreshCount;
  IssueDrawSetModelNode(dual, 0x10, params);
  IssueDrawSetItemNode(dual, 0, params);
  EXPECT_EQ(dual->DrawingModule->refreshCount, dualRefreshes);
  ModelRenderNode* b = BuildDrawSetNodeB(dual, 1, 2, params);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(dual->DrawingModule->drawNodeCount, 0u);
  ModelRenderNode* a = BuildDrawSetNodeA(dual, 1, params);
  EXPECT_EQ(dual->DrawingModule->refreshCount, dualRefreshes + 1);
  EXPECT_EQ(dual->DrawingModule->drawNodeCount, 0u);
  DestroyModelRenderNode(a, 1);
  DestroyModelRenderNode(b, 1);
  // Without an instance the command does nothing.
  ReleaseDrawingModule(dual);
  SendDrawSetCommand(dual, 1, 2);
  EXPECT_EQ(GetDrawingModuleValueB(dual), 0.0f);
  FreeActorDrawSet(dual);
}

}  // namespace
