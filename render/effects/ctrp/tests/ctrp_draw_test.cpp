// The effect drawing into the calling thread's command buffer: the records
// of one renderer's draw (constants, texture bindings, inline vertices),
// batching by binding, motion trails, culling against the view bounds,
// separate drawing, a full command buffer; the buffer fill and the pending
// texture rectangle; the loader's draw of its renderers; the bindings of
// the file's resource names.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/math/math_data.h"
#include "engine/math/rotation.h"
#include "render/context/render_interface.h"
#include "render/effects/ctrp/tests/ctrp_draw_support.h"
#include "render/resources/graphics_object.h"
#include "render/resources/graphics_resource.h"

namespace {

using ctrp_draw::DrawWorld;
using ctrp_draw::ItemSpec;
using ctrp_draw::Record;

class EffectDrawTest : public DrawWorld {
 protected:
  void TearDown() override {
    gEffectViewBounds = EffectViewBounds{};
    if (settings) DeleteHeapObject(settings, 1);
    DrawWorld::TearDown();
  }
  void AlternatePass(uint32_t on) {
    if (!settings) settings = NewHeapObject<EffectDrawSettings>();
    gEffectDrawSettings = settings;
    settings->drawMode = on;
  }
  // The binding records and the vertex counts of the type-18 records.
  std::vector<uint32_t> Batches() {
    std::vector<uint32_t> out;
    for (const Record& r : Recorded()) {
      if (r.type == 34) out.push_back(0);
      if (r.type == 18) out.push_back(uint32_t(ctrp_draw::Vertices(r).size()));
    }
    return out;
  }
  EffectDrawSettings* settings = nullptr;
};

TEST_F(EffectDrawTest, OneItemBecomesOneBoundQuad) {
  DataFileLoader* loader = LoadItems(1, {ItemSpec{{10, 20, 5, 1}}});
  loader->Renderer(0)->Draw();
  EXPECT_EQ(Types(), (std::vector<uint32_t>{19, 19, 34, 18}));
  const std::vector<Record> constants = Of(19);
  EXPECT_EQ(ctrp_draw::FirstRegister(constants[0]), kCtrpUserWordRegister);
  EXPECT_EQ(ctrp_draw::FirstRegister(constants[1]), kCtrpViewMatrixRegister);
  EXPECT_EQ(ctrp_draw::RegisterFloat(constants[1], 5), 1.0f);  // the identity view, transposed
  const std::vector<EffectVertex> v = ctrp_draw::Vertices(Of(18)[0]);
  ASSERT_EQ(v.size(), 6u);
  const float xs[6] = {9, 11, 9, 9, 11, 11};
  const float ys[6] = {19, 19, 21, 21, 19, 21};
  const float us[6] = {0, 1, 0, 0, 1, 1};
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(v[i].x, xs[i]) << i;
    EXPECT_EQ(v[i].y, ys[i]) << i;
    EXPECT_EQ(v[i].z, 5.0f) << i;
    EXPECT_EQ(v[i].u, us[i]) << i;
    EXPECT_EQ(v[i].colour, 0xFEFEFEFEu) << i;  // alpha 254, grey without a colour channel
  }
  EXPECT_EQ(LoadField(Of(18)[0].bytes, CmdDrawInlineVerticesLayout::primitiveType),
            kCtrpPrimitiveTriangleList);
}

TEST_F(EffectDrawTest, RunsOfOneBindingShareARecord) {
  DataFileLoader* abA = LoadItems(
      1, {ItemSpec{{0, 0, 1, 1}, 254, 0}, ItemSpec{{1, 0, 1, 1}, 254, 1}, ItemSpec{{2, 0, 1, 1}, 254, 0}}, 0,
      0.0f, 2);
  abA->Renderer(0)->Draw();
  EXPECT_EQ(Batches(), (std::vector<uint32_t>{0, 6, 0, 6, 0, 6}));
  ClearRecords();
  // Two in a row with one binding, and an item of alpha 0 between them that
  // neither draws nor ends the run.
  DataFileLoader* run = LoadItems(1,
                                  {ItemSpec{{0, 0, 1, 1}, 254, 0}, ItemSpec{{1, 0, 1, 1}, 1, 1},
                                   ItemSpec{{2, 0, 1, 1}, 254, 0}, ItemSpec{{3, 0, 1, 1}, 254, 1}},
                                  0, 0.0f, 2);
  run->Renderer(0)->Draw();
  EXPECT_EQ(Batches(), (std::vector<uint32_t>{0, 12, 0, 6}));
}

TEST_F(EffectDrawTest, TrailsStepBackWithHalvedAlphas) {
  DataFileLoader* loader = LoadItems(1, {ItemSpec{{4, 0, 1, 1}, 254, 0, {0, 0, 1, 1}}}, 3, 1.0f);
  loader->Renderer(0)->Draw();
  const std::vector<EffectVertex> v = ctrp_draw::Vertices(Of(18)[0]);
  ASSERT_EQ(v.size(), 24u);
  const float step = (4.0f * (1.0f / 3.0f)) * 1.0f;
  float x = 4.0f;
  uint32_t alpha = 254;
  for (int copy = 0; copy < 4; ++copy) {
    EXPECT_NEAR(v[6 * copy + 5].x - 1.0f, x, 1e-5f) << copy;  // corner 3 is +1 from the centre
    EXPECT_EQ(v[6 * copy].colour >> 24, alpha) << copy;
    x = x - step;
    alpha >>= 1;
  }
  ClearRecords();
  // Spacing 0: every copy on the item's place.
  DataFileLoader* still = LoadItems(1, {ItemSpec{{4, 0, 1, 1}, 254, 0, {0, 0, 1, 1}}}, 3, 0.0f);
  still->Renderer(0)->Draw();
  const std::vector<EffectVertex> w = ctrp_draw::Vertices(Of(18)[0]);
  ASSERT_EQ(w.size(), 24u);
  for (int copy = 0; copy < 4; ++copy) EXPECT_EQ(w[6 * copy + 5].x, 5.0f) << copy;
}

TEST_F(EffectDrawTest, CopiesOutsideTheViewBoundsAreCulled) {
  const float bound = float(kCtrpDefaultViewBound);
  DataFileLoader* loader =
      LoadItems(1, {ItemSpec{{bound, 0, 1, 1}}, ItemSpec{{bound + 1, 0, 1, 1}},
                    ItemSpec{{0, -bound - 1, 1, 1}}, ItemSpec{{0, 0, -1, 1}}, ItemSpec{{0, 0, 0, 1}}});
  loader->Renderer(0)->Draw();
  EXPECT_EQ(Batches(), (std::vector<uint32_t>{0, 12}));  // on the bound and z = 0 are inside
  ClearRecords();
  // The stage's bounds once installed.
  uint32_t h = 100, v = 100;
  gEffectViewBounds = EffectViewBounds{&h, &v};
  loader->Renderer(0)->Draw();
  EXPECT_EQ(Batches(), (std::vector<uint32_t>{0, 6}));
  // A trail half outside: the batch counts only the copies inside.
  ClearRecords();
  gEffectViewBounds = EffectViewBounds{};
  DataFileLoader* trail =
      LoadItems(1, {ItemSpec{{bound + 2, 0, 1, 1}, 254, 0, {bound - 2, 0, 1, 1}}}, 1, 1.0f);
  trail->Renderer(0)->Draw();
  EXPECT_EQ(Batches(), (std::vector<uint32_t>{0, 6}));
}

TEST_F(EffectDrawTest, AnIndexPastTheTableBindsTheEmptyRecord) {
  DataFileLoader* loader = LoadItems(1, {ItemSpec{{0, 0, 1, 1}, 254, 0}, ItemSpec{{1, 0, 1, 1}, 254, 255}});
  EffectRenderer* r = loader->Renderer(0);
  StoreResourceBinding(r->DrawResources(), 0, HandleRef{0x10005, nullptr});
  r->Draw();
  const std::vector<Record> bindings = Of(34);
  ASSERT_EQ(bindings.size(), 2u);
  EXPECT_EQ(ctrp_draw::BoundRecord(bindings[0]).handle, 0x10005u);
  EXPECT_EQ(ctrp_draw::BoundRecord(bindings[1]).handle, 0u);
  EXPECT_EQ(LoadField(bindings[1].bytes, CmdCallObjectLayout::argument), 0u);
}

TEST_F(EffectDrawTest, RotatedAndOrientedQuads) {
  // Mode 0 turns the corners by the item's angle about the view axis.
  DataFileLoader* rotated = LoadItems(0, {ItemSpec{{0, 0, 1, 1}}});
  EffectItem& item = RootGroup(rotated->root, 0)->itemStore->items[0];
  item.angle = kHalfTurn / 2;
  Hand(rotated);
  rotated->Renderer(0)->Draw();
  const std::vector<EffectVertex> v = ctrp_draw::Vertices(Of(18)[0]);
  EXPECT_NEAR(v[0].x, 1.0f, 1e-6f);  // corner (-1, -1) a quarter turn on
  EXPECT_NEAR(v[0].y, -1.0f, 1e-6f);
  ClearRecords();
  // Mode 2 places the quad by the item's matrix.
  DataFileLoader* oriented = LoadItems(2, {ItemSpec{{3, 0, 1, 1}}});
  EffectItem& placed = RootGroup(oriented->root, 0)->itemStore->items[0];
  placed.matrix.at(0, 0) = 2.0f;  // twice as wide
  Hand(oriented);
  oriented->Renderer(0)->Draw();
  const std::vector<EffectVertex> w = ctrp_draw::Vertices(Of(18)[0]);
  EXPECT_EQ(w[0].x, 1.0f);  // 3 - 2
  EXPECT_EQ(w[1].x, 5.0f);
}

TEST_F(EffectDrawTest, SeparateDrawingWritesTheWorldMatrices) {
  AlternatePass(1);
  DataFileLoader* loader = LoadItems(1, {ItemSpec{{7, 0, 1, 1}}, ItemSpec{{0, 0, -5, 1}}});
  loader->Renderer(0)->Draw();
  EXPECT_EQ(Types(), (std::vector<uint32_t>{19, 19, 34, 19, 19, 18}));
  const std::vector<Record> constants = Of(19);
  EXPECT_EQ(ctrp_draw::FirstRegister(constants[2]), kCtrpWorldViewRegister);
  EXPECT_EQ(ctrp_draw::FirstRegister(constants[3]), kCtrpWorldRegister);
  EXPECT_EQ(ctrp_draw::RegisterFloat(constants[3], 3), 7.0f);  // B transposed: row 0 ends in the translation
  const Record strip = Of(18)[0];
  EXPECT_EQ(LoadField(strip.bytes, CmdDrawInlineVerticesLayout::primitiveType), kCtrpPrimitiveTriangleStrip);
  const std::vector<EffectVertex> v = ctrp_draw::Vertices(strip);
  ASSERT_EQ(v.size(), 4u);
  EXPECT_EQ(v[3].x, 1.0f);  // the template's corner, in item space
}

TEST_F(EffectDrawTest, LongRunsSplitAndAFullBufferDropsTheBatch) {
  // A trail of more copies than one record holds: several records.
  const uint32_t copies = kCtrpBatchMaxVertices / 6 + 10;
  DataFileLoader* loader =
      LoadItems(1, {ItemSpec{{0, 0, 1, 1}, 254, 0, {0, 0, 1, 1}}}, uint16_t(copies - 1), 0.0f);
  loader->Renderer(0)->Draw();
  EXPECT_EQ(Batches(), (std::vector<uint32_t>{0, kCtrpBatchMaxVertices, 60}));
  ClearRecords();
  // A command buffer too small for the batch: nothing of it is written, the
  // drop is counted, and what follows still fits.
  const WorkerBufferRow small[] = {{0, 0, 0, 1}, {0, 1, -1, 0}};
  rt->currentTable = small;
  ResetCommandBuffers(rt);
  const uint64_t dropped = EffectBatchesDropped();
  loader->Renderer(0)->Draw();
  EXPECT_EQ(EffectBatchesDropped(), dropped + 1);
  EXPECT_EQ(Of(18).size(), 0u);
  DataFileLoader* one = LoadItems(1, {ItemSpec{{0, 0, 1, 1}}});
  one->Renderer(0)->Draw();
  EXPECT_EQ(Of(18).size(), 1u);
  rt->currentTable = nullptr;
  ResetCommandBuffers(rt);
}

TEST_F(EffectDrawTest, NothingIsDrawnWithoutAFilledBufferAViewOrTheShaders) {
  DataFileLoader* loader = LoadItems(1, {ItemSpec{{0, 0, 1, 1}}});
  EffectRenderer* r = loader->Renderer(0);
  // Without a view object: no record at all, no state changed.
  SetAlphaBlendEnable(ri, 0);
  MultiplyThreadMatrix(renderer, nullptr);
  ClearRecords();
  r->Draw();
  EXPECT_TRUE(Recorded().empty());
  EXPECT_EQ(AlphaBlendEnable(ri), 0u);
  MultiplyThreadMatrix(renderer, &camera);
  // A buffer not filled: nothing either.
  r->filled[r->bufferIndex.load()].store(0);
  r->Draw();
  EXPECT_TRUE(Recorded().empty());
  r->filled[r->bufferIndex.load()].store(1);
  // The texture parameter effect gone: the states are set, nothing drawn.
  DestroyGameEffect(&library->effectRefs[0]);
  r->Draw();
  EXPECT_TRUE(Of(18).empty());
  EXPECT_TRUE(Of(34).empty());
}

TEST_F(EffectDrawTest, BlendCodesAndTheRestoredStates) {
  DataFileLoader* loader = LoadItems(1, {ItemSpec{{0, 0, 1, 1}}});
  EffectGroup* group = RootGroup(loader->root, 0);
  for (uint8_t code = 0; code < 4; ++code) {
    ReadSet(group).modeByte->store(code);
    loader->Renderer(0)->Draw();
    EXPECT_EQ(PixelSamplerAddress(ri, 0), kCtrpBlendValues[code]) << int(code);
  }
  SetPixelSamplerAddress(ri, 0, 9);
  ReadSet(group).modeByte->store(4);
  loader->Renderer(0)->Draw();
  EXPECT_EQ(PixelSamplerAddress(ri, 0), 9u);  // code 4 and above: no call
  // The states of the preset come back; the blend mode ends at 0.
  SetAlphaTestEnable(ri, 1);
  SetDepthWrite(ri, 1);
  SetBlendMode(ri, 2);
  loader->Renderer(0)->Draw();
  EXPECT_EQ(AlphaTestEnable(ri), 1u);
  EXPECT_EQ(DepthWrite(ri), 1u);
  EXPECT_EQ(BlendMode(ri), 0u);
  EXPECT_EQ(PixelSamplerFilter(ri, 0), kCtrpSamplerFilter);
}

TEST_F(EffectDrawTest, TheFillHalvesColoursAndWrapsAnglesOnce) {
  fixtures::CtrpFileSpec plan;
  fixtures::CtrpGroupSpec g;
  g.itemCapacity = 3;
  g.elements = {fixtures::CtrpElement(25, 0, 1, {})};  // gives the colour channel
  plan.groups = {g};
  DataFileLoader* loader = Load(plan);
  EffectRenderer* r = loader->Renderer(0);
  EffectGroup* group = RootGroup(loader->root, 0);
  ResetItemStore(&group->itemStore);
  // Nothing live: every colour record zero, the buffer filled.
  r->Update();
  const uint32_t j = r->bufferIndex.load() ^ 1u;
  EXPECT_EQ(r->filled[j].load(), 1u);
  EXPECT_EQ(r->colours[j][0].alpha, 0u);
  EffectItem& item = group->itemStore->items[1];
  item.lifetime = 5;
  item.age = 2;
  item.opacity = 201;
  item.angle = kAngleUpperBound + 0.25f;
  item.resourceIndex = 3;
  uint8_t* c = ItemColourChannel(group->itemStore) + 4;
  c[0] = 200;
  c[1] = 101;
  c[2] = 1;
  r->Update();
  const ColourRecord& colour = r->colours[j][1];
  EXPECT_EQ(colour.c0, 100u);
  EXPECT_EQ(colour.c1, 50u);
  EXPECT_EQ(colour.c2, 0u);
  EXPECT_EQ(colour.alpha, 100u);
  EXPECT_EQ(r->placements[j][1].angle, (kAngleUpperBound + 0.25f) - kAnglePeriod);
  EXPECT_EQ(r->placements[j][1].resourceIndex, 3u);
  EXPECT_EQ(r->positions[j][1].w, 1.0f);
  EXPECT_EQ(r->previousPositions[j][1].w, 0.0f);
  // More than a period out stays out after the one step.
  item.angle = kAngleUpperBound + kAnglePeriod + 1.0f;
  r->Update();
  EXPECT_GT(r->placements[j][1].angle, kAngleUpperBound);
  // Without the colour channel: 127 for the three colours.
  DataFileLoader* grey = LoadItems(1, {ItemSpec{{0, 0, 1, 1}, 99}});
  EffectRenderer* gr = grey->Renderer(0);
  const ColourRecord& plain = gr->colours[gr->bufferIndex.load()][0];
  EXPECT_EQ(plain.c0, 127u);
  EXPECT_EQ(plain.alpha, 49u);
}

TEST_F(EffectDrawTest, APendingRectangleReachesEachBufferAtItsOwnFill) {
  DataFileLoader* loader = LoadItems(1, {ItemSpec{{0, 0, 1, 1}}});
  EffectRenderer* r = loader->Renderer(0);
  EffectGroupRecord* d = RootGroup(loader->root, 0)->record;
  d->textureRect[0] = 0.25f;  // uMin
  d->textureRect[1] = 0.75f;  // uMax
  d->textureRect[2] = 0.0f;   // vMin
  d->textureRect[3] = 0.5f;   // vMax
  d->rectPending = 1;
  const uint32_t drawn = r->bufferIndex.load();
  r->Update();  // the pass fills the other buffer
  EXPECT_EQ(d->rectPending, 0);
  const SharedVectorBlock* filled = r->DrawResources()->sharedBlocks[drawn ^ 1u];
  EXPECT_EQ(filled->corners[0][0], 0.25f);
  EXPECT_EQ(filled->corners[0][1], 0.0f);
  EXPECT_EQ(filled->corners[3][0], 0.75f);
  EXPECT_EQ(filled->corners[3][1], 0.5f);
  // The buffer being drawn keeps its rectangle until its own fill, after
  // the swap has handed it back to the pass.
  EXPECT_EQ(r->DrawResources()->sharedBlocks[drawn]->corners[3][0], 1.0f);
  r->filled[r->bufferIndex.load()].store(0);
  r->bufferIndex.store(r->bufferIndex.load() ^ 1u);
  r->Update();
  EXPECT_EQ(r->DrawResources()->sharedBlocks[drawn]->corners[3][0], 0.75f);
  // Nothing pending: nothing changes.
  filled = r->DrawResources()->sharedBlocks[r->bufferIndex.load()];
  const float before = filled->corners[0][0];
  r->ApplyPendingTextureRect();
  EXPECT_EQ(filled->corners[0][0], before);
}

TEST_F(EffectDrawTest, QuadTemplatesAndTheViewBoundTest) {
  DataFileLoader* loader = LoadItems(1, {ItemSpec{{0, 0, 1, 1}}});
  const EffectDrawResources* res = loader->Renderer(0)->DrawResources();
  QuadTemplate t;
  for (uint32_t anchor : {4u, 9u, 0xFFFFu}) {
    BuildQuadTemplate(res, &t, 0, anchor);
    EXPECT_EQ(t.corners[0].x, -1.0f) << anchor;
    EXPECT_EQ(t.corners[3].y, 1.0f) << anchor;
  }
  BuildQuadTemplate(res, &t, 0, 0);  // anchor (1.0, A)
  EXPECT_EQ(t.corners[0].x, 0.0f);
  EXPECT_EQ(t.corners[0].y, kCtrpMirrorFactor - 1.0f);
  EXPECT_EQ(t.corners[1].u, 1.0f);
  EXPECT_EQ(t.corners[2].v, 1.0f);
  Matrix4 identity;
  MatrixIdentity(&identity);
  const float b = float(kCtrpDefaultViewBound);
  EXPECT_EQ(IsOutsideViewBounds(res, {b, -b, 0.0f, 1.0f}, identity), 0u);
  EXPECT_EQ(IsOutsideViewBounds(res, {b + 1, 0, 0, 1}, identity), 1u);
  EXPECT_EQ(IsOutsideViewBounds(res, {0, 0, -0.5f, 1}, identity), 1u);
  EXPECT_EQ(IsOutsideViewBounds(res, {std::nanf(""), 0, 0, 1}, identity), 0u);
  // Released buffers: every pointer back to 0.
  EffectRenderer* r = loader->Renderer(0);
  ReleaseDrawBuffers(r);
  EXPECT_EQ(r->bufferBase[0], nullptr);
  EXPECT_EQ(r->styleWord, -1);
  ReleaseDrawBuffers(r);
}

TEST_F(EffectDrawTest, TheLoadersDrawFollowsItsBlock) {
  DataFileLoader* loader = LoadItems(1, {ItemSpec{{0, 0, 1, 1}}});
  EffectFrameBlock& b = loader->blocks[loader->drawBlock.load()];
  b.activeWord.store(0);
  loader->DrawEffect();
  EXPECT_TRUE(Of(18).empty());
  b.activeWord.store(1);
  b.visibleWord.store(0);
  loader->visibilityTest.store(1);
  loader->DrawEffect();
  EXPECT_TRUE(Of(18).empty());
  // With the test off the visible word does not count.
  loader->visibilityTest.store(0);
  SetDepthFunc(ri, 7);
  b.keepStateWord = 0;
  loader->DrawEffect();
  EXPECT_EQ(Of(18).size(), 1u);
  EXPECT_EQ(DepthFunc(ri), 7u);  // forced while drawing, then restored
}

TEST_F(EffectDrawTest, ResourceNamesAreBoundWithoutTheirExtension) {
  fixtures::CtrpFileSpec plan;
  plan.groups = {fixtures::CtrpGroupSpec{}, fixtures::CtrpGroupSpec{}};
  plan.groups[1].drawMode = 2;
  plan.resourceNames = {"Smoke.tga", "fire", "longestname.dds"};
  DataFileLoader* loader = Load(plan);
  GraphicsResource set;
  GraphicsResourceAllocArray(&set, 3);
  const char* names[] = {"smoke", "", "longestname"};
  std::vector<GraphicsObject*> objects;
  for (int i = 0; i < 3; ++i) {
    GraphicsObject* object = NewHeapObject<GraphicsObject>();
    std::strncpy(object->name, names[i], 15);
    GraphicsResourceSetEntry(&set, object, i);
    objects.push_back(object);
  }
  loader->BindEffectResources(&set);
  ASSERT_NE(loader->bindings, nullptr);
  EXPECT_EQ(loader->bindings[0].object, objects[0]);  // lower case, without ".tga"
  EXPECT_EQ(loader->bindings[1].object, objects[1]);  // four characters or fewer: the empty name
  EXPECT_EQ(loader->bindings[2].object, objects[2]);
  HandleRef out;
  GetResourceBinding(&out, loader->Renderer(1)->DrawResources(), 2);
  EXPECT_EQ(out.object, objects[2]);
  EXPECT_EQ(loader->Renderer(0)->DrawResources()->resourceTables[1][0].object, objects[0]);
  loader->ReleaseDataFile();
}

}  // namespace
