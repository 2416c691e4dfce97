// The model render node: formats and strides, the whole life of a node set
// up from the model-data writer's file while every device yield is due
// (vertex and morph bytes, strips, the variant keys of long material
// names, kind-15 parameters, the yields themselves), its tear-down (every
// buffer deferred, the heap back at its baseline), the bone matrices, and
// the node's small methods.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <numbers>
#include <string>

#include "engine/core/engine_heap.h"
#include "engine/math/matrix.h"
#include "render/passes/batch_draw.h"
#include "render/passes/node/model_render_node.h"
#include "render/resources/graphics_resource.h"
#include "render/resources/shader_library.h"
#include "render/scene/scene_data.h"
#include "render/scene/vertex_packing.h"
#include "render/tests/pass_test_support.h"

namespace {

using namespace pass_test;

uint16_t HalfAt(const uint8_t* p) {
  uint16_t h;
  std::memcpy(&h, p, 2);
  return h;
}
uint32_t WordAt(const uint8_t* p) {
  uint32_t w;
  std::memcpy(&w, p, 4);
  return w;
}
float FloatAt(const uint8_t* p) {
  float f;
  std::memcpy(&f, p, 4);
  return f;
}

ModelNodeDataSpec WithBones(ModelNodeDataSpec recipe, int bones) {
  for (int b = 0; b < bones; ++b) {
    fixtures::ModelBoneSpec bone;
    bone.name = "bone" + std::to_string(b);
    bone.parent = b - 1;
    bone.translation[1] = 1.0f;
    recipe.bones.push_back(bone);
  }
  return recipe;
}

// Every format the set-up builds from its table: the writer writes exactly
// the stride, and the two documented formats are the documented ones.
TEST(BatchFormatTest, TheWriterFillsExactlyTheStrideOfEveryFormat) {
  EXPECT_EQ(ComputeBatchFormat(0, 0).format, 0x152u);
  EXPECT_EQ(ComputeBatchFormat(0, 3).stride, 28u);  // unskinned: the index is not read
  EXPECT_EQ(ComputeBatchFormat(1, 0).format, 0x1150u);
  EXPECT_EQ(ComputeBatchFormat(1, 0).stride, 28u);
  EXPECT_EQ(ComputeBatchFormat(1, 4).format, 0x115Cu);
  EXPECT_EQ(ComputeBatchFormat(1, 4).stride, 44u);  // 20 + 4 + 4 + 16
}

class ModelNodeTest : public PassWorld {};

TEST_F(ModelNodeTest, EveryTableFormatWritesItsStride) {
  for (uint32_t index = 0; index < 5; ++index) {
    ModelBatchSpec batch = fixtures::SimpleModelBatch(2, "skin");
    batch.formatIndex = index;
    const uint32_t influences = index == 0 ? 0 : index;  // kFormatWordTable: none, 1, 2, 3, 4
    batch.blend.assign(2, std::vector<fixtures::ModelInfluence>(influences, {1, 0.25f}));
    if (influences == 0) batch.blend.clear();
    ModelNodeDataSpec recipe;
    recipe.batches = {batch};
    ModelRenderNode* node = MakeNode(WithBones(recipe, 2));
    ASSERT_TRUE(node->batchViews[0].drawable) << index;
    uint8_t out[64];
    uint8_t* end = WriteBatchVertex(node, out, 0, 0, 1);
    EXPECT_EQ(uint32_t(end - out), node->batchFormats[0].stride)
        << "format " << std::hex << node->batchFormats[0].format;
  }
}

TEST_F(ModelNodeTest, BlendBytesFollowTheInfluenceCount) {
  struct Case {
    uint32_t index;
    std::vector<uint8_t> bytes;  // the four bytes after the weights
    std::vector<float> weights;  // the floats between position and the bytes
  };
  const Case cases[] = {
      {1, {255, 255, 255, 7}, {}},
      {2, {255, 255, 8, 7}, {0.5f, kNodeUnitFloat, kNodeUnitFloat}},
      {3, {255, 9, 8, 7}, {0.5f, 0.25f, kNodeUnitFloat}},
      {4, {10, 9, 8, 7}, {0.5f, 0.25f, 0.125f}},
  };
  for (const Case& c : cases) {
    ModelBatchSpec batch = fixtures::SimpleModelBatch(1, "skin");
    batch.formatIndex = c.index;
    std::vector<fixtures::ModelInfluence> influences;
    const float weights[4] = {0.5f, 0.25f, 0.125f, 0.0625f};
    for (uint32_t k = 0; k < c.index; ++k) influences.push_back({uint8_t(7 + k), weights[k]});
    batch.blend = {influences};
    ModelNodeDataSpec recipe;
    recipe.batches = {batch};
    ModelRenderNode* node = MakeNode(WithBones(recipe, 1));
    uint8_t out[64];
    WriteBatchVertex(node, out, 0, 0, 0);
    for (size_t k = 0; k < c.weights.size(); ++k)
      EXPECT_EQ(FloatAt(out + 16 + 4 * k), c.weights[k]) << c.index;
    const uint8_t* bytes = out + 16 + 4 * c.weights.size();
    EXPECT_EQ(std::vector<uint8_t>(bytes, bytes + 4), c.bytes) << c.index;
  }
}

// The node's whole life.
TEST_F(ModelNodeTest, LifeFromTheWritersFileWithEveryYieldDue) {
  // Warm-up: the variant declarations are made by the first set-up and stay.
  {
    ModelNodeDataSpec warm;
    warm.batches = {fixtures::SimpleModelBatch(3, "warm")};
    MakeNode(warm);
    DestroyModelRenderNode(nodes.back(), 1);
    nodes.pop_back();
    RenderNodeBDelete(owners.back(), 1);
    owners.pop_back();
    Drain();
  }
  // The material of batch 0 is the shared material: its shader table names
  // the batch's parameters.
  GameEffect* skin = AddEffect(kSharedMaterialName);
  // Names of 14, 15 and 16 characters and the variants their keys find:
  // the suffix goes where the name ends, bytes past the sixteenth are
  // dropped, and the look-up lowers only the first 15 characters.
  GameEffect* lm14 = AddEffect("abcdefghijklmnlM");   // "abcdefghijklmn" + "LM"
  GameEffect* l15 = AddEffect("abcdefghijklmnoL");    // "abcdefghijklmno" + "L" (of "LM")
  GameEffect* name16 = AddEffect("abcdefghijklmno");  // the first 15 of "abcdefghijklmnop"
  HeapInfo before{};
  GetHeapInfo(GetThreadHeap(), &before);

  ModelNodeDataSpec recipe;
  ModelBatchSpec morph = fixtures::SimpleModelBatch(4, kSharedMaterialName, 3);
  morph.strips = {{0, 1, 2}, {3, 2, 1}};
  for (auto& v : morph.streams[0]) v.position[0] = v.position[1] = v.position[2] = 0.0f;
  const float deltas[2][3] = {{1.0f, 65504.0f, 70000.0f}, {-1e30f, 1.0f + 0x1p-11f, 0x1p-15f}};
  for (int v = 0; v < 2; ++v)
    for (int c = 0; c < 3; ++c) morph.streams[1][v].position[c] = deltas[v][c];
  morph.streams[0][0].word = 0x11223344u;
  morph.texCoords = {{0.5f, 1.0f}, {0, 0}, {0, 0}, {0, 0}};
  morph.parameters = {ModelParameter{"baseMap", 0, {2}}, ModelParameter{"mysterymap", 15, {0}},
                      ModelParameter{"notaparameter", 3, {0, 0, 0, 0}}};
  recipe.batches.push_back(morph);
  recipe.batches.push_back(fixtures::SimpleModelBatch(3, "abcdefghijklmn"));
  recipe.batches.push_back(fixtures::SimpleModelBatch(3, "abcdefghijklmno"));
  recipe.batches.push_back(fixtures::SimpleModelBatch(3, "abcdefghijklmnop"));
  recipe = WithBones(recipe, 2);

  sink->Clear();
  SetDeviceHoldLimit(renderer, -1.0f);  // the fake clock: every yield is due
  ModelRenderNode* node = MakeNode(recipe);
  SetDeviceHoldLimit(renderer, 50.0f);

  // Yields: before the batch tables and after them; per batch one first,
  // one before each buffer step and before the bindings, three in the index
  // buffer's build and three per stream (create, lock, unlock), one between
  // the material variants and one after the parameters of a material that
  // resolves (batches 0, 2 and 3); one for the shared bindings, one at the end.
  uint32_t yields = 0;
  for (const d3d::RecordedCall& call : Calls())
    if (call.op == d3d::Op::ReleaseThreadOwnership) ++yields;
  const uint32_t streams = 3 + 1 + 1 + 1;
  const uint32_t expected = 2 + 4 * (1 + 1 + 1 + 3 + 1 + 1) + 3 * streams + 3 + 1 + 1;
  EXPECT_EQ(yields, expected + 1 /* the test's own release */);

  ASSERT_EQ(node->batchCount, 4u);
  for (uint32_t i = 0; i < 4; ++i) {
    EXPECT_TRUE(node->batchViews[i].drawable) << i;
    EXPECT_EQ(node->batchFormats[i].format, 0x1150u);
    EXPECT_EQ(node->batchFormats[i].stride, 28u);
  }
  EXPECT_EQ(owners.back()->baseWord, 1u);  // the owner is ready

  // Base vertex 0: position, the unit w, packed normal, the seventh word, one half pair.
  const auto& base = node->vertexBuffers[0][0]->data;
  ASSERT_EQ(base.size(), 4u * 28u);
  EXPECT_EQ(FloatAt(&base[12]), kNodeUnitFloat);
  EXPECT_EQ(WordAt(&base[16]), PackVectorWithConstant(kVertexPackingConstant, Vector4{0, 0, 1, 0}));
  EXPECT_EQ(WordAt(&base[20]), 0x11223344u);
  EXPECT_EQ(HalfAt(&base[24]), 0x3800u);  // 0.5
  EXPECT_EQ(HalfAt(&base[26]), 0x3C00u);  // 1.0
  // Morph records: half deltas, truncated, saturated, denormal; a zero pad.
  const auto& target = node->vertexBuffers[0][1]->data;
  ASSERT_EQ(target.size(), 4u * 12u);
  const uint16_t halves[2][3] = {{0x3C00, 0x7BFF, 0x7FFF}, {0xFFFF, 0x3C00, 0x0200}};
  for (int v = 0; v < 2; ++v) {
    for (int c = 0; c < 3; ++c) EXPECT_EQ(HalfAt(&target[12 * v + 2 * c]), halves[v][c]) << v << " " << c;
    EXPECT_EQ(HalfAt(&target[12 * v + 6]), 0u);
  }
  // Stream 2 lies 2 above the base in y only.
  EXPECT_EQ(HalfAt(&node->vertexBuffers[0][2]->data[0]), 0u);
  EXPECT_EQ(HalfAt(&node->vertexBuffers[0][2]->data[2]), 0x4000u);
  // Strips: the restart index between them.
  const auto& indices = node->indexBuffers[0]->data;
  const uint16_t expectedIndices[] = {0, 1, 2, 0xFFFF, 3, 2, 1};
  ASSERT_EQ(indices.size(), sizeof expectedIndices);
  for (size_t k = 0; k < 7; ++k) EXPECT_EQ(HalfAt(&indices[2 * k]), expectedIndices[k]) << k;
  EXPECT_EQ(node->batchMarks[0], 7u);

  // Materials and their variants.
  EXPECT_EQ(node->materialHandles[0].object, skin);
  EXPECT_EQ(node->materialHandlesLM[0].object, skin);   // no such variant: the base record
  EXPECT_EQ(node->materialHandles[1].object, nullptr);  // "abcdefghijklmn" itself does not exist
  EXPECT_EQ(node->materialHandlesLM[1].object, lm14);
  EXPECT_EQ(node->materialHandlesHQ[1].object, nullptr);
  EXPECT_EQ(node->materialHandles[2].object, name16);  // the 15 characters are a name of their own
  EXPECT_EQ(node->materialHandlesLM[2].object, l15);
  EXPECT_EQ(node->materialHandles[3].object, name16);
  EXPECT_EQ(node->materialHandlesLM[3].object, name16);  // the variant keys equal the key
  EXPECT_EQ(node->materialHandlesHQ[3].object, name16);
  // Parameters: found, kind 15 as a texture at slot 0, unknown unused.
  const BatchParameterSet& set = node->batchParameterSets[0];
  ASSERT_EQ(set.count, 3u);
  EXPECT_EQ(set.records[0].kind, uint32_t(kShaderParamSampler));
  EXPECT_EQ(set.records[1].kind, uint32_t(kShaderParamSampler));
  EXPECT_EQ(set.records[1].reg, 0u);
  EXPECT_EQ(set.records[2].reg, 0xFFFFu);
  EXPECT_EQ(set.period, kBatchPhasePeriod);
  EXPECT_EQ(node->batchParameterSets[1].period, kNodeUnitFloat);  // no material: untouched
  // The shared entries of the shared material.
  EXPECT_NE(node->EntryAt(126), nullptr);
  EXPECT_EQ(node->EntryAt(123), nullptr);

  // Tear-down: every buffer to the release lists, then the heap as before.
  auto& lists = gDeferredReleaseQueue->lists;
  const size_t singles = lists[0].size();
  const size_t arrays = lists[6].size();
  DestroyModelRenderNode(node, 1);
  nodes.pop_back();
  EXPECT_EQ(lists[0].size() - singles, 3u + 1 + 1 + 1);  // three streams, then one each
  ASSERT_EQ(lists[6].size() - arrays, 1u);
  EXPECT_EQ(lists[6].back().outerCount, 4u);
  RenderNodeBDelete(owners.back(), 1);
  owners.pop_back();
  Drain();
  HeapInfo after{};
  GetHeapInfo(GetThreadHeap(), &after);
  EXPECT_EQ(after.freeBytes, before.freeBytes);
}

// A new node, also a skeleton model's base part: no tables, batch count 0,
// every parameter entry null until the set-up fills it, both draw
// switches on, the fixed handle records cleared to their upper halves.
TEST_F(ModelNodeTest, ANewNodeHasNoTablesAndNoParameterEntries) {
  ModelRenderNode* node = ConstructModelRenderNode(AllocHeapBlock(sizeof(ModelRenderNode), kAllocObject));
  ASSERT_NE(node, nullptr);
  nodes.push_back(node);
  EXPECT_EQ(node->batchCount, 0u);
  EXPECT_EQ(node->vertexBuffers, nullptr);
  EXPECT_EQ(node->indexBuffers, nullptr);
  EXPECT_EQ(node->batchFormats, nullptr);
  EXPECT_EQ(node->materialHandles, nullptr);
  EXPECT_EQ(node->batchParameterSets, nullptr);
  for (uint32_t p = 106; p <= 155; ++p) EXPECT_EQ(node->EntryAt(p), nullptr) << p;
  EXPECT_EQ(node->drawSwitch, 1u);
  EXPECT_EQ(node->secondDrawSwitch, 1u);
  EXPECT_EQ(node->modelFixedHandle.object, nullptr);
  EXPECT_EQ(node->skinnedHandle.handle & 0xFFFFu, 0u);
  RenderNodePlayRecord defaults;
  InitRenderNodeRecord(&defaults);
  EXPECT_EQ(node->nodeRecord.wordB, defaults.wordB);
  EXPECT_EQ(node->nodeRecord.modeWord, 0);
  EXPECT_EQ(node->nodeRecord.viewSwitch, 0u);
}

// The ten variant declarations the device is given: the base layout of each
// format (position; one influence's index bytes, or two to four
// influences' three weights then their index bytes; the normal word, the
// seventh word, the texture pair) and its morph twin with stream 1's half
// position deltas and normal deltas. Element: stream:offset:type:usage:index.
TEST_F(ModelNodeTest, TheVariantDeclarationsReachTheDevice) {
  const std::string base0 = "0:0:3:0:0 0:16:2a:3:0 0:20:86:10:0 0:24:2c:5:0";
  const std::string base1 = "0:0:3:0:0 0:16:1a:2:0 0:20:2a:3:0 0:24:86:10:0 0:28:2c:5:0";
  const std::string base2 = "0:0:3:0:0 0:16:3:1:0 0:28:1a:2:0 0:32:2a:3:0 0:36:86:10:0 0:40:2c:5:0";
  const std::string morph = " 1:0:60:0:1 1:8:2a:3:1";
  const std::string expected[10] = {base0,         base1,         base2,         base2,
                                    base2,         base0 + morph, base1 + morph, base2 + morph,
                                    base2 + morph, base2 + morph};
  AcquireGraphicsDevice(renderer);
  ModelNodeDataSpec recipe;
  recipe.batches = {fixtures::SimpleModelBatch(3, "a")};
  ModelRenderNode* node = MakeNode(WithBones(recipe, 1));
  ASSERT_NE(node->shaderHandles, nullptr);
  for (uint32_t k = 0; k < kVariantHandleCount; ++k) {
    const auto* entry = static_cast<const VertexDeclarationEntry*>(node->shaderHandles[k].object);
    ASSERT_NE(entry, nullptr) << k;
    ASSERT_NE(entry->declaration, nullptr) << k;
    std::string got;
    char text[48];
    for (const d3d::VertexElement& e : entry->declaration->elements) {
      std::snprintf(text, sizeof text, "%s%u:%u:%x:%u:%u", got.empty() ? "" : " ", unsigned(e.stream),
                    unsigned(e.offset), unsigned(e.type), unsigned(e.usage), unsigned(e.usageIndex));
      got += text;
    }
    EXPECT_EQ(got, expected[k]) << "variant " << k;
  }
  // Formats that share a layout still have declarations of their own.
  EXPECT_NE(node->shaderHandles[2].object, node->shaderHandles[3].object);
  EXPECT_NE(node->shaderHandles[3].object, node->shaderHandles[4].object);
}

TEST_F(ModelNodeTest, SetUpEdgeCases) {
  ModelNodeDataSpec two;
  two.batches = {fixtures::SimpleModelBatch(3, "a"), fixtures::SimpleModelBatch(3, "b")};
  two = WithBones(two, 2);
  {  // matrices only: the matrices and nothing else; the owner is ready
    RenderNodePlayRecord record;
    InitRenderNodeRecord(&record);
    record.wordA = 1;
    ModelRenderNode* node = MakeNode(two, &record);
    EXPECT_EQ(node->matrixCount, 2u);
    EXPECT_EQ(node->batchViews, nullptr);
    EXPECT_EQ(node->shaderHandles, nullptr);
    EXPECT_EQ(owners.back()->baseWord, 1u);
    TearDownModelRenderNode(node);
    EXPECT_EQ(node->owner(), nullptr);
    EXPECT_EQ(node->matrixCount, 0u);
  }
  {  // no batches: the variants, shared entries and fixed handles still bound
    AddEffect(kSharedMaterialName);
    GameEffect* fixed = AddEffect(kFixedHandleNames[1]);
    ModelNodeDataSpec none = WithBones(ModelNodeDataSpec{}, 1);
    ModelRenderNode* node = MakeNode(none);
    EXPECT_EQ(node->batchCount, 0u);
    ASSERT_NE(node->shaderHandles, nullptr);
    EXPECT_NE(node->shaderHandles[0].object, nullptr);
    EXPECT_NE(node->EntryAt(118), nullptr);
    EXPECT_EQ(node->programHandleA.object, fixed);
  }
  {  // a scale that is not a number runs the scaling; the default does not
    RenderNodePlayRecord record;
    InitRenderNodeRecord(&record);
    record.scale = std::numeric_limits<float>::quiet_NaN();
    ModelRenderNode* node = MakeNode(two, &record);
    const uint8_t* v = node->batchViews[0].streams[0] + 28;  // vertex 1: x = 1
    EXPECT_TRUE(std::isnan(LoadBEFloat(v)));
    ModelRenderNode* plain = MakeNode(two);
    EXPECT_EQ(LoadBEFloat(plain->batchViews[0].streams[0] + 28), 1.0f);
  }
  {  // a null owner leaves the node constructed
    ModelRenderNode* node = ConstructModelRenderNode(AllocHeapBlock(sizeof(ModelRenderNode), kAllocObject));
    nodes.push_back(node);
    node->SetupModelRenderNode(nullptr, nullptr);
    EXPECT_EQ(node->owner(), nullptr);
    EXPECT_EQ(node->batchCount, 0u);
    TearDownModelRenderNode(node);  // nothing to do
  }
}

TEST_F(ModelNodeTest, ScaleAndBoneMatrices) {
  ModelNodeDataSpec recipe;
  ModelBatchSpec batch = fixtures::SimpleModelBatch(2, "a");
  batch.streams[0][1].normal[0] = 3.0f;
  batch.streams[0][1].normal[1] = 4.0f;
  batch.streams[0][1].normal[2] = 0.0f;
  batch.streams[0][0].normal[2] = 0.0f;  // length 0 becomes (0, 0, 0)
  recipe.batches = {batch};
  fixtures::ModelBoneSpec root, child;
  root.name = "root";
  root.translation[0] = 1.0f;
  child.name = "child";
  child.parent = 0;
  child.translation[1] = 2.0f;
  child.rotation[2] = std::numbers::pi_v<float> / 2;
  recipe.bones = {root, child};
  RenderNodePlayRecord record;
  InitRenderNodeRecord(&record);
  record.scale = 2.0f;
  ModelRenderNode* node = MakeNode(recipe, &record);
  const uint8_t* v1 = node->batchViews[0].streams[0] + 28;
  EXPECT_EQ(LoadBEFloat(v1), 2.0f);             // x scaled
  EXPECT_FLOAT_EQ(LoadBEFloat(v1 + 12), 0.6f);  // normal renormalised
  EXPECT_FLOAT_EQ(LoadBEFloat(v1 + 16), 0.8f);
  const uint8_t* v0 = node->batchViews[0].streams[0];
  for (int c = 0; c < 3; ++c) EXPECT_EQ(LoadBEFloat(v0 + 12 + 4 * c), 0.0f);
  // The root's world matrix is its local matrix (the object matrix is the
  // identity); the child's is its local times the root's; the fourth array
  // holds their inverses.
  EXPECT_EQ(node->worldMatrices[0].at(3, 0), 2.0f);  // translation scaled once
  EXPECT_NEAR(node->worldMatrices[1].at(3, 0), 2.0f, 1e-6);
  EXPECT_NEAR(node->worldMatrices[1].at(3, 1), 4.0f, 1e-6);
  Matrix4 product;
  SdkMatrixMultiply(&product, node->worldMatrices[1], node->inverseBindMatrices[1]);
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) EXPECT_NEAR(product.at(r, c), r == c ? 1.0f : 0.0f, 1e-5) << r << c;
  // A second node on the ready owner neither scales again nor moves the bones.
  ModelRenderNode* second = ConstructModelRenderNode(AllocHeapBlock(sizeof(ModelRenderNode), kAllocObject));
  nodes.push_back(second);
  AcquireGraphicsDevice(renderer);
  second->SetupModelRenderNode(owners.back(), &record);
  ReleaseGraphicsDevice(renderer);
  EXPECT_EQ(LoadBEFloat(second->batchViews[0].streams[0] + 28), 2.0f);
  EXPECT_EQ(second->worldMatrices[0].at(3, 0), 2.0f);
}

TEST_F(ModelNodeTest, PhasesGroupsAndParameterValues) {
  ModelNodeDataSpec recipe;
  for (int i = 0; i < 3; ++i) {
    ModelBatchSpec b = fixtures::SimpleModelBatch(3, "skin");
    b.selectionKey = i == 1 ? 7 : 3;
    b.parameters = {ModelParameter{"materialColour", 0, {0, 0, 0, 0}}};
    recipe.batches.push_back(b);
  }
  AddEffect("skin");
  ModelRenderNode* node = MakeNode(recipe);
  // Phases: a step of 0.25 on a period of 1 reaches 1.0 and wraps only past it.
  node->phaseStep = 0.25f;
  const float expected[] = {0.25f, 0.5f, 0.75f, 1.0f, 0.25f};
  for (float e : expected) {
    AdvanceBatchPhases(node);
    EXPECT_EQ(node->batchParameterSets[2].phase, e);
  }
  node->phaseStep = 2.5f;
  node->batchParameterSets[0].phase = 0.0f;
  for (float e : {1.5f, 3.0f, 4.5f}) {
    AdvanceBatchPhases(node);
    EXPECT_EQ(node->batchParameterSets[0].phase, e);
  }
  SetRenderObjectA(false);  // no render object A: nothing moves
  AdvanceBatchPhases(node);
  EXPECT_EQ(node->batchParameterSets[0].phase, 4.5f);
  SetRenderObjectA(true);
  // Groups by selection key.
  SetBatchGroupByKey(node, 7, 5);
  EXPECT_EQ(node->batchWords[0], 0u);
  EXPECT_EQ(node->batchWords[1], 5u);
  SetBatchGroupByKey(node, 99, 1);
  EXPECT_EQ(node->batchWords[2], 0u);
  // Parameter overrides inside the batch's count only.
  const uint8_t record[36] = {};
  SetBatchParameterValue(node, 1, 0, record);
  EXPECT_EQ(node->batchParameterSets[1].entryWords[0], record);
  SetBatchParameterValue(node, 1, 1, record);
  SetBatchParameterValue(node, 1, -1, record);
  SetBatchParameterValue(node, 3, 0, record);
  EXPECT_EQ(node->batchParameterSets[0].entryWords[0], nullptr);
  EXPECT_EQ(node->batchParameterSets[2].entryWords[0], nullptr);
}

}  // namespace

namespace {

using namespace pass_test;

class NodeTextureTest : public PassWorld {
 protected:
  void TearDown() override {
    GraphicsResourceRelease(&source);
    PassWorld::TearDown();
  }
  // The source provides textures of the given names (slots of its array).
  void Provide(std::initializer_list<const char*> names) {
    GraphicsResourceAllocArray(&source, int32_t(names.size()));
    int32_t i = 0;
    for (const char* name : names) {
      GraphicsObject* object = NewHeapObject<GraphicsObject>();
      std::strncpy(object->name, name, 15);
      GraphicsResourceSetEntry(&source, object, i++);
    }
  }
  GraphicsResource source;
};

TEST_F(NodeTextureTest, BindRebindResolveAndDropByName) {
  fixtures::ModelNodeDataSpec recipe;
  recipe.batches = {fixtures::SimpleModelBatch(3, "a")};
  recipe.bindingNames = {"diffuse", "shadow", "detail"};
  ModelRenderNode* node = MakeNode(recipe);
  Provide({"detail", "shadow"});
  BindTexturesByName(node, &source);
  ASSERT_EQ(node->handleCount, 3);
  EXPECT_EQ(node->handleRecords[0].object, nullptr);  // stored although unknown
  EXPECT_NE(node->handleRecords[1].object, nullptr);
  EXPECT_NE(node->handleRecords[2].object, nullptr);
  EXPECT_EQ(node->bindingFlag, 1u);  // "shadow" is a reserved name
  // A registry that knows none of the names changes nothing on a rebind.
  GraphicsResource empty;
  const HandleRef kept = node->handleRecords[2];
  RebindTexturesByName(node, &empty);
  EXPECT_EQ(node->handleRecords[2].handle, kept.handle);
  // Dropping by a source that provides name 2 only clears slot 2; a
  // reserved name clears the flag.
  GraphicsResource other;
  GraphicsResourceAllocArray(&other, 1);
  GraphicsObject* detail = NewHeapObject<GraphicsObject>();
  std::strncpy(detail->name, "detail", 15);
  GraphicsResourceSetEntry(&other, detail, 0);
  DropSourceBindings(node, &other);
  EXPECT_EQ(node->handleRecords[2].handle, 0u);
  EXPECT_NE(node->handleRecords[1].object, nullptr);
  EXPECT_EQ(node->bindingFlag, 1u);
  DropSourceBindings(node, &source);
  EXPECT_EQ(node->handleRecords[1].handle, 0u);
  EXPECT_EQ(node->bindingFlag, 0u);
  // Missing textures are looked up again; live ones are only refreshed.
  ResolveMissingTextures(node, &other);
  EXPECT_NE(node->handleRecords[2].object, nullptr);
  EXPECT_EQ(node->handleRecords[0].object, nullptr);
  GraphicsResourceRelease(&other);
}

TEST_F(NodeTextureTest, StreamRecordsTakeTheAlternativeTablesByTheMask) {
  fixtures::ModelNodeDataSpec recipe;
  recipe.batches = {fixtures::SimpleModelBatch(3, "a", 2)};
  ModelRenderNode* node = MakeNode(recipe);
  d3d::VertexBuffer* alternative[2] = {reinterpret_cast<d3d::VertexBuffer*>(0x100),
                                       reinterpret_cast<d3d::VertexBuffer*>(0x200)};
  d3d::VertexBuffer** perBatch[1] = {alternative};
  BatchFormat altFormats[1] = {{0x152, 44}};
  node->altVertexBuffers = perBatch;
  node->altBatchFormats = altFormats;
  node->altMask = 2;
  struct Case {
    uint32_t select, stream;
    d3d::VertexBuffer* buffer;
    uint32_t stride;
  };
  const Case cases[] = {{0, 0, node->vertexBuffers[0][0], 28},
                        {0, 1, node->vertexBuffers[0][1], 28},
                        {1, 0, node->vertexBuffers[0][0], 28},
                        {1, 1, alternative[1], 44}};
  for (const Case& c : cases) {
    node->altSelect = c.select;
    ClearRecords();
    EmitBatchStreamRecord(node, 0, 3, c.stream, 16);
    const std::vector<Raw> records = Records(14);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(LoadField(records[0].r, CmdSetStreamSourceLayout::buffer), c.buffer) << c.select << c.stream;
    EXPECT_EQ(LoadField(records[0].r, CmdSetStreamSourceLayout::stride), c.stride);
    EXPECT_EQ(LoadField(records[0].r, CmdSetStreamSourceLayout::stream), 3u);
    EXPECT_EQ(LoadField(records[0].r, CmdSetStreamSourceLayout::offset), 16u);
  }
  node->altVertexBuffers = nullptr;
  node->altBatchFormats = nullptr;
  node->altSelect = 0;
  // Save and restore give the four words back whatever changed between.
  SetBlendMode(ri, 2);
  SetAlphaBlendEnable(ri, 1);
  SetAlphaTestEnable(ri, 0);
  SetCullEnable(ri, 1);
  RenderContextStateRecord saved;
  SaveRenderContextState(&saved);
  SetBlendMode(ri, 0);
  SetAlphaBlendEnable(ri, 0);
  SetAlphaTestEnable(ri, 1);
  SetCullEnable(ri, 0);
  RestoreRenderContextState(&saved);
  EXPECT_EQ(BlendMode(ri), 2u);
  EXPECT_EQ(AlphaBlendEnable(ri), 1u);
  EXPECT_EQ(AlphaTestEnable(ri), 0u);
  EXPECT_EQ(CullEnable(ri), 1u);
}

}  // namespace
