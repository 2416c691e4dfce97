// Drawing a 2D object against a real render context: the five states of
// 2D drawing are in force while elements draw and are as before afterwards;
// an unbuilt object records nothing; clip elements record the rectangle
// only while the boot marker exists.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "render/context/render_context.h"
#include "render/context/render_interface.h"
#include "render/display_timing.h"
#include "render/render_passes.h"
#include "render/tests/context_test_support.h"
#include "render/tests/render_test_support.h"
#include "render/views/sprite_view.h"
#include "tools/fixtures/ag2d_writer.h"
#include "tools/fixtures/pack_writer.h"
#include "tools/fixtures/scene2d_pictures.h"
#include "tools/fixtures/scene2d_writer.h"
#include "ui/ag2d/ag2d_player.h"
#include "ui/draw2d/draw2d.h"
#include "ui/draw2d/draw2d_data.h"
#include "ui/draw2d/empty_boot_object.h"
#include "ui/draw2d/tests/scene_recipes.h"
#include "ui/scene2d/clip_rect_2d.h"
#include "ui/scene2d/scene2d_resource.h"
#include "ui/text/font_set.h"
#include "ui/text/glyph_quad_list.h"
#include "ui/text/text_drawer.h"

namespace {

using namespace draw2d_data;

// The five context states that a 2D draw changes, as one value. The defaulted comparison covers
// every word, so a single EXPECT_EQ fails if any one state differs.
struct ContextWords {
  uint32_t alphaBlend, alphaTest, alphaFunc, alphaRef, filter0;
  bool operator==(const ContextWords&) const = default;
};

// Reads through the global render interface, which the fixture's SetUp requires to be there.
ContextWords ReadWords() {
  RenderInterface* ri = gRenderInterface;
  return {AlphaBlendEnable(ri), AlphaTestEnable(ri), AlphaFunc(ri), AlphaRef(ri), PixelSamplerFilter(ri, 0)};
}

// Samples the context inside Draw, the moment at which the 2D states must be in force; after
// Draw2DObject returns they are already put back.
class ContextProbeView : public SpriteView {
 public:
  void Draw() override {
    seen.push_back(ReadWords());
    rotations.push_back(rotation);
  }
  std::vector<ContextWords> seen;
  std::vector<Vector4> rotations;
};

// A text object that measures 10 per byte and 20 high and records the
// lines it draws.
class LineProbe : public TextDrawer {
 public:
  // Each output pointer may be null and is then skipped. "ONE" at scale 1 measures 30 by 20; the
  // extent leaves the scale out.
  void Measure(float* width, float* height, TextExtent* extent, int32_t* gaps) override {
    const float bytes = utf8Text ? float(std::strlen(utf8Text)) : 0.0f;
    if (width) *width = scale.x * 10.0f * bytes;
    if (height) *height = scale.y * 20.0f;
    if (extent) *extent = TextExtent{uint32_t(10.0f * bytes), 0, 0, 20};
    if (gaps) *gaps = 0;
  }
  void Draw(void*, uint32_t, int32_t) override {
    // Stored as a std::string copy, so the recorded line stays valid when the drawer's text
    // pointer moves on to the next line.
    lines.push_back(utf8Text);
    words.push_back(ReadWords());
  }
  std::vector<std::string> lines;
  std::vector<ContextWords> words;
};

// Runs each test in a real render world with one shared picture, "pic", whose image elements end
// up drawing view_.
class Draw2DContextTest : public RenderWorld {
 protected:
  void SetUp() override {
    RenderWorld::SetUp();
    ASSERT_NE(gRenderInterface, nullptr);
    // Without a display mode object, clip rectangles are mapped with no offset or scale.
    gDisplayModeObject = nullptr;
    list_.built = 1;
    pictures_ = std::make_unique<fixtures::Scene2DPictures>(&list_, std::vector<std::string>{"pic"}, &view_);
  }
  void TearDown() override {
    pictures_.reset();  // while the world's item table is there
    // The tests point this global at a marker on their own stack, so it must not outlive the test.
    gEmptyBootObject = nullptr;
    RenderWorld::TearDown();
  }
  // Nodes: 0 layer, 1 image, 2 clip, 3 clip end.
  void Load(Object2D* o) {
    fixtures::Scene2DSpec recipe;
    recipe.nodes = {{0, kScene2DNodeLayer, 0, "layer"},
                    {1, 3, 0, "image"},
                    {2, 12, 0, "clip"},
                    {kClipEndNodeId, 12, 0, "end"}};
    fixtures::Scene2DElementSpec image;
    image.id = 3000;
    image.nodeIndex = 1;
    image.shortName = "pic";
    fixtures::Scene2DElementSpec clip;
    // The ids follow the node kinds: 3000 goes with the kind 3 image node, 12000 with the kind 12
    // clip nodes.
    clip.id = 12000;
    clip.nodeIndex = 2;
    clip.position[0] = -50.0f;
    clip.position[1] = 100.0f;
    clip.size[0] = 2000.0f;
    clip.size[1] = 100.0f;
    fixtures::Scene2DElementSpec end;
    end.id = 12000;
    end.nodeIndex = 3;
    // Element order is draw order: the image stands between the clip and its end.
    recipe.groups = {{clip, image, end}};
    const auto bytes = fixtures::WriteScene2D(recipe);
    ASSERT_EQ(Parse2DSceneData(o, bytes.data(), uint32_t(bytes.size()), 0), 1);
    o->imageList = &list_;
  }
  std::vector<Rec> Scissors() {
    std::vector<Rec> out;
    for (const Rec& r : BufferRecords(rt, 0))
      if (r.type == 64) out.push_back(r);
    return out;
  }

  ContextProbeView view_;
  Scene2DResource list_;
  std::unique_ptr<fixtures::Scene2DPictures> pictures_;
};

TEST_F(Draw2DContextTest, TheFiveStatesAreSetForTheDrawAndPutBack) {
  RenderInterface* ri = gRenderInterface;
  // Gives all five states a known start. The expected words are then read back from the context,
  // so the comparison does not depend on how a setter stores its value.
  SetAlphaBlendEnable(ri, 0);
  SetAlphaTestEnable(ri, 0);
  SetAlphaFunc(ri, 5);
  SetAlphaRef(ri, 7);
  SetPixelSamplerFilter(ri, 0, 1);
  const ContextWords before = ReadWords();

  Object2D unbuilt(0);
  unbuilt.imageList = &list_;
  list_.built = 0;
  // Emptied after the setters above, so that a record found in buffer 0 can only come from the
  // draw that follows.
  ResetCommandBuffers(rt);
  Draw2DObject(&unbuilt, -1, 1, 0);
  EXPECT_TRUE(BufferRecords(rt, 0).empty());  // the context was not touched
  list_.built = 1;

  Object2D o(0);
  Load(&o);
  Draw2DObject(&o, -1, 1, 0);
  ASSERT_EQ(view_.seen.size(), 1u);
  const ContextWords drawing{kContextAlphaBlend, kContextAlphaTest, kContextAlphaFunc, kContextAlphaRef,
                             kContextSamplerFilter};
  EXPECT_EQ(view_.seen[0], drawing);
  EXPECT_EQ(ReadWords(), before);
  // Also when the draw ends with a text alpha mode left on.
  o.nodeTable[0].textAlphaMode = 1;
  Draw2DObject(&o, -1, 1, 0);
  // The layer node's mode is still on the object after the draw, which shows that this draw did
  // end with the mode on.
  EXPECT_EQ(o.textAlphaMode, 1u);
  EXPECT_EQ(ReadWords(), before);
}

TEST_F(Draw2DContextTest, ClipElementsActOnlyWithTheBootMarker) {
  Object2D o(0);
  Load(&o);
  ResetCommandBuffers(rt);
  Draw2DObject(&o, -1, 0, 0);
  EXPECT_TRUE(Scissors().empty());

  EmptyBootObject marker{};
  // Only the marker's presence matters here; its contents are all zero.
  gEmptyBootObject = &marker;
  ResetCommandBuffers(rt);
  Draw2DObject(&o, -1, 0, 0);
  const std::vector<Rec> scissors = Scissors();
  // The clip and its end together leave one record: the end element adds none of this type.
  ASSERT_EQ(scissors.size(), 1u);
  int32_t expected[4];
  // x from -50 to 1950 is clamped to 0 and 1280, y runs from 100 to 200, so the record holds 0,
  // 100, 1280, 200.
  ClipRect2DPixels(-50, 100, 2000, 100, expected);
  EXPECT_EQ(
      scissors[0],
      (Rec{64,
           {uint32_t(expected[0]), uint32_t(expected[1]), uint32_t(expected[2]), uint32_t(expected[3])}}));
  // One image draw from each of the two passes: the marker affects the clip elements, not the
  // image.
  EXPECT_EQ(view_.seen.size(), 2u);
}

TEST_F(Draw2DContextTest, EntryListsBindEachEntryToTheView) {
  TexturedMaterial view;
  // A recognisable value, to show that an empty list returns 0 and leaves the view's rectangle
  // alone.
  view.firstUv[0] = 0.25f;
  GlyphQuadList empty;
  EXPECT_EQ(DrawViewEntryList(&view, &empty), 0);
  EXPECT_EQ(view.firstUv[0], 0.25f);

  GlyphQuad quads[2] = {};
  quads[0].pageTexture = HandleRef{11, nullptr};
  quads[1].pageTexture = HandleRef{12, nullptr};
  for (int k = 0; k < 4; ++k) {
    // The rectangles differ (0, 0.1, 0.2, 0.3 against 0.2, 0.4, 0.6, 0.8), so the final check can
    // tell which entry was bound last.
    quads[0].uv[k] = 0.1f * float(k);
    quads[1].uv[k] = 0.2f * float(k + 1);
  }
  // A count with the top bit set is not empty, so the result is 1, but it is negative as a signed
  // number and no entry is visited.
  GlyphQuadList negative{0x80000000u, quads};
  EXPECT_EQ(DrawViewEntryList(&view, &negative), 1);
  EXPECT_EQ(view.texture.handle, 0u);  // nothing drawn, nothing bound

  GlyphQuadList list{2, quads};
  EXPECT_EQ(DrawViewEntryList(&view, &list), 1);
  // The last entry's texture and rectangle stay.
  EXPECT_EQ(view.texture.handle, 12u);
  EXPECT_EQ(view.firstUv[0], quads[1].uv[0]);
  EXPECT_EQ(view.firstUv[1], quads[1].uv[1]);
  EXPECT_EQ(view.secondUv[0], quads[1].uv[2]);
  EXPECT_EQ(view.secondUv[1], quads[1].uv[3]);
}

TEST_F(Draw2DContextTest, AFrontEndSceneFromAPackIsDrawnFrameByFrame) {
  // One layer: a two-line text, a flipped and clipped image, a nine-slice
  // frame, a colour quad, a clip pair around an animation.
  fixtures::Scene2DSpec recipe;
  recipe.nodes = {{0, kScene2DNodeLayer, 0, "layer"},
                  {1, 1, 0, "text"},
                  {2, 3, 0, "image"},
                  {3, 7, 0, "frame"},
                  {4, 2, 0, "quad"},
                  {5, 12, 0, "clip"},
                  {6, 5, 0, "anim"},
                  {kClipEndNodeId, 12, 0, "end"}};
  std::vector<fixtures::Scene2DElementSpec> layer(8);
  // Parallel arrays: element i takes ids[i] and nodes[i]. The last element reuses image node 2, so
  // that an image is also drawn after the clip pair ends.
  const uint32_t ids[8] = {1000, 3000, 7000, 2000, 12000, 5000, 12000, 3000};
  const int32_t nodes[8] = {1, 2, 3, 4, 5, 6, 7, 2};
  for (int i = 0; i < 8; ++i) {
    layer[i].id = ids[i];
    layer[i].nodeIndex = nodes[i];
  }
  layer[0].extensionBytes[3] = 4;  // split at newlines, no case change
  layer[1].shortName = "pic";
  layer[1].extensionBytes[0] = 1;  // flipped horizontally
  layer[1].clipRect[2] = 30;
  layer[1].clipRect[3] = 40;
  layer[2].size[0] = 100.0f;
  layer[2].size[1] = 60.0f;
  layer[3].size[0] = 50.0f;
  layer[3].size[1] = 20.0f;
  layer[4].position[0] = -50.0f;
  layer[4].position[1] = 100.0f;
  layer[4].size[0] = 2000.0f;
  layer[4].size[1] = 100.0f;
  layer[5].shortName = "spin";
  layer[5].spareValue = uint32_t(-1);  // loops
  layer[7].shortName = "pic";
  recipe.groups = {layer};
  // The scene is stored under key 4, which must equal the object's entryKey below.
  const auto pack = fixtures::WritePack({{4, fixtures::PackEntryKind::Zlib, fixtures::WriteScene2D(recipe)}});

  const auto asset = draw2d_test::OneEntryAsset(10);
  Ag2dAssetHolder holder;
  Ag2dHolderLoad(&holder, asset.data(), uint32_t(asset.size()), nullptr);
  // The animation element's short name is looked up here, so it must match "spin" as well.
  const char animationNames[1][16] = {"spin"};
  list_.assets = &holder;
  list_.assetNames = animationNames;
  list_.assetCount = 1;

  FontSet pool(0, nullptr, 1, 0);
  LineProbe text;
  pool.assets[0].textDrawer = &text;
  EmptyBootObject marker{};
  gEmptyBootObject = &marker;
  // One animation step per advancing draw: three frames bring the instance to time 3.
  gDisplayTiming.frameStep = 1.0f;

  Object2D o(0);
  o.imageList = &list_;
  Set2DTextSlot(&o, &pool, 0, 0, 0);
  // Held back while the pack arrives, to show that a loaded scene still draws nothing until its
  // image list is ready.
  list_.built = 0;
  o.entryKey = 4;
  std::vector<uint8_t> delivered = pack;
  EXPECT_EQ(o.OnData(delivered.data(), uint32_t(delivered.size())), 0u);
  ASSERT_EQ(o.loadedFlag, 1u);
  ASSERT_EQ(o.elementCount, 8);

  RenderInterface* ri = gRenderInterface;
  SetPixelSamplerFilter(ri, 0, 1);
  const ContextWords before = ReadWords();
  ResetCommandBuffers(rt);
  Draw2DObject(&o, -1, 1, 0);  // the image list is not ready
  EXPECT_TRUE(BufferRecords(rt, 0).empty());
  EXPECT_TRUE(view_.seen.empty());

  list_.built = 1;
  // Built explicitly rather than by the first draw, so that the text content and the piece indices
  // can be set before anything is drawn.
  Build2DObjectFromResource(&o, 0, 0);
  ASSERT_EQ(o.builtFlag, 1u);
  std::string lines = "ONE\nTWO";
  // The element keeps a bare pointer, so the string has to outlive every draw below.
  o.elementTable[0].content = lines.data();
  for (int32_t& index : o.ownSlices.elementIndices) index = 1;  // every piece shows the picture
  // The draw counter is shared and not reset here, so the test compares against its value before
  // the frames.
  const uint32_t quadsBefore = RenderPassJobADraws().draws;
  ResetCommandBuffers(rt);
  constexpr int kFrames = 3;
  for (int frame = 0; frame < kFrames; ++frame) {
    Draw2DObject(&o, -1, 1, 0);
    // Checked after every frame, so a state that leaks in one draw cannot be hidden by the next.
    EXPECT_EQ(ReadWords(), before);
  }
  const ContextWords drawing{kContextAlphaBlend, kContextAlphaTest, kContextAlphaFunc, kContextAlphaRef,
                             kContextSamplerFilter};
  // Per frame: the image, the nine pieces and the image after the clip pair.
  ASSERT_EQ(view_.seen.size(), size_t(kFrames * 11));
  for (const ContextWords& w : view_.seen) EXPECT_EQ(w, drawing);
  // The first image is flipped. The first frame piece after it is not, although it shows the
  // picture of that same flipped element: the flip stays with the image.
  EXPECT_EQ(view_.rotations[0].y, kFlipAngle);
  EXPECT_EQ(view_.rotations[1].y, kOriginConstant);
  ASSERT_EQ(text.lines.size(), size_t(kFrames * 2));
  EXPECT_EQ(text.lines[0], "ONE");
  EXPECT_EQ(text.lines[1], "TWO");
  EXPECT_EQ(text.words[0], drawing);
  EXPECT_EQ(RenderPassJobADraws().draws, quadsBefore + kFrames);
  int32_t clip[4];
  ClipRect2DPixels(-50, 100, 2000, 100, clip);
  // One clip pair per frame gives three records in all.
  EXPECT_EQ(Scissors().size(), size_t(kFrames));
  EXPECT_EQ(Scissors()[0],
            (Rec{64, {uint32_t(clip[0]), uint32_t(clip[1]), uint32_t(clip[2]), uint32_t(clip[3])}}));
  // The animation advanced one frame per draw and loops.
  ASSERT_EQ(HeapArrayCount(o.animationInstances), 1u);
  EXPECT_EQ(o.animationInstances[0].time, float(kFrames));
  EXPECT_EQ(o.animationInstances[0].loop, 1);

  // The drawer is declared after the pool and so is destroyed first; the pool must not keep
  // pointing at it. The list likewise lets go of the holder before the holder is released.
  pool.assets[0].textDrawer = nullptr;
  list_.assets = nullptr;
  list_.assetCount = 0;
  o.imageList = nullptr;
  Ag2dAssetRelease(&holder);
}

}  // namespace
