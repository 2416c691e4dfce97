// The stage's single-item loaders (configuration text, part switches,
// texture sets, ring and single models), its motion data set-up, and the
// release routines, each from the stage-pack writer's entries.
#include "match/arena/stage/stage_loaders.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/boot/facade_objects.h"
#include "engine/core/dispatcher.h"
#include "engine/core/engine_heap.h"
#include "engine/core/global_task_list.h"
#include "engine/core/heap_object.h"
#include "engine/core/thread_heap.h"
#include "engine/files/pach.h"
#include "match/arena/arena_data.h"
#include "match/arena/bout/arena_objects.h"
#include "match/arena/stage/part_object.h"
#include "match/arena/stage/part_registry.h"
#include "match/arena/stage/stage_builder.h"
#include "match/arena/stage/stage_model.h"
#include "match/arena/stage/stage_motion.h"
#include "match/arena/stage/stage_release.h"
#include "match/arena/stage/task_gstg.h"
#include "match/arena/tests/arena_test_support.h"
#include "match/light_set_registry.h"
#include "render/resources/handle_table.h"
// The scene store global (its header and the passes' share a constant name).
struct FigureSceneData;
extern FigureSceneData* FigureSceneDataPtr;
#include "match/motion/stage/task_auem.h"
#include "match/ring/stage_part_table.h"
#include "match/ring/task_ring.h"
#include "match/ring/task_rope.h"
#include "match/ring_data.h"
#include "match/tasks/scene_object_manager.h"
#include "render/passes/node/model_render_node.h"
#include "render/resources/graphics_resource.h"
#include "render/resources/texture_object.h"
#include "render/scene/render_node_b.h"
#include "render/services/stage_config.h"
#include "tools/fixtures/model_data_writer.h"
#include "tools/fixtures/motion_bank_writer.h"
#include "tools/fixtures/pack_writer.h"
#include "tools/fixtures/resource_set_writer.h"
#include "tools/fixtures/stage_pack_writer.h"

namespace {

using arena_test::ArenaTest;

// A model file with a single batch, enough for a loader to make a node from it. Tests that need
// joints write their own file with bones.
std::vector<uint8_t> ModelFile() {
  fixtures::ModelNodeDataSpec model;
  model.batches = {fixtures::SimpleModelBatch(4, "stage")};
  return fixtures::WriteModelDataFile(model);
}

// Runs each test with the stage heap as the thread's heap and remembers that heap's state from
// before, so a test can check that everything was given back. Stage() and Open() keep what they
// make in members, because the loaders and the stage work on it until the end of the test.
class StageLoaderTest : public ArenaTest {
 protected:
  StageLoaderTest() {
    // Read before anything is allocated for the test; the leak checks compare freeBytes with this
    // state.
    GetHeapInfo(kStageHeapIndex, &before_);
    heap_ = std::make_unique<ScopedThreadHeap>(kStageHeapIndex);
  }
  ~StageLoaderTest() override {
    // The stage goes while the stage heap is still the thread's heap, the same setting it was made
    // in.
    if (stage_ != nullptr) DeleteTaskgSTG(stage_, 1);
    heap_.reset();
  }
  // A stage root over the pack's bytes (the pack stays open for the test).
  TaskgSTG* Stage(uint32_t number = 3) {
    const uintptr_t params[3] = {kStageCreationFixedWords[0], kStageCreationFixedWords[1], 0};
    // An earlier stage_ is overwritten and not deleted, so a test that calls Stage() twice has to
    // delete the first one itself.
    stage_ = NewHeapObject<TaskgSTG>(number, params);
    ResetStageTables(stage_);
    return stage_;
  }
  // Each call replaces the bytes and the handle and returns the same address, so a pointer from an
  // earlier call then stands for the new pack.
  const PachHandle* Open(const fixtures::StagePackSpec& recipe) {
    bytes_ = fixtures::WriteStagePack(recipe);
    PachOpen(&pack_, bytes_.data(), uint32_t(bytes_.size()), 0);
    return &pack_;
  }
  HeapInfo before_{};
  std::unique_ptr<ScopedThreadHeap> heap_;
  TaskgSTG* stage_ = nullptr;
  std::vector<uint8_t> bytes_;
  PachHandle pack_;
};

// A line counts when it is a name, white space and one number from 0 to 255. Lines with no number,
// a non-number, 256, -1 or a third field are skipped without stopping the parse, so "ok 3" after
// five bad lines is still read. Unlike a layout line, the last line needs no break. Names are cut
// to 30 characters, and a zero byte ends the text, which is why the last case gives its length of
// 8 explicitly.
TEST_F(StageLoaderTest, ConfigLinesReadAsNameAndMode) {
  struct Case {
    std::string text;
    std::vector<std::pair<std::string, int>> entries;
  };
  const std::string longName(40, 'n');
  const std::string cut(30, 'n');
  const Case cases[] = {
      {"", {}},
      {"wall 2\nfloor 0\n", {{"wall", 2}, {"floor", 0}}},
      {"# only a comment\n\n   \n", {}},
      {"  seat\t7  \r\nbanner 255", {{"seat", 7}, {"banner", 255}}},
      {"bad\nmode x\nbig 256\nneg -1\ntwo 1 2\nok 3\n", {{"ok", 3}}},
      {longName + " 4\n", {{cut, 4}}},
      {std::string("a 1\0b 2\n", 8), {{"a", 1}}},
  };
  for (const Case& c : cases) {
    StageConfig config;
    ParseStageConfigText(&config, c.text.data(), uint32_t(c.text.size()));
    ASSERT_EQ(config.count, int32_t(c.entries.size())) << c.text;
    for (size_t i = 0; i < c.entries.size(); ++i) {
      EXPECT_EQ(std::string(config.entries[i].name), c.entries[i].first);
      EXPECT_EQ(config.entries[i].renderMode, c.entries[i].second);
    }
  }
}

TEST_F(StageLoaderTest, ConfigEntriesStopAtTheLimit) {
  std::string text;
  // Ten lines more than fit: the first ones are kept and the surplus is dropped, so t0 is still
  // found.
  for (int32_t i = 0; i < kStageConfigEntryLimit + 10; ++i) text += "t" + std::to_string(i) + " 1\n";
  StageConfig config;
  ParseStageConfigText(&config, text.data(), uint32_t(text.size()));
  EXPECT_EQ(config.count, kStageConfigEntryLimit);
  EXPECT_NE(FindStageConfigEntry(&config, "t0"), nullptr);
  EXPECT_EQ(FindStageConfigEntry(&config, "t9999"), nullptr);
}

TEST_F(StageLoaderTest, ConfigTextBecomesTheConfigurationObject) {
  fixtures::StagePackSpec recipe;
  recipe.configText = fixtures::WriteStageConfigText({{"wall", 3}, {"floor", 1}});
  TaskgSTG* stage = Stage();
  LoadStageConfigText(stage, Open(recipe));
  ASSERT_NE(stage->configObject, nullptr);
  ASSERT_EQ(stage->configObject->count, 2);
  EXPECT_EQ(FindStageConfigEntry(stage->configObject, "floor")->renderMode, 1);
  // A pack without the key leaves the object as the reset left it.
  ResetStageTables(stage);
  LoadStageConfigText(stage, Open({}));
  EXPECT_EQ(stage->configObject, nullptr);
}

// Records are 8 bytes long, so 20 bytes hold two and leave 4 over. The first starts 05 01, 02 00,
// 03 00, which reads low byte first as 0x0105, 2 and 3. The third value of the second record is 09
// 00, or 9.
TEST_F(StageLoaderTest, PartSwitchRecordsReadLittleEndian) {
  uint8_t bytes[20] = {0x05, 0x01, 0x02, 0x00, 0x03, 0x00, 0xAA, 0xBB, 0x07, 0,
                       0x08, 0,    0x09, 0,    1,    2,    9,    9,    9,    9};
  fixtures::StagePackSpec recipe;
  recipe.otherEntries.push_back({uint16_t(kPartSwitchKey), std::vector<uint8_t>(bytes, bytes + 20)});
  TaskgSTG* stage = Stage();
  LoadPartSwitchTable(stage, Open(recipe));
  ASSERT_EQ(stage->partSwitchCount, 2u);
  arena_test::ExpectPartSwitch(stage->partSwitchTable[0], 0x0105, 2, 3);
  EXPECT_EQ(stage->partSwitchTable[1].thirdValue, 9);
  // In place: the trailing bytes of a short record are never touched.
  uint8_t copy[20];
  std::memcpy(copy, bytes, 20);
  // The count is in records: 2 covers bytes 0 to 15, and bytes 16 to 19 must come out unchanged.
  ConvertPartSwitchRecords(copy, 2);
  EXPECT_EQ(std::memcmp(copy + 16, bytes + 16, 4), 0);
  uint16_t id;
  // Copied out because a byte array has no guaranteed alignment for a 16-bit read.
  std::memcpy(&id, copy, 2);
  EXPECT_EQ(id, 0x0105);
}

TEST_F(StageLoaderTest, TextureSetsNeedTheFirstKey) {
  const auto set = [](std::vector<std::string> names) {
    std::vector<fixtures::ResourceSetEntrySpec> entries;
    for (const std::string& n : names) entries.push_back({n, {1, 2, 3, 4}});
    return fixtures::WriteResourceSet(entries);
  };
  fixtures::StagePackSpec recipe;
  recipe.otherEntries = {{400, set({"wall", "floor"})},
                         {401, set({"seat"})},
                         {402, set({"sky", "sun", "moon"})},
                         {403, set({"logo"})}};
  recipe.configText = fixtures::WriteStageConfigText({{"floor", 5}});
  TaskgSTG* stage = Stage();
  const PachHandle* pack = Open(recipe);
  // The configuration is loaded before the textures so that the mode of "floor" is known when its
  // texture is made.
  LoadStageConfigText(stage, pack);
  // A marker value: making the textures may change this global setting for a while, and the 9 must
  // be there again afterwards.
  SetImageTextureMipLevels(9);
  LoadStageTextures(stage, pack);
  ASSERT_NE(stage->stageTextures, nullptr);
  // Keys 400, 401 and 402 are joined in one resource: 2 + 1 + 3 textures give 6. Key 403 goes to
  // extraTextures on its own.
  EXPECT_EQ(stage->stageTextures->refCount, 6);
  EXPECT_EQ(GetImageTextureMipLevels(), 9u);  // the render mode is back
  LoadStageExtraTextures(stage, pack);
  ASSERT_NE(stage->extraTextures, nullptr);
  EXPECT_EQ(stage->extraTextures->refCount, 1);

  // Without key 400 nothing is made, even with 401 and 402.
  recipe.otherEntries.erase(recipe.otherEntries.begin());
  // stageTextures still points to the first load's resource here, so the null below shows that a
  // failed load overwrites the pointer and does not just leave it.
  LoadStageTextures(stage, Open(recipe));
  EXPECT_EQ(stage->stageTextures, nullptr);
}

// Keys decide the slot a model goes to. The twelve keys 900 to 911 fill all rope slots, while 960
// to 963 fill just the first four. The keys 1000 to 1003 give the alternative ropes for stage
// number 1 and are ignored for stage number 2, although the pack is the same.
TEST_F(StageLoaderTest, RingModelsFillTheHolderByRole) {
  struct Case {
    std::vector<uint16_t> keys;
    uint32_t stageNumber;
    uint32_t countA, countC;
    bool altRopes, ring;
  };
  std::vector<uint16_t> full;
  for (uint16_t k = 900; k <= 911; ++k) full.push_back(k);
  const Case cases[] = {
      {full, 1, 12, 0, false, false},
      {{960, 961, 962, 963, 1000, 1001, 1002, 1003}, 1, 4, 4, true, false},
      {{960, 961, 962, 963, 1000, 1001, 1002, 1003}, 2, 4, 0, false, false},
      {{953, 973, 974, 40200, 968, 956}, 3, 4, 0, false, true},
  };
  const std::vector<uint8_t> model = ModelFile();
  for (const Case& c : cases) {
    fixtures::StagePackSpec recipe;
    for (uint16_t key : c.keys) recipe.otherEntries.push_back({key, model});
    // Deleted first because Stage() overwrites stage_. Each new stage also has to bring a part
    // table of its own, which the assertion after it checks through the global.
    if (stage_ != nullptr) DeleteTaskgSTG(stage_, 1);
    TaskgSTG* stage = Stage(c.stageNumber);
    ASSERT_NE(stagePartTable, nullptr);
    LoadRingModels(stage, Open(recipe));
    StagePartTable* t = stagePartTable;
    EXPECT_EQ(stage->childrenACount, c.countA);
    EXPECT_EQ(stage->childrenCCount, c.countC);
    if (c.countA == 12) {
      for (StageModel* rope : t->ropeModels) {
        EXPECT_NE(rope, nullptr);
      }
    }
    // The ring case has a count of 4 too, so the first key is what tells the four-rope cases apart
    // from it.
    if (c.countA == 4 && c.keys[0] == 960) {
      for (int32_t k = 0; k < 4; ++k) EXPECT_NE(t->ropeModels[k], nullptr);
      EXPECT_EQ(t->ropeModels[4], nullptr);
    }
    for (StageModel* alt : t->altRopeModels) EXPECT_EQ(alt != nullptr, c.altRopes);
    EXPECT_EQ(t->ringModel != nullptr, c.ring);
    if (c.ring) {
      // 968 fills side slot 1, 956 projected slot 2; each corner is its own instance.
      EXPECT_NE(t->sideModels[1], nullptr);
      EXPECT_NE(t->projectedModels[2], nullptr);
      for (StageModel* corner : t->cornerModels) ASSERT_NE(corner, nullptr);
      // Both the models and their nodes must differ; corners that shared a node would all stand
      // where the last one was placed.
      EXPECT_NE(t->cornerModels[0], t->cornerModels[2]);
      EXPECT_NE(t->cornerModels[0]->node, t->cornerModels[2]->node);
      ASSERT_NE(t->coverModel, nullptr);
      EXPECT_EQ(t->coverModel->node->nodeRecord.modeWord, 0);
      EXPECT_EQ(t->ringModel->node->nodeRecord.modeWord, 1);
      EXPECT_NE(RingChildCompanion(t->ringModel), nullptr);
    }
  }
}

// A ring child over a loaded node: its joints are the node's bones (found
// by name, -1 for a name the node lacks or none), its transform update
// places the node at the model's world matrix and brings the joints' world
// and skinning matrices up to date from their local ones, and both draws
// count (without a view on the thread they record nothing).
TEST_F(StageLoaderTest, AStageModelsJointsAreItsNodesBonesPlacedByItsWorldMatrix) {
  fixtures::ModelNodeDataSpec model;
  model.batches = {fixtures::SimpleModelBatch(4, "stage")};
  // The second bone hangs from the first and rests at y = -2, the value that the skinning check
  // further down is worked out from.
  model.bones = {{"base", {0.0f, 0.0f, 0.0f}, {0, 0, 0}, -1},
                 {kRingJointName, {0.0f, -2.0f, 0.0f}, {0, 0, 0}, 0}};
  fixtures::StagePackSpec recipe;
  recipe.otherEntries.push_back({uint16_t(kRingBaseModelKey), fixtures::WriteModelDataFile(model)});
  const PachHandle* pack = Open(recipe);
  ModelRenderNode* node = LoadPackModel(pack, kRingBaseModelKey, nullptr, 1, 0);
  ASSERT_NE(node, nullptr);
  StageModel* stage = MakeStageModel(node);
  ASSERT_NE(stage, nullptr);
  EXPECT_EQ(stage->node, node);
  // The same array and not a copy: a write to jointMatrices changes the node's bones directly,
  // which the move below relies on.
  EXPECT_EQ(stage->jointMatrices, node->localMatrices);
  EXPECT_EQ(stage->jointNameCount, 2);
  EXPECT_EQ(stage->FindJoint(kRingJointName), 1);
  EXPECT_EQ(stage->FindJoint("base"), 0);
  EXPECT_EQ(stage->FindJoint("none"), -1);
  EXPECT_EQ(stage->FindJoint(nullptr), -1);
  // Moved: the node stands where the model's world matrix puts it, and a
  // joint whose local matrix was raised follows, its skin matrix too.
  stage->worldMatrix.at(3, 0) = 40.0f;
  stage->worldMatrix.at(3, 2) = -30.0f;
  stage->jointMatrices[1].at(3, 1) = -7.0f;
  stage->UpdateTransform();
  EXPECT_EQ(node->localMatrix.at(3, 0), 40.0f);
  EXPECT_EQ(node->worldMatrices[1].at(3, 0), 40.0f);
  EXPECT_EQ(node->worldMatrices[1].at(3, 1), -7.0f);
  EXPECT_EQ(node->worldMatrices[1].at(3, 2), -30.0f);
  EXPECT_EQ(node->skinMatrices[1].at(3, 1), -5.0f);  // from its rest 2 up to 7 up
  stage->Draw();
  stage->DrawSecond();
  // Draw and DrawSecond share one counter, so one call of each gives 2.
  EXPECT_EQ(stage->drawCount, 2u);
  EXPECT_EQ(node->shaderScalar, 1.0f);
  // Both draws draw the node at the model's opacity (the rope's fades): its
  // float setting, below whose threshold the pass draws nothing of it.
  stage->opacity = 0.0f;
  stage->Draw();
  EXPECT_EQ(node->shaderScalar, 0.0f);
  stage->opacity = 0.5f;
  stage->DrawSecond();
  EXPECT_EQ(node->shaderScalar, 0.5f);
  // A stage model without a node draws nothing and finds no joint.
  StageModel empty;
  EXPECT_EQ(empty.FindJoint(kRingJointName), -1);
  empty.UpdateTransform();
  empty.Draw();
  // The call is counted even though there is no node to draw.
  EXPECT_EQ(empty.drawCount, 1u);
  // This model is in no part table, so no stage will release it and the test has to.
  ReleaseRingChild(stage);
}

TEST_F(StageLoaderTest, BrokenModelDataMakesNoNode) {
  const std::vector<uint8_t> model = ModelFile();
  // Four kinds of damage: no bytes at all, too few for a header, a good file cut after 20 bytes,
  // and 300 bytes of 0xFF, whose counts and offsets are far out of range.
  const std::vector<std::vector<uint8_t>> broken = {{},
                                                    {1, 2, 3},
                                                    std::vector<uint8_t>(model.begin(), model.begin() + 20),
                                                    std::vector<uint8_t>(300, 0xFF)};
  for (const auto& bytes : broken) {
    fixtures::StagePackSpec recipe;
    recipe.otherEntries.push_back({5000, bytes});
    EXPECT_EQ(LoadPackModel(Open(recipe), 5000, nullptr, 1, 0), nullptr);
  }
  fixtures::StagePackSpec recipe;
  recipe.otherEntries.push_back({5000, model});
  // The same key with good data gives a node, so the nulls above come from the bytes and not from
  // the key or the call. The two trailing ones arrive in the node as modeWord and viewSwitch.
  ModelRenderNode* node = LoadPackModel(Open(recipe), 5000, nullptr, 1, 1);
  ASSERT_NE(node, nullptr);
  EXPECT_EQ(node->nodeRecord.modeWord, 1);
  EXPECT_EQ(node->nodeRecord.viewSwitch, 1u);
  RenderNodeB* owner = node->owner();
  ModelRenderNode* a = node;
  // A node and its owner are deleted as a pair, through the addresses of both pointers.
  DeleteStageNodePair(&a, &owner);
  EXPECT_EQ(LoadPackModel(Open(recipe), 5001, nullptr, 1, 0), nullptr);
}

TEST_F(StageLoaderTest, SingleModelsGoToTheirPairsAndTheWordBlock) {
  fixtures::StagePackSpec recipe;
  recipe.otherEntries.push_back({5000, ModelFile()});
  TaskgSTG* stage = Stage();
  LoadStageSpecialModels(stage, Open(recipe));
  ASSERT_NE(stage->specialNodeA, nullptr);
  // The B pointer is the owner of the A node and not a second model; both come from the one entry
  // under key 5000.
  EXPECT_EQ(stage->specialNodeA->owner(), stage->specialNodeB);
  EXPECT_EQ(stage->auxNodeA, nullptr);  // no key 31000
  EXPECT_EQ(stage->auxNodeB, nullptr);
  ASSERT_NE(gStageWordBlock, nullptr);
  // The word block holds the node's address as a plain number. It does not keep the node alive, so
  // it is of use only as long as the stage is.
  EXPECT_EQ(gStageWordBlock->words[4], reinterpret_cast<uintptr_t>(stage->specialNodeA));
  EXPECT_EQ(gStageWordBlock->words[3], 0u);
}

TEST_F(StageLoaderTest, MotionTablesGoToTheDriver) {
  // Six bytes more than the driver's settings take, so the loader has to limit its copy to
  // kAuemSettingsBytes.
  std::vector<uint8_t> settings(kAuemSettingsBytes + 6, 0x5A);
  const auto header = [](uint8_t mark) {
    std::vector<uint8_t> h(16, mark);
    h[4] = h[5] = 0;  // no records
    return h;
  };
  fixtures::StagePackSpec recipe;
  // The first nested entry is the settings and the tables follow, so entry 1 lands in
  // rangeTables[0] and entry 2 in rangeTables[1].
  recipe.motionTables = {settings, header(0x11), header(0x22)};
  TaskAUEM driver;
  // The loader may switch the thread's heap and its allocation direction while it works, so both
  // are noted here and must be the same afterwards.
  const uint32_t heap = GetThreadHeap();
  const uint32_t fromTop = GetThreadAllocFromTop();
  LoadStageMotionTables(Open(recipe), kStageMotionTablesKey);
  EXPECT_EQ(driver.settings[0], 0x5A);
  EXPECT_EQ(driver.rangeTables[0].header[0], 0x11);
  EXPECT_EQ(driver.rangeTables[1].header[0], 0x22);
  EXPECT_EQ(driver.rangeTables[2].header[0], 0);  // slots 2..4 absent
  EXPECT_EQ(GetThreadHeap(), heap);
  EXPECT_EQ(GetThreadAllocFromTop(), fromTop);

  // Without a driver, or without the key, nothing happens and the heap stays.
  AuemSingleton = nullptr;
  LoadStageMotionTables(Open(recipe), kStageMotionTablesKey);
  LoadStageMotionTables(Open({}), kStageMotionTablesKey);
  EXPECT_EQ(GetThreadHeap(), heap);
}

TEST_F(StageLoaderTest, MotionObjectWithoutAFirstEntryMakesNoTask) {
  fixtures::StagePackSpec recipe;
  recipe.otherEntries.push_back({uint16_t(kStageMotionObjectKey), fixtures::WriteNestedPack({{1, 2, 3}})});
  TaskgSTG* stage = Stage();
  const uint32_t heap = GetThreadHeap();
  // The nested pack holds one entry of three bytes, from which no motion object can be made.
  // Giving up early must still put the thread's heap back, or later allocations of this thread
  // would go to the wrong heap.
  CreateStageMotionObject(Open(recipe), kStageMotionObjectKey, stage);
  EXPECT_EQ(FindTaskByTag(stage, FourCC("C3DD")), nullptr);
  EXPECT_EQ(GetThreadHeap(), heap);
}

// A ring child that records when it goes.
std::vector<int32_t> gReleased;
// The destructor is virtual, so deleting one through a StageModel pointer still writes its id to
// gReleased.
class TracedModel : public StageModel {
 public:
  explicit TracedModel(int32_t id) : id(id) {}
  ~TracedModel() override { gReleased.push_back(id); }
  int32_t id;
};

TEST_F(StageLoaderTest, RingChildrenReleaseInTheirOrder) {
  TaskgSTG* stage = Stage();
  StagePartTable* t = stagePartTable;
  // The list is shared by the whole program, so entries from an earlier run have to go first.
  gReleased.clear();
  // The ids give the expected place in the release order and not the order of creation: projected
  // slot 0 is made last but carries 0. Released are the projected models from slot 0 up, then
  // side, cover, ring, rope and alternative rope models.
  t->projectedModels[3] = NewHeapObject<TracedModel>(1);
  t->sideModels[0] = NewHeapObject<TracedModel>(2);
  t->coverModel = NewHeapObject<TracedModel>(3);
  t->ringModel = NewHeapObject<TracedModel>(4);
  t->ropeModels[11] = NewHeapObject<TracedModel>(5);
  t->altRopeModels[0] = NewHeapObject<TracedModel>(6);
  t->projectedModels[0] = NewHeapObject<TracedModel>(0);
  ReleaseRingPartHolderChildren();
  EXPECT_EQ(gReleased, (std::vector<int32_t>{0, 1, 2, 3, 4, 5, 6}));
  // The holder's pointers are left as they were: cleared here for the stage's release.
  *t = StagePartTable(stage);
  (void)stage;
}

TEST_F(StageLoaderTest, StageLinkOfAnObject) {
  // Remembers the texture resource of each call. The shared counter shows that link and unlink
  // were called once each, and that the call with a null object reached neither.
  struct Linked : StageLinkable {
    void LinkStageTextures(GraphicsResource* t) override { linked = t, ++calls; }
    void UnlinkStageTextures(GraphicsResource* t) override { unlinked = t, ++calls; }
    GraphicsResource* linked = nullptr;
    GraphicsResource* unlinked = nullptr;
    int calls = 0;
  } object;
  TaskgSTG* stage = Stage();
  GraphicsResource extra;
  stage->extraTextures = &extra;
  EXPECT_EQ(SetStageLinkOfObject(stage, nullptr, 1), 0);
  EXPECT_EQ(SetStageLinkOfObject(stage, &object, 1), 1);
  EXPECT_EQ(object.linked, &extra);
  EXPECT_EQ(SetStageLinkOfObject(stage, &object, 0), 1);
  EXPECT_EQ(object.unlinked, &extra);
  EXPECT_EQ(object.calls, 2);
  // The resource is a local of this test, so the stage must not find it when the fixture deletes
  // the stage and releases its textures.
  stage->extraTextures = nullptr;
}

int gObjectsDeleted = 0;
// Counts its deletions, so a scene global that is released twice or not at all shows in the total.
struct CountedObject : ArenaOwnedObject {
  ~CountedObject() override { ++gObjectsDeleted; }
};

TEST_F(StageLoaderTest, ReleaseSequencerReleasesTheSceneGlobalsOnce) {
  gObjectsDeleted = 0;
  gSceneObjectA = NewHeapObject<CountedObject>();
  gSceneObjectB = NewHeapObject<CountedObject>();
  gSceneObjectManager = NewHeapObject<SceneObjectManager>();
  GlobalTaskListHolder holder;
  // Made on the heap because the sequence deletes it; the holder itself is a local and must
  // outlive the run.
  holder.first = NewHeapObject<TaskBase>(FourCC("CMSL"));
  GlobalTaskList = &holder;
  // Static so that the lambda below can use it without a capture, which it needs to be usable as a
  // plain function pointer. The assignment after it resets the count when the test is repeated in
  // one process.
  static int entriesRun = 0;
  entriesRun = 0;
  gFacadeObjectA = ConstructFacadeObjectA(AllocHeapBlock(sizeof(FacadeObjectA), kAllocObject));
  ASSERT_EQ(AddFacadeListEntry(
                gFacadeObjectA, [](void*) { ++entriesRun; }, nullptr),
            1);
  ReleaseSequencer* sequencer =
      ConstructReleaseSequencer(AllocHeapBlock(sizeof(ReleaseSequencer), kAllocObject), HandlerGroup(3));
  ASSERT_NE(sequencer, nullptr);
  const uint32_t heap = GetThreadHeap();
  // The release is spread over calls, one step at a time, as it would be over frames. Six calls
  // are enough to reach kStepsDone, and the counts below show that none of them repeats a release.
  for (int frame = 0; frame < 6; ++frame) RunStepSequence(sequencer);
  EXPECT_EQ(sequencer->step, kStepsDone);
  EXPECT_EQ(gObjectsDeleted, 2);
  EXPECT_EQ(gSceneObjectA, nullptr);
  EXPECT_EQ(gSceneObjectB, nullptr);
  EXPECT_EQ(gSceneObjectManager, nullptr);
  EXPECT_EQ(holder.first, nullptr);
  EXPECT_EQ(entriesRun, 1);
  EXPECT_EQ(gFacadeObjectA, nullptr);
  EXPECT_EQ(GetThreadHeap(), heap);
  // A second run finds nothing left.
  EXPECT_EQ(ReleaseStageGlobals(nullptr), 1);
  EXPECT_EQ(gObjectsDeleted, 2);
  // The global points to a local holder, so it is cleared before the holder goes.
  GlobalTaskList = nullptr;
  DeleteReleaseSequencer(sequencer, 1);
}

// Registry records: a light track of the id 20.
std::vector<uint8_t> LightSetBank() {
  fixtures::MotionBankSpec bank;
  bank.motions.push_back({20, 0, 50, 0, true, {}});
  return fixtures::WriteMotionBank(bank);
}
// Worked out once at program start. It matches the block from LightSetRecords because both write
// the same bank, and the two have to stay in step.
const uint32_t kLightSetRecordBytes = uint32_t(LightSetBank().size());
// The records as the stage hands them over: an array block.
uint8_t* LightSetRecords() {
  const std::vector<uint8_t> bank = LightSetBank();
  // Handed over to the registry, which keeps the block until its reset; the test must not free it.
  auto* block = static_cast<uint8_t*>(AllocHeapBlock(uint32_t(bank.size()), kAllocArray));
  std::memcpy(block, bank.data(), bank.size());
  return block;
}

// A pack with something for each loader: configuration, part switches, motion settings, ring
// models (953, 960, 973, 974), single models (5000, 31000), texture sets (400, 403) and light-set
// records (30000). A loader that is added to the stage should get an entry here too, so the leak
// check covers it.
std::vector<uint8_t> WholeStagePack() {
  fixtures::StagePackSpec recipe;
  recipe.configText = fixtures::WriteStageConfigText({{"wall", 2}});
  recipe.partSwitches = {{5, 1, 2, {0, 0}}};
  recipe.motionTables = {std::vector<uint8_t>(kAuemSettingsBytes, 1)};
  const std::vector<uint8_t> model = ModelFile();
  for (uint16_t key : {953, 960, 973, 974, 5000, 31000}) recipe.otherEntries.push_back({key, model});
  const std::vector<uint8_t> textures = fixtures::WriteResourceSet({{"wall", {1, 2, 3, 4}}});
  for (uint16_t key : {400, 403}) recipe.otherEntries.push_back({key, textures});
  recipe.otherEntries.push_back({30000, LightSetBank()});
  return fixtures::WriteStagePack(recipe);
}

TEST_F(StageLoaderTest, AWholeStageBuildsAndGoesWithoutATrace) {
  // Ends the fixture's heap setting first. The item table and the registry outlive the stages and
  // are still there when the stage heap is compared, so they should not be allocated from it.
  heap_.reset();
  // The stage's textures register in the renderer's item table.
  RendererArray items{};
  InstallRenderItemTable(&items, 0, 64, 0);
  // The key registry (the light-set registry) the stage switches and resets.
  CreateLightSetRegistry();
  LightSetRegistry* registry = gLightSetRegistry;
  ASSERT_NE(registry, nullptr);
  StageResource resource(nullptr, 1, 0, 0);
  const std::vector<uint8_t> good = WholeStagePack();
  std::vector<std::vector<uint8_t>> packs = {good};
  // The second pack is the good one cut to a third of its length and the third has changed bytes.
  // For these two nothing is expected of the content, just that a stage is made and that deleting
  // it gives everything back.
  packs.push_back(std::vector<uint8_t>(good.begin(), good.begin() + good.size() / 3));
  packs.push_back(arena_test::FlippedPack(good, 5, 0xA5));
  for (size_t c = 0; c < packs.size(); ++c) {
    SCOPED_TRACE(c);
    resource.OnData(packs[c].data(), uint32_t(packs[c].size()));
    // Takes the stage out of the global in one step, so the test is its owner and nothing finds it
    // there after the deletion.
    TaskgSTG* stage = ArenaObject.exchange(nullptr);
    ASSERT_NE(stage, nullptr);
    if (c == 0) {
      EXPECT_EQ(stage->ringBuilt, 1u);
      EXPECT_NE(FindTaskByTag(stage, FourCC("RING")), nullptr);
      ASSERT_NE(gPartRegistry, nullptr);
      EXPECT_EQ(gPartRegistry->entryCount, int32_t(kPartRegistrySize));
      EXPECT_EQ(gPartRegistry->enabled.load(), 0u);  // off with the stage
      // The registry records built the stage's light set, off with the stage.
      ASSERT_EQ(registry->entryCount, 1);
      EXPECT_EQ(registry->entryIds[0], 20);
      EXPECT_EQ(static_cast<FrameHandler*>(registry->cmolTasksA[0])->enabled.load(), 0u);
      auto* ring = static_cast<TaskRING*>(FindTaskByTag(stage, FourCC("RING"))->payload);
      auto* rope = static_cast<TaskROPE*>(FindTaskByTag(stage, FourCC("ROPE"))->payload);
      // Built switched off with the stage, switched on with it.
      EXPECT_EQ(static_cast<RingFramePart*>(ring)->enabled.load(), 0u);
      EXPECT_EQ(static_cast<RopeJobPart*>(rope)->enabled.load(), 0u);
      // The update switch reaches the ring's frame part and the light tasks, while the rope's job
      // part follows the draw switch. They are turned on one after the other to tell the two
      // apart.
      SetStageUpdateEnabled(stage, 1);
      EXPECT_EQ(static_cast<RingFramePart*>(ring)->enabled.load(), 1u);
      EXPECT_EQ(static_cast<FrameHandler*>(registry->cmolTasksA[0])->enabled.load(), 1u);
      EXPECT_EQ(static_cast<FrameHandler*>(registry->ligxTasks[0])->enabled.load(), 1u);
      SetStageDrawEnabled(stage, 1);
      EXPECT_EQ(static_cast<RopeJobPart*>(rope)->enabled.load(), 1u);
      EXPECT_NE(stage->configObject, nullptr);
      EXPECT_NE(stage->stageTextures, nullptr);
      EXPECT_NE(stage->extraTextures, nullptr);
      EXPECT_NE(stage->specialNodeA, nullptr);
      EXPECT_NE(stage->auxNodeA, nullptr);
      EXPECT_EQ(stage->partSwitchCount, 1u);
      EXPECT_EQ(gPartRegistry->enabled.load(), 1u);
    }
    // The registry holds its records and light sets until the stage goes.
    CmolBuild(registry, LightSetRecords(), kLightSetRecordBytes);
    ASSERT_EQ(registry->entryCount, 1);
    SetCmolUpdatesEnabled(registry, 1);
    TaskCMOL* cmol = registry->cmolTasksA[0];
    EXPECT_EQ(static_cast<FrameHandler*>(cmol)->enabled.load(), 1u);
    DeleteTaskgSTG(stage, 1);
    // The key registry is reset with each stage.
    EXPECT_EQ(registry->sourceTable->lists[0], nullptr);
    EXPECT_EQ(registry->entryCount, 0);
    EXPECT_EQ(registry->built, 0u);
    EXPECT_EQ(stagePartTable, nullptr);
    EXPECT_EQ(FigureSceneDataPtr, nullptr);
    EXPECT_EQ(gStageWordBlock, nullptr);
    EXPECT_EQ(gPartRegistry, nullptr);
    HeapInfo now{};
    GetHeapInfo(kStageHeapIndex, &now);
    // Checked after each pack, so a leak is reported with the pack that caused it.
    EXPECT_EQ(now.freeBytes, before_.freeBytes);
  }
  // The item table is a local of this test, so it is taken out of the renderer before it goes out
  // of scope.
  RemoveRenderItemTable(&items);
  DestroyLightSetRegistry();
}

}  // namespace

namespace {

// A value record as the node's set-up binds it: the 16-byte name, the kind
// word, the value.
struct ValueRecord {
  char name[16] = {};
  uint32_t kind = 0;
  float value = 0.0f;
};

TEST_F(StageLoaderTest, PartObjectTargetsAreTheFadeParametersOfEveryBatch) {
  const auto named = [](const char* text) {
    ValueRecord r;
    // strncpy fills the rest of the 16 bytes with zeros, so names can be compared over the whole
    // field.
    std::strncpy(r.name, text, sizeof r.name);
    return r;
  };
  std::vector<ValueRecord> a = {named(kPartObjectParamName), named("other")};
  // Names that differ by one character at the end, one longer and one shorter, must not match; a
  // comparison of just the common beginning would take them as well.
  std::string longer = std::string(kPartObjectParamName) + "x";
  std::string shorter(kPartObjectParamName, sizeof kPartObjectParamName - 2);
  std::vector<ValueRecord> b = {named(longer.c_str()), named(shorter.c_str()), named(kPartObjectParamName)};
  // The second table has a null slot in its middle, which is counted in parameterCount and has to
  // be skipped.
  const uint8_t* tableA[2] = {reinterpret_cast<uint8_t*>(&a[0]), reinterpret_cast<uint8_t*>(&a[1])};
  const uint8_t* tableB[4] = {reinterpret_cast<uint8_t*>(&b[0]), nullptr, reinterpret_cast<uint8_t*>(&b[1]),
                              reinterpret_cast<uint8_t*>(&b[2])};
  // The middle view stays empty, so the search must go on past a batch without records to find the
  // match in the third.
  ModelBatchView views[3] = {};
  views[0].valueRecords = tableA;
  views[0].parameterCount = 2;
  views[2].valueRecords = tableB;
  views[2].parameterCount = 4;
  auto* node = NewHeapObject<ModelRenderNode>();
  node->batchViews = views;
  node->batchCount = 3;
  PartObject record;
  InitPartObject(&record);
  InitPartObjectFromModel(&record, node);
  // One match in the first batch and one in the third, a[0] and b[2].
  ASSERT_EQ(record.paramCount, 2u);
  EXPECT_EQ(record.paramValue, kPartObjectInitialValue);
  SetPartObjectValue(&record, 0.25f);
  EXPECT_EQ(a[0].value, 0.25f);
  EXPECT_EQ(b[2].value, 0.25f);
  EXPECT_EQ(a[1].value, 0.0f);
  EXPECT_EQ(b[0].value, 0.0f);
  EXPECT_EQ(b[1].value, 0.0f);
  // A model without batches gives no targets; values are only remembered.
  node->batchCount = 0;
  InitPartObjectFromModel(&record, node);
  EXPECT_EQ(record.paramCount, 0u);
  SetPartObjectValue(&record, 0.5f);
  EXPECT_EQ(a[0].value, 0.25f);
  EXPECT_EQ(record.paramValue, 0.5f);
  // The views are a local array, so the node lets go of them before it is destroyed.
  node->batchViews = nullptr;
  DestroyModelRenderNode(node, 1);
  ReleasePartObject(&record);
}

}  // namespace

namespace {

TEST_F(StageLoaderTest, TheRegistryHeadAndTheEntryWords) {
  BootRegistryObject registry;
  registry.head = 0x1234;
  gBootRegistryObject = &registry;
  ClearRegistryHead();
  EXPECT_EQ(registry.head, 0u);
  // The registry is a local, so the global is cleared before the test ends; the call after it then
  // covers the null case.
  gBootRegistryObject = nullptr;
  ClearRegistryHead();  // without a registry nothing happens

  const uint32_t record[4] = {1, 2, 3, 4};
  // With a record given, the four words come from it; the separate arguments 7, 8 and 9 show up in
  // none of them.
  StageResource resource(record, 7, 8, 9);
  EXPECT_EQ(resource.processData, 1u);
  EXPECT_EQ(resource.deleteWhenLoaded, 2u);
  EXPECT_EQ(resource.loadOption, 3u);
  EXPECT_EQ(resource.reserved, 4u);
  BootRegistryEntrySet(&resource, nullptr);
  EXPECT_EQ(resource.processData, 0u);
}

}  // namespace

namespace {

TEST_F(StageLoaderTest, ObjectModelsAreLoadedByTheStageItself) {
  // Without the fixture's heap setting the load has to choose the stage heap by itself, as it does
  // outside the tests.
  heap_.reset();
  fixtures::StagePackSpec recipe;
  recipe.layoutText = fixtures::WriteLayoutText({{3, {"s"}}, {7, {"s", "r"}}});
  const std::vector<uint8_t> model = ModelFile();
  // The key of an object model is its slot number. Slot 9 gets three bytes that are no model, so
  // its pointers stay null and bit 0x80 of flagsB stays clear.
  recipe.otherEntries = {{3, model}, {7, model}, {9, {1, 2, 3}}};
  const std::vector<uint8_t> bytes = fixtures::WriteStagePack(recipe);
  StageResource resource(nullptr, 2, 0, 0);
  resource.OnData(const_cast<uint8_t*>(bytes.data()), uint32_t(bytes.size()));
  TaskgSTG* stage = ArenaObject.exchange(nullptr);
  ASSERT_NE(stage, nullptr);
  for (int32_t h = 0; h < kStageObjectCount; ++h) {
    const bool loaded = h == 3 || h == 7;  // entry 9 is no model: nothing is kept
    EXPECT_EQ(stage->nodeA[h] != nullptr, loaded) << h;
    EXPECT_EQ(stage->nodeB[h] != nullptr, loaded) << h;
    EXPECT_EQ((stage->partRecords[h].flagsB & 0x80) != 0, loaded) << h;
  }
  EXPECT_EQ(stage->nodeA[3]->owner(), stage->nodeB[3]);
  EXPECT_EQ(stage->nodeA[3]->nodeRecord.viewSwitch, 0u);
  EXPECT_EQ(stage->nodeA[7]->nodeRecord.viewSwitch, 1u);  // layout letter r
  DeleteTaskgSTG(stage, 1);
  HeapInfo after{};
  GetHeapInfo(kStageHeapIndex, &after);
  // The failed load of entry 9 must have given back its memory too, or the balance would not
  // match.
  EXPECT_EQ(after.freeBytes, before_.freeBytes);
}

}  // namespace

namespace {

// Looks for the exact address, so the caller passes the handler part of an object and not the
// object itself, whose address can differ. The range ends at writeEnd, and a missing list counts
// as not found.
bool InGroup(GroupRecord* list, const void* handler) {
  if (list == nullptr) return false;
  for (void** p = list->begin; p != list->writeEnd; ++p)
    if (*p == handler) return true;
  return false;
}

// A part that looks, as it goes, whether the root's frame handler is still
// in its group.
const void* gWatchedRoot = nullptr;
// -1 means that no part has gone yet, 0 that the root was already out of its group, and 1 that it
// was still listed.
int gRootStillListed = -1;
// Appended to the stage as a child, it is deleted along with it, so its destructor runs in the
// middle of the stage's own deletion.
class WatchingPart : public TaskBase {
 public:
  WatchingPart() : TaskBase(FourCC("CSAC")) {}
  ~WatchingPart() override {
    gRootStillListed = InGroup(FrameGroupList(gEventDispatcher, kStageFrameGroup), gWatchedRoot) ? 1 : 0;
  }
};

TEST_F(StageLoaderTest, TheRootLeavesTheDispatcherBeforeItsPartsGo) {
  // The dispatcher is made and configured before the stage, because the stage's handlers register
  // while it is being constructed.
  ASSERT_NE(CreateEventDispatcher(kPhaseListCapacity), nullptr);
  ConfigureEventDispatcher(kFrameGroupCount, kJobGroupCount, kFrameGroupCapacity, kJobGroupCapacity,
                           kSerialListCapacity);
  TaskgSTG* stage = Stage();
  FrameHandler* frame = static_cast<StageFramePart*>(stage);
  JobHandler* job = static_cast<StageJobPart*>(stage);
  ASSERT_EQ(frame->registered.load(), 1u);
  EXPECT_TRUE(InGroup(FrameGroupList(gEventDispatcher, kStageFrameGroup), frame));
  EXPECT_TRUE(InGroup(JobGroupList(gEventDispatcher, kStageJobGroup), job));
  // Switched on, then deleted: nothing of it stays in the groups.
  SetStageUpdateEnabled(stage, 1);
  SetStageDrawEnabled(stage, 1);
  stage->Append(NewHeapObject<WatchingPart>());
  gWatchedRoot = frame;
  gRootStillListed = -1;
  // The root has to leave its groups before its parts are deleted; otherwise a frame that runs
  // meanwhile could call a handler whose parts are already gone.
  DeleteTaskgSTG(stage, 1);
  // Keeps the fixture's destructor from deleting the stage a second time.
  stage_ = nullptr;
  EXPECT_EQ(gRootStillListed, 0);
  // The stage is gone by now, so frame and job are just compared as addresses and must not be
  // followed.
  EXPECT_FALSE(InGroup(FrameGroupList(gEventDispatcher, kStageFrameGroup), frame));
  EXPECT_FALSE(InGroup(JobGroupList(gEventDispatcher, kStageJobGroup), job));
  DestroyEventDispatcher();
}

}  // namespace

namespace {

TEST_F(StageLoaderTest, PartRegistrySizes) {
  OffscreenTargetSet registry;
  struct Case {
    uint32_t count;
    int32_t entries;
    bool arrays;
  };
  // One set is sized four times in a row, so each call also has to replace the arrays of the one
  // before. Zero entries still give arrays, whereas one more than the limit leaves none and a
  // count of 0. The last case shows that the set can be used again after that.
  for (const Case& c : {Case{128, 128, true}, Case{0, 0, true}, Case{kPartRegistrySizeLimit + 1, 0, false},
                        Case{3, 3, true}}) {
    ReserveTargets(&registry, c.count);
    EXPECT_EQ(registry.entryCount, c.entries) << c.count;
    EXPECT_EQ(registry.source != nullptr, c.arrays);
    EXPECT_EQ(registry.texture != nullptr, c.arrays);
    EXPECT_EQ(registry.colourTarget != nullptr, c.arrays);
    EXPECT_EQ(registry.depthTarget != nullptr, c.arrays);
    if (c.entries > 0) {
      // The last slot is checked because it would be the first to be missed by a clearing loop
      // that stops too early.
      EXPECT_EQ(registry.source[c.entries - 1], nullptr);
    }
  }
  // A null set is accepted and nothing is done.
  ReserveTargets(nullptr, 4);
}

}  // namespace
