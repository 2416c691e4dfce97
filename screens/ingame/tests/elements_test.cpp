// The screens' elements: the node walks by layer bit and the tree's
// teardown, the anchored quad's placements, the quad template's texture
// rectangles, the view brackets, and the animated layouts on a writer-made
// pack (the skip mask, the asset buffer's growth, the handle swap and the
// 16-bit layout pack id).
#include <gtest/gtest.h>

#include <vector>

#include "render/views/display_mode_object.h"
#include "screens/ingame/tests/flow_test_support.h"
#include "screens/ingame_screens/elements/anchored_quad.h"
#include "screens/ingame_screens/elements/display_layers.h"
#include "screens/ingame_screens/elements/display_node.h"
#include "screens/ingame_screens/elements/layout_points.h"
#include "screens/ingame_screens/elements/templates.h"
#include "screens/ingame_screens/elements/two_d_state.h"
#include "screens/ingame_screens/screens_data.h"

namespace {

namespace sd = screens_data;

class CountingNode : public DisplayNode {
 public:
  explicit CountingNode(std::vector<int32_t>* log) : log(log) {}
  ~CountingNode() override { log->push_back(-orderKey); }
  void Update() override { log->push_back(orderKey); }
  void Draw() override { log->push_back(1000 + orderKey); }
  std::vector<int32_t>* log;
};

TEST(ScreenElements, WalksSelectTheLowSixBitsOfTheLayer) {
  struct Case {
    uint32_t layer;
    uint32_t mask;
    bool visited;
  };
  const Case cases[] = {{0, 1u, true},        {2, 1u << 2, true},       {2, 1u << 3, false},
                        {31, 1u << 31, true}, {32, 0xFFFFFFFFu, false}, {63, 0xFFFFFFFFu, false},
                        {64, 1u, true},       {95, 1u << 31, true}};
  for (const Case& c : cases) {
    std::vector<int32_t> log;
    CountingNode node(&log);
    node.orderKey = 5;
    node.layer = c.layer;
    UpdateNodeIfEnabled(&c.mask, &node);
    DrawNodeIfEnabled(&c.mask, &node);
    EXPECT_EQ(log.size(), c.visited ? 2u : 0u) << c.layer;
    node.updateFlag = 0;
    node.drawFlag = 0;
    log.clear();
    UpdateNodeIfEnabled(&c.mask, &node);
    DrawNodeIfEnabled(&c.mask, &node);
    EXPECT_TRUE(log.empty());
    node.log = &log;
  }
}

class ScreenNodes : public FlowTest {};

TEST_F(ScreenNodes, ANodeDeletesItsChildrenAndLeavesItsParent) {
  std::vector<int32_t> log;
  auto* root = NewHeapObject<CountingNode>(&log);
  root->orderKey = 1;
  auto* child = NewHeapObject<CountingNode>(&log);
  child->orderKey = 2;
  auto* grandchild = NewHeapObject<CountingNode>(&log);
  grandchild->orderKey = 3;
  auto* sibling = NewHeapObject<CountingNode>(&log);
  sibling->orderKey = 4;
  InsertDisplayNode(root, child);
  InsertDisplayNode(root, sibling);
  InsertDisplayNode(child, grandchild);
  // The walk visits every node of the tree whose bit is in the mask.
  const uint32_t mask = 1;
  UpdateNodeIfEnabled(&mask, root);
  EXPECT_EQ(log, (std::vector<int32_t>{1, 2, 3, 4}));
  log.clear();
  // Deleting a child takes its children with it and unlinks it.
  DeleteDisplayNode(child, 1);
  EXPECT_EQ(log, (std::vector<int32_t>{-2, -3}));
  EXPECT_EQ(root->firstChild, sibling);
  EXPECT_EQ(sibling->nextSibling, nullptr);
  log.clear();
  DeleteDisplayNode(root, 1);
  EXPECT_EQ(log, (std::vector<int32_t>{-1, -4}));
}

TEST(ScreenElements, PlacementsPutTheCornersWhereTheModeSays) {
  struct Case {
    int32_t mode;  // 0 centred, 1 near corner, 2 far corner
    Vector4 position, boxMin, boxMax;
  };
  // Half-extent (10, 4) at scale (2, 1): s = (20, 4), about the point
  // (100, 50).
  const float c = sd::kCornerFactor;
  const Case cases[] = {
      {0, {100, 50, 0, 1}, {80, 46, 0, 1}, {120, 54, 0, 1}},
      {1, {120, 54, 0, 1}, {100, 50, 0, 1}, {100 + c * 20, 50 + c * 4, 0, 1}},
      {2, {80, 54, 0, 1}, {100 - c * 20, 50, 0, 1}, {100, 50 + c * 4, 0, 1}},
  };
  for (const Case& k : cases) {
    AnchoredQuad quad;
    quad.halfExtent = Vector4{10, 4, 0, 1};
    quad.scale = Vector4{2, 1, 1, 1};
    const Vector4 p{100, 50, 0, 1};
    if (k.mode == 0) quad.PlaceCentred(p);
    if (k.mode == 1) quad.PlaceFromNearCorner(p);
    if (k.mode == 2) quad.PlaceFromFarCorner(p);
    EXPECT_EQ(quad.anchorMode, uint32_t(k.mode));
    EXPECT_FLOAT_EQ(quad.position.x, k.position.x) << k.mode;
    EXPECT_FLOAT_EQ(quad.position.y, k.position.y) << k.mode;
    EXPECT_FLOAT_EQ(quad.boxMin.x, k.boxMin.x) << k.mode;
    EXPECT_FLOAT_EQ(quad.boxMin.y, k.boxMin.y) << k.mode;
    EXPECT_FLOAT_EQ(quad.boxMax.x, k.boxMax.x) << k.mode;
    EXPECT_FLOAT_EQ(quad.boxMax.y, k.boxMax.y) << k.mode;
    // The corners again from the stored position: centred about it, or
    // from it as the near corner.
    quad.RefreshCorners();
    if (k.mode == 0) {
      EXPECT_FLOAT_EQ(quad.boxMin.x, k.boxMin.x);
      EXPECT_FLOAT_EQ(quad.boxMax.y, k.boxMax.y);
    } else if (k.mode == 1) {
      EXPECT_FLOAT_EQ(quad.boxMin.x, quad.position.x);
      EXPECT_FLOAT_EQ(quad.boxMax.x, quad.position.x + c * 20);
    }
  }
}

TEST(ScreenElements, QuadTemplatesGiveTheTextureRectangle) {
  struct Case {
    int32_t rect[4];
    uint32_t flipU, flipV;
    float uv[4];
  };
  const Case cases[] = {
      {{0, 0, 0, 0}, 0, 0, {0.0f, 0.0f, 1.0f, 1.0f}},         // the whole texture
      {{16, 8, 48, 24}, 0, 0, {0.25f, 0.25f, 0.75f, 0.75f}},  // texels of 64 x 32
      {{16, 8, 0, 0}, 0, 0, {0.25f, 0.25f, 1.0f, 1.0f}},      // 0: the texture's far edge
      {{16, 8, 48, 24}, 1, 0, {0.75f, 0.25f, 0.25f, 0.75f}},  // mirrored
      {{0, 0, 0, 0}, 0, 1, {0.0f, 1.0f, 1.0f, 0.0f}},         // upside down
  };
  for (const Case& c : cases) {
    QuadTemplate t{};
    for (int i = 0; i < 4; ++i) t.pixelRect[i] = c.rect[i];
    t.flipU = c.flipU;
    t.flipV = c.flipV;
    t.textureWidth = 64.0f;
    t.textureHeight = 32.0f;
    t.halfWidth = 8.0f;
    t.halfHeight = 4.0f;
    t.offsetX = 2.0f;
    t.offsetY = -1.0f;
    t.anchorMode = 0;
    for (int32_t& k : t.colour) k = 200;
    AnchoredQuad quad;
    const float offsetScale[2] = {2.0f, 3.0f};
    ApplyQuadTemplate(&quad, LayoutPoint{10, 20, 0, 1}, offsetScale, t);
    EXPECT_FLOAT_EQ(quad.firstUv[0], c.uv[0]);
    EXPECT_FLOAT_EQ(quad.firstUv[1], c.uv[1]);
    EXPECT_FLOAT_EQ(quad.secondUv[0], c.uv[2]);
    EXPECT_FLOAT_EQ(quad.secondUv[1], c.uv[3]);
    // Placed at the point plus the offset in units of the offset scale,
    // scaled by it (a zero template scale counts as the unit).
    EXPECT_FLOAT_EQ(quad.position.x, 10 + 2 * 2);
    EXPECT_FLOAT_EQ(quad.position.y, 20 - 1 * 3);
    EXPECT_FLOAT_EQ(quad.scale.x, 2.0f);
    EXPECT_EQ(quad.colour[0], 200);
  }
}

TEST(ScreenElements, ViewBracketsRestoreTheDisplayAdjustment) {
  DisplayMode mode{{2.0f, 2.0f}, {5.0f, 6.0f}, 1, 0, 0, 7};
  gDisplayModeObject = &mode;
  // The plain bracket sets the view mode and puts everything back.
  TwoDStateRecord block;
  BeginViewBlock(&block);
  mode.offset[0] = 99.0f;
  mode.scaleEnable = 0;
  EndViewBlock(&block);
  EXPECT_EQ(mode.offset[0], 5.0f);
  EXPECT_EQ(mode.scaleEnable, 1u);
  // The overlay's close restores once: a second close changes nothing.
  TwoDStateRecord overlay;
  BeginOverlayViewBlock(&overlay);
  mode.offset[1] = 42.0f;
  EndOverlayViewBlock(&overlay);
  EXPECT_EQ(mode.offset[1], 6.0f);
  mode.offset[1] = 43.0f;
  EndOverlayViewBlock(&overlay);
  EXPECT_EQ(mode.offset[1], 43.0f);
  // The display word: the offset switch on between the pair.
  uint32_t word = 0;
  mode.offsetEnable = 0;
  BeginDisplayWord(&word);
  EXPECT_EQ(mode.offsetEnable, 1u);
  EndDisplayWord(&word);
  EXPECT_EQ(mode.offsetEnable, 0u);
  gDisplayModeObject = nullptr;
  // Without a display mode nothing breaks.
  BeginViewBlock(&block);
  EndViewBlock(&block);
  BeginDisplayWord(&word);
  EndDisplayWord(&word);
}

TEST(ScreenElements, LayoutPointsClampTheirIndex) {
  UpdateScreenLayout();
  EXPECT_EQ(GaugeOriginPointA(-3), GaugeOriginPointA(0));
  EXPECT_EQ(GaugeOriginPointA(7), GaugeOriginPointA(1));
  EXPECT_NE(GaugeOriginPointA(0), GaugeOriginPointA(1));
}

// A holder slot from a pack set with the layouts of the recipe.
class LayoutPackTest : public FlowTest {
 protected:
  Ag2dScreenLayout* Make(int32_t id) {
    const ScopedThreadHeap screen(static_cast<uint32_t>(ScreenHeapIndex()));
    made_.push_back(CreateSceneObjectFromHolder(&holder_, 0, id));
    return made_.back();
  }
  void TearDown() override {
    for (Ag2dScreenLayout* l : made_) DeleteAg2dScreenLayout(l, 1);
    FlowTest::TearDown();
  }
  std::vector<Ag2dScreenLayout*> made_;
};

TEST_F(LayoutPackTest, TheSkipMaskLeavesEntriesWithoutElements) {
  fixtures::FlowPackSetSpec plan;
  plan.layouts = {{3, 2, 5, 4, {}, {}, {}}};
  UsePackSet(plan);
  Ag2dScreenLayout* layout = Make(3);
  ASSERT_NE(layout, nullptr);
  const uint8_t mask[5] = {0, 1, 0, 1, 0};
  layout->skipMask = mask;
  layout->skipMaskSize = 5;
  ASSERT_EQ(layout->LoadLayout(0), 1u);
  ASSERT_EQ(OwnedPtrArrayCount(&layout->elements), 5u);  // four quads and the text
  for (uint32_t i = 0; i < 5; ++i)
    EXPECT_EQ(OwnedPtrArrayAt(&layout->elements, i) == nullptr, mask[i] != 0) << i;
  // A key the pack lacks loads nothing and keeps the layout.
  EXPECT_EQ(layout->LoadLayout(7), 0u);
  EXPECT_EQ(layout->layoutId, 0u);
}

TEST_F(LayoutPackTest, TheAssetBufferGrowsForALargerLayout) {
  fixtures::FlowPackSetSpec plan;
  plan.layouts = {{4, 1, 5, 1, {}, {}, {}}, {5, 1, 5, 8, {}, {}, {}}};
  UsePackSet(plan);
  Ag2dScreenLayout* small = Make(4);
  ASSERT_EQ(small->LoadLayout(0), 1u);
  const uint32_t capacity = small->asset.capacity;
  // The same object with a pack of larger layouts: the buffer is replaced.
  Ag2dScreenLayout* large = Make(5);
  SetLayoutSources(small, large->layoutPack, large->handleTable, large->handleCount);
  ASSERT_EQ(small->LoadLayout(0), 1u);
  EXPECT_GT(small->asset.capacity, capacity);
  EXPECT_EQ(OwnedPtrArrayCount(&small->elements), 9u);
  // Back to the small layout: the large buffer is kept.
  ASSERT_EQ(small->LoadLayout(0), 1u);
  // A buffer that may not grow refuses a larger layout and keeps its asset.
  Ag2dScreenLayout* fixed = Make(4);
  ASSERT_EQ(fixed->LoadLayout(0), 1u);
  fixed->asset.owned = 0;
  SetLayoutSources(fixed, large->layoutPack, large->handleTable, large->handleCount);
  fixed->LoadLayout(0);
  EXPECT_EQ(fixed->asset.capacity, capacity);
  fixed->asset.owned = 1;
}

TEST_F(LayoutPackTest, HandlesSwapAndTheLayoutPackIdIsSixteenBits) {
  fixtures::FlowPackSetSpec plan;
  plan.layouts = {{6, 2, 5, 3, {}, {}, {}}};
  UsePackSet(plan);
  Ag2dScreenLayout* layout = Make(6);
  ASSERT_NE(layout, nullptr);
  EXPECT_EQ(layout->layoutPack, FindSetTable(holder_.scenes[0]->set, 10006));
  EXPECT_EQ(layout->LoadLayout(1), 1u);
  ASSERT_EQ(layout->handleCount, 3u);
  const HandleRef first = GetLayoutHandle(layout, 0);
  const HandleRef other{0x1234, nullptr};
  const HandleRef old = ExchangeLayoutHandle(layout, 0, other);
  EXPECT_EQ(old.handle, first.handle);
  EXPECT_EQ(GetLayoutHandle(layout, 0).handle, 0x1234u);
  ExchangeLayoutHandle(layout, 0, old);
  EXPECT_EQ(GetLayoutHandle(layout, 0).handle, first.handle);
  // Outside the table nothing is stored.
  EXPECT_EQ(ExchangeLayoutHandle(layout, 3, other).handle, 0u);
  EXPECT_EQ(GetLayoutHandle(layout, -1).handle, 0u);
  EXPECT_EQ(GetLayoutHandle(layout, 3).handle, 0u);
  // Id 65535 asks for the layout pack 9999 (the sum taken as 16 bits),
  // which no resource set holds; an id the set lacks the same: no sources,
  // nothing loaded, updated or drawn.
  for (int32_t id : {65535, 12}) {
    Ag2dScreenLayout* missing = Make(id);
    ASSERT_NE(missing, nullptr);
    EXPECT_EQ(missing->layoutPack, nullptr);
    EXPECT_EQ(missing->handleTable, nullptr);
    EXPECT_EQ(missing->LoadLayout(0), 0u);
    UpdateAndDrawLayout(missing);
    missing->Draw();
  }
  EXPECT_EQ(LayoutEnded(nullptr), 1u);
}

}  // namespace
