// Drawing a 2D object against a real render context: the five states of
// 2D drawing are in force while elements draw and are as before afterwards;
// an unbuilt object records nothing; clip elements record the rectangle
// only while the boot marker exists.
#include <gtest/gtest.h>

#include <vector>

#include "render/context/render_context.h"
#include "render/context/render_interface.h"
#include "render/tests/context_test_support.h"
#include "render/tests/render_test_support.h"
#include "render/views/sprite_view.h"
#include "tools/fixtures/scene2d_writer.h"
#include "ui/draw2d/draw2d.h"
#include "ui/draw2d/draw2d_data.h"
#include "ui/empty_boot_object.h"
#include "ui/scene2d/clip_rect_2d.h"
#include "ui/scene2d/scene2d_resource.h"
#include "ui/text/glyph_quad_list.h"

namespace {

using namespace draw2d_data;

struct ContextWords {
  uint32_t alphaBlend, alphaTest, alphaFunc, alphaRef, filter0;
  bool operator==(const ContextWords&) const = default;
};

ContextWords ReadWords() {
  RenderInterface* ri = gRenderInterface;
  return {RenderContextWord8(ri), RenderContextWord12(ri), RenderContextWord20(ri), RenderContextWord24(ri),
          RenderContextTableWordA(ri, 0)};
}

class ContextProbeView : public SpriteView {
 public:
  void Draw() override { seen.push_back(ReadWords()); }
  std::vector<ContextWords> seen;
};

class Draw2DContextTest : public RenderWorld {
 protected:
  void SetUp() override {
    RenderWorld::SetUp();
    ASSERT_NE(gRenderInterface, nullptr);
    gDisplayModeObject = nullptr;
    list_.readyFlag = 1;
    list_.pictureNames = pictures_;
    list_.pictureCount = 1;
    list_.textureTable = textures_;
    list_.textureCount = 1;
    list_.spriteView = &view_;
  }
  void TearDown() override {
    gEmptyBootObject = nullptr;
    RenderWorld::TearDown();
  }
  // Nodes: 0 layer, 1 image, 2 clip, 3 clip end.
  void Load(Object2D* o) {
    fixtures::Scene2DSpec spec;
    spec.nodes = {{0, kScene2DNodeLayer, 0, "layer"}, {1, 3, 0, "image"}, {2, 12, 0, "clip"},
                  {kClipEndNodeId, 12, 0, "end"}};
    fixtures::Scene2DElementSpec image;
    image.id = 3000;
    image.nodeIndex = 1;
    image.shortName = "pic";
    fixtures::Scene2DElementSpec clip;
    clip.id = 12000;
    clip.nodeIndex = 2;
    clip.position[0] = -50.0f;
    clip.position[1] = 100.0f;
    clip.size[0] = 2000.0f;
    clip.size[1] = 100.0f;
    fixtures::Scene2DElementSpec end;
    end.id = 12000;
    end.nodeIndex = 3;
    spec.groups = {{clip, image, end}};
    const auto bytes = fixtures::WriteScene2D(spec);
    ASSERT_EQ(Parse2DSceneData(o, bytes.data(), uint32_t(bytes.size()), 0), 1);
    o->imageList = &list_;
  }
  std::vector<Rec> Scissors() {
    std::vector<Rec> out;
    for (const Rec& r : BufferRecords(rt, 0))
      if (r.type == 64) out.push_back(r);
    return out;
  }

  char pictures_[1][16] = {"pic"};
  HandleRef textures_[1] = {{1, nullptr}};
  ContextProbeView view_;
  Scene2DResource list_;
};

TEST_F(Draw2DContextTest, TheFiveStatesAreSetForTheDrawAndPutBack) {
  RenderInterface* ri = gRenderInterface;
  RenderContextOp2(ri, 0);
  RenderContextOp3(ri, 0);
  RenderContextOp19(ri, 5);
  RenderContextOp18(ri, 7);
  RenderContextOp27(ri, 0, 1);
  const ContextWords before = ReadWords();

  Object2D unbuilt(0);
  unbuilt.imageList = &list_;
  list_.readyFlag = 0;
  ResetCommandBuffers(rt);
  Draw2DObject(&unbuilt, -1, 1, 0);
  EXPECT_TRUE(BufferRecords(rt, 0).empty());  // the context was not touched
  list_.readyFlag = 1;

  Object2D o(0);
  Load(&o);
  Draw2DObject(&o, -1, 1, 0);
  ASSERT_EQ(view_.seen.size(), 1u);
  const ContextWords drawing{kContextAlphaBlend, kContextAlphaTest, kContextAlphaFunc, kContextAlphaRef,
                             kContextFilter0};
  EXPECT_EQ(view_.seen[0], drawing);
  EXPECT_EQ(ReadWords(), before);
  // Also when the draw ends with a text alpha mode left on.
  o.nodeTable[0].textAlphaMode = 1;
  Draw2DObject(&o, -1, 1, 0);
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
  gEmptyBootObject = &marker;
  ResetCommandBuffers(rt);
  Draw2DObject(&o, -1, 0, 0);
  const std::vector<Rec> scissors = Scissors();
  ASSERT_EQ(scissors.size(), 1u);
  int32_t expected[4];
  ClipRect2DPixels(-50, 100, 2000, 100, expected);
  EXPECT_EQ(scissors[0], (Rec{64, {uint32_t(expected[0]), uint32_t(expected[1]), uint32_t(expected[2]),
                                   uint32_t(expected[3])}}));
  EXPECT_EQ(view_.seen.size(), 2u);
}

TEST_F(Draw2DContextTest, EntryListsBindEachEntryToTheView) {
  TexturedMaterial view;
  view.firstUv[0] = 0.25f;
  GlyphQuadList empty;
  EXPECT_EQ(DrawViewEntryList(&view, &empty), 0);
  EXPECT_EQ(view.firstUv[0], 0.25f);

  GlyphQuad quads[2] = {};
  quads[0].pageTexture = HandleRef{11, nullptr};
  quads[1].pageTexture = HandleRef{12, nullptr};
  for (int k = 0; k < 4; ++k) {
    quads[0].uv[k] = 0.1f * float(k);
    quads[1].uv[k] = 0.2f * float(k + 1);
  }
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

}  // namespace
