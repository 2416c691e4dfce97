// The faults the passes mend, one case each: buffers that cannot be created
// or locked, model data whose counts, links, strips, formats, blend or
// texture records do not fit, a texture list that cannot be allocated,
// slots and indices outside their lists, bones and variants the node does
// not have, values shorter than their entry, strips too short to draw,
// extra streams the batch does not have, zero divisors, and null entries of
// a pass list.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/engine_heap.h"
#include "engine/core/thread_heap.h"
#include "render/passes/batch_draw.h"
#include "render/passes/list_passes.h"
#include "render/passes/node/parameter_upload.h"
#include "render/passes/object_passes.h"
#include "render/passes/pass_parameters.h"
#include "render/passes/skinned_mesh_pass.h"
#include "render/resources/graphics_resource.h"
#include "render/tests/pass_test_support.h"

namespace {

using namespace pass_test;

const Texts kDrawTexts = {"14 s0 st28", "12", "15 n1"};

ModelNodeDataSpec Bones(ModelNodeDataSpec recipe, int count) {
  for (int b = 0; b < count; ++b) {
    fixtures::ModelBoneSpec bone;
    bone.name = "b" + std::to_string(b);
    bone.parent = b - 1;
    recipe.bones.push_back(bone);
  }
  return recipe;
}

class PassFaultTest : public PassWorld {
 protected:
  void TearDown() override {
    d3d::ClearBufferFailures();
    PassWorld::TearDown();
  }
  bool Drawable(ModelRenderNode* node, uint32_t b) { return node->batchViews[b].drawable != 0; }
  // A bare model node, freed with the world.
  ModelRenderNode* BareNode() {
    ModelRenderNode* node = ConstructModelRenderNode(AllocHeapBlock(sizeof(ModelRenderNode), kAllocObject));
    nodes.push_back(node);
    return node;
  }
  // A vertex-float parameter entry of `count` registers from `reg`.
  static ShaderParameter VertexFloats(uint16_t reg, uint16_t count) {
    ShaderParameter p{};
    p.reg = reg;
    p.count = count;
    p.kind = kShaderParamVertexFloat;
    return p;
  }
};

TEST_F(PassFaultTest, BuffersThatCannotBeCreatedOrLockedLeaveTheirBatchUndrawn) {
  struct Case {
    const char* what;
    d3d::BufferFailure failure;
  };
  const Case cases[] = {{"vertex create", d3d::BufferFailure::CreateVertexBuffer},
                        {"vertex lock", d3d::BufferFailure::LockVertexBuffer},
                        {"index create", d3d::BufferFailure::CreateIndexBuffer},
                        {"index lock", d3d::BufferFailure::LockIndexBuffer}};
  for (const Case& c : cases) {
    ModelNodeDataSpec recipe;
    recipe.batches = {fixtures::SimpleModelBatch(3, "a"), fixtures::SimpleModelBatch(3, "b")};
    d3d::InjectBufferFailure(c.failure, 1);
    ModelRenderNode* node = MakeNode(recipe);
    d3d::ClearBufferFailures();
    EXPECT_FALSE(Drawable(node, 0)) << c.what;
    EXPECT_TRUE(Drawable(node, 1)) << c.what;
    ClearRecords();
    EXPECT_EQ(EmitPassBatchDraw(node, 0), 0u) << c.what;
    EXPECT_TRUE(Recorded().empty()) << c.what;
    EXPECT_EQ(EmitPassBatchDraw(node, 1), 1u) << c.what;
  }
}

TEST_F(PassFaultTest, ModelDataThatDoesNotFitIsLeftUndrawn) {
  struct Case {
    const char* what;
    void (*spoil)(ModelBatchSpec*);
  };
  const Case cases[] = {
      {"a format index past the table", [](ModelBatchSpec* b) { b->formatIndex = 7; }},
      {"no streams", [](ModelBatchSpec* b) { b->streamCountWord = 0; }},
      {"a negative vertex count", [](ModelBatchSpec* b) { b->vertexCountWord = -1; }},
      {"more vertices than the streams hold", [](ModelBatchSpec* b) { b->vertexCountWord = 100; }},
      {"more streams than linked", [](ModelBatchSpec* b) { b->streamCountWord = 3; }},
      {"a strip naming a vertex past the count",
       [](ModelBatchSpec* b) {
         b->strips = {{0, 1, 3}};
       }},
      {"strip indices not linked", [](ModelBatchSpec* b) { b->unlistedStrips = true; }},
      {"more strips than linked", [](ModelBatchSpec* b) { b->stripCountWord = 5; }},
      {"a blend format without blend records", [](ModelBatchSpec* b) { b->formatIndex = 2; }},
      {"no texture coordinates", [](ModelBatchSpec* b) { b->texCoords.clear(); }},
      {"more indices than a draw holds",
       [](ModelBatchSpec* b) { b->strips.assign(2, std::vector<uint16_t>(40000, 0)); }},
  };
  for (const Case& c : cases) {
    ModelNodeDataSpec recipe;
    ModelBatchSpec bad = fixtures::SimpleModelBatch(3, "a");
    c.spoil(&bad);
    recipe.batches = {bad, fixtures::SimpleModelBatch(3, "b")};
    ModelRenderNode* node = MakeNode(Bones(recipe, 1));
    EXPECT_FALSE(Drawable(node, 0)) << c.what;
    EXPECT_TRUE(Drawable(node, 1)) << c.what;
    EXPECT_EQ(node->vertexBuffers[0], nullptr) << c.what;
  }
  // A value shorter than its entry reads: the batch draws, the parameter is not bound.
  AddEffect(kSharedMaterialName);
  ModelNodeDataSpec recipe;
  ModelBatchSpec b = fixtures::SimpleModelBatch(3, kSharedMaterialName);
  b.parameters = {ModelParameter{"materialColour", 0, {1, 2}}};  // shorter than its register
  recipe.batches = {b};
  ModelRenderNode* node = MakeNode(recipe);
  EXPECT_TRUE(Drawable(node, 0));
  EXPECT_EQ(node->batchParameterSets[0].records[0].reg, 0xFFFFu);
  // More parameters than linked: those past the links stay unused.
  b.parameters[0].words = {1, 2, 3, 4};
  b.parameterCountWord = 4;
  recipe.batches = {b};
  node = MakeNode(recipe);
  ASSERT_EQ(node->batchParameterSets[0].count, 4u);
  EXPECT_EQ(node->batchParameterSets[0].records[0].reg, 200u);
  for (int j = 1; j < 4; ++j) EXPECT_EQ(node->batchParameterSets[0].records[j].reg, 0xFFFFu) << j;
}

TEST_F(PassFaultTest, TheVertexWritersWriteNothingOutsideTheBatch) {
  ModelNodeDataSpec recipe;
  recipe.batches = {fixtures::SimpleModelBatch(3, "a", 2)};
  ModelRenderNode* node = MakeNode(recipe);
  uint8_t out[64];
  EXPECT_EQ(WriteBatchVertex(node, out, 0, 0, 3), out);  // vertex past the count
  EXPECT_EQ(WriteBatchVertex(node, out, 2, 0, 0), out);  // stream past the count
  EXPECT_EQ(WriteBatchVertex(node, out, 0, 1, 0), out);  // batch past the count
  EXPECT_EQ(WriteMorphDelta(node, out, 2, 0, 0), out);   // target past the streams
  EXPECT_EQ(WriteMorphDelta(node, out, 1, 0, 0), out + 12);
}

TEST_F(PassFaultTest, ATextureListThatCannotBeAllocatedKeepsNoCount) {
  ModelNodeDataSpec recipe;
  recipe.batches = {fixtures::SimpleModelBatch(3, "a")};
  recipe.bindingNames.assign(70000, "tex");  // 70,000 records: more than the 1 MB heap holds
  ModelRenderNode* node = MakeNode(recipe);
  GraphicsResource registry;
  {
    ScopedThreadHeap small(1);
    BindTexturesByName(node, &registry);
  }
  EXPECT_EQ(node->handleCount, 0);
  EXPECT_EQ(node->handleRecords, nullptr);
  // With room the names are bound (to nothing: the registry is empty).
  BindTexturesByName(node, &registry);
  EXPECT_EQ(node->handleCount, 70000);
  EXPECT_NE(node->handleRecords, nullptr);
}

TEST_F(PassFaultTest, SlotsAndIndicesOutsideTheTextureList) {
  ModelNodeDataSpec recipe;
  recipe.batches = {fixtures::SimpleModelBatch(3, "a")};
  recipe.bindingNames = {"one", "two"};
  ModelRenderNode* node = MakeNode(recipe);
  GraphicsResource registry;
  BindTexturesByName(node, &registry);
  ASSERT_EQ(node->handleCount, 2);
  SetNodeBinding(node, 1, HandleRef{0x10005, nullptr});
  SetNodeBinding(node, 2, HandleRef{0x10006, nullptr});  // past the list: ignored
  SetNodeBinding(node, -1, HandleRef{0x10007, nullptr});
  EXPECT_EQ(node->handleRecords[1].handle, 0x10005u);
  HandleRef out{1, nullptr};
  GetTextureHandle(&out, node, 1);
  EXPECT_EQ(out.handle, 0x10005u);
  GetTextureHandle(&out, node, 2);
  EXPECT_EQ(out.handle, 0u);
  GetTextureHandle(&out, node, -1);
  EXPECT_EQ(out.handle, 0u);
}

class PassBatchFaultTest : public PassFaultTest {
 protected:
  // One batch under the program records with the given bones and variant.
  ModelRenderNode* Node(int32_t boneCount, std::vector<uint32_t> bones, int32_t variant, int32_t flag) {
    for (const char* name : kFixedHandleNames) AddEffect(name);
    AddEffect("skin");
    ModelNodeDataSpec recipe;
    ModelBatchSpec b = fixtures::SimpleModelBatch(3, "skin");
    b.boneCount = boneCount;
    b.boneIndices = bones;
    b.variantNumber = variant;
    b.variantFlag = flag;
    recipe.batches = {b};
    return MakeNode(Bones(recipe, 20));
  }
  Texts Palettes() {
    Texts out;
    for (const std::string& t : Stream())
      if (t.rfind("19 r74", 0) == 0) out.push_back(t);
    return out;
  }
};

TEST_F(PassBatchFaultTest, BoneCountsAboveTwentyAreCut) {
  ModelRenderNode* node = Node(25, std::vector<uint32_t>(20, 1), 0, 0);
  AddEffect(kSharedMaterialName);
  AcquireGraphicsDevice(renderer);
  BindNodeNames(node);
  ReleaseGraphicsDevice(renderer);
  DrawPassObjectFlagged(node, 0);
  EXPECT_EQ(Palettes(), (Texts{"19 r74 n3", "19 r74 n60"}));  // the node matrix, then the palette
}

TEST_F(PassBatchFaultTest, BonesThatNameNoMatrixSkipTheBatch) {
  for (uint32_t bone : {0u, 21u}) {
    ModelRenderNode* node = Node(1, {bone}, 0, 0);
    ClearRecords();
    DrawPassObjectFlagged(node, 0);
    EXPECT_EQ(Records(15).size(), 0u) << bone;
    EXPECT_EQ(Records(6).size(), 0u) << bone;  // no bracket for a skipped batch
  }
}

TEST_F(PassBatchFaultTest, VariantsPastTheTenPayloadsSkipTheBatch) {
  ModelRenderNode* upper = Node(0, {}, 7, 2);  // payload 12
  ModelRenderNode* list[] = {upper};
  DrawPassObjectBatches(list, 1);
  EXPECT_TRUE(Records(5).empty());
  EXPECT_TRUE(Records(15).empty());
  ClearRecords();
  ModelRenderNode* ten = Node(0, {}, 10, 0);
  DrawPassObjectFlagged(ten, 0);
  EXPECT_TRUE(Records(15).empty());
  // State preparation: no record for a first item outside the ten, nor for none.
  ClearRecords();
  EXPECT_EQ(PrepareSkinnedMeshPassState(ten), 0u);
  ModelRenderNode* empty = MakeNode(Bones(ModelNodeDataSpec{}, 1));
  EXPECT_EQ(PrepareSkinnedMeshPassState(empty), 0u);
  EXPECT_TRUE(Recorded().empty());
}

TEST_F(PassBatchFaultTest, TheSkinnedBatchDrawCutsItsBoneCount) {
  ModelRenderNode* node = Node(-4, {}, 0, 0);
  AddEffect(kSharedMaterialName);
  AcquireGraphicsDevice(renderer);
  BindNodeNames(node);
  ReleaseGraphicsDevice(renderer);
  DrawSkinnedBatch(node);
  EXPECT_EQ(Palettes(), (Texts{"19 r74 n0"}));
  EXPECT_EQ(Records(15).size(), 1u);
}

TEST_F(PassFaultTest, StripsTooShortAndStreamsTheBatchDoesNotHave) {
  ModelNodeDataSpec recipe;
  ModelBatchSpec two = fixtures::SimpleModelBatch(2, "a");
  recipe.batches = {two, fixtures::SimpleModelBatch(3, "b", 2)};
  ModelRenderNode* node = MakeNode(recipe);
  EXPECT_EQ(EmitPassBatchDraw(node, 0), 0u);  // two indices: no primitive
  EXPECT_TRUE(Recorded().empty());
  // Extra streams: buffer 0 (stream 1) exists, buffer 4 (stream 5) does not.
  const uint32_t numbers[] = {0, 4};
  PassStreamSet set{0, numbers, 0, 2, 1};
  node->streamSets = &set;
  node->streamSetCount = 1;
  EmitPassBatchDraw(node, 1);
  EXPECT_TRUE(SameStream(Stream(), Texts{"14 s0 st28", "14 s1 st12", "12", "15 n1"}));
  node->streamSets = nullptr;
  node->streamSetCount = 0;
}

TEST_F(PassFaultTest, ValuesShorterThanTheirEntry) {
  ModelRenderNode* node = BareNode();
  // The view vector to a four-register entry at 122: one register.
  ShaderParameter view = VertexFloats(72, 4);
  node->parameterEntries[122 - kFirstParameterPosition] = &view;
  SetThreadStateParameters(node, HandleRef{});
  EXPECT_TRUE(SameStream(Stream(), Texts{"19 r72 n1"}));
  // The float setting to a vector entry at 153: a zeroed vector.
  ClearRecords();
  ShaderParameter setting = VertexFloats(192, 1);
  node->parameterEntries[153 - kFirstParameterPosition] = &setting;
  node->shaderScalar = 0.75f;
  DrawPassObjectFlagged(node, 0);
  ASSERT_EQ(Records(19).size(), 1u);
  EXPECT_EQ(RegisterFloats(Records(19)[0]), (std::vector<float>{0.75f, 0, 0, 0}));
}

TEST_F(PassFaultTest, ZeroDivisorsOfTheRenderSettingsStep) {
  ModelRenderNode* node = BareNode();
  ShaderParameter matrix = VertexFloats(54, 4);
  node->parameterEntries[121 - kFirstParameterPosition] = &matrix;
  SetThreadViewWordA(state, 1);
  SetRenderViewTargetWidth(state, 0.0f);
  SetRenderViewTargetHeight(state, 0.0f);
  UploadRenderSettingParameters(node);
  const std::vector<Raw> uploads = Records(19);
  ASSERT_EQ(uploads.size(), 1u);
  for (float f : RegisterFloats(uploads[0])) EXPECT_TRUE(std::isfinite(f));
}

TEST_F(PassFaultTest, NullEntriesOfAPassListAreSkipped) {
  for (const char* name : kFixedHandleNames) AddEffect(name);
  AddEffect("a");
  ModelNodeDataSpec recipe;
  recipe.batches = {fixtures::SimpleModelBatch(3, "a")};
  ModelRenderNode* node = MakeNode(recipe);
  node->altSelect = 1;
  ModelRenderNode* list[] = {node, nullptr, node};
  DrawPassObjectBatches(list, 3);
  EXPECT_EQ(Records(15).size(), 2u);
  ClearRecords();
  DrawPassObjectBatchesFixedPass(list, 3);
  EXPECT_EQ(Records(15).size(), 2u);
  ClearRecords();
  DrawSkinnedMeshPassList(list, 3);
  EXPECT_EQ(Records(15).size(), 2u);
  // Empty first slots (an actor's model list for its second set-up index):
  // the first model present leads the list.
  ModelRenderNode* late[] = {nullptr, nullptr, node, node};
  ClearRecords();
  DrawPassObjectBatchesFixedPass(late, 4);
  EXPECT_EQ(Records(15).size(), 2u);
  ClearRecords();
  DrawSkinnedMeshPassList(late, 4);
  EXPECT_EQ(Records(15).size(), 2u);
  ClearRecords();
  ModelRenderNode* none[] = {nullptr, nullptr};
  DrawPassObjectBatchesFixedPass(none, 2);
  DrawSkinnedMeshPassList(none, 2);
  EXPECT_TRUE(Recorded().empty());
}

}  // namespace
