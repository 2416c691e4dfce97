// Drawing a 2D object: the layers selected, the node walk with its draw
// state (translation, scale, anchor size, colour, the current group
// element), the element routines (images with flips, sizes and anchors,
// nine-slice frames, frame objects, colour quads, animations, clip
// rectangles) as a recording sprite view and the pass records see them,
// and the build waiting for its image list and scene.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/tests/test_heaps.h"
#include "engine/files/pach.h"
#include "engine/foundation/heap_new.h"
#include "engine/text/text_table.h"
#include "render/display_timing.h"
#include "render/render_passes.h"
#include "render/views/display_mode_object.h"
#include "render/views/sprite_view.h"
#include "tools/fixtures/ag2d_writer.h"
#include "tools/fixtures/scene2d_pictures.h"
#include "tools/fixtures/scene2d_writer.h"
#include "ui/ag2d/ag2d_player.h"
#include "ui/draw2d/draw2d.h"
#include "ui/draw2d/draw2d_data.h"
#include "ui/draw2d/empty_boot_object.h"
#include "ui/draw2d/object2d.h"
#include "ui/draw2d/tests/scene_recipes.h"
#include "ui/object2d/object2d_services.h"
#include "ui/scene2d/clip_rect_2d.h"
#include "ui/scene2d/scene2d_data.h"
#include "ui/scene2d/scene2d_resource.h"
#include "ui/text/nine_part_frame.h"

namespace {

using namespace draw2d_data;
using draw2d_test::ElementSpec;
using draw2d_test::OneEntryAsset;
using fixtures::Scene2DElementSpec;

// What the view held when it was drawn.
struct ViewDraw {
  uint32_t texture;
  float width, height;
  Vector4 scale;
  Vector4 position;
  Vector4 rotation;
  int32_t colour[4];
  int32_t alignment;  // 0 SetPositionA, 2 SetPositionB, 1 SetPositionC
  float uv[4];
};

class RecordingSpriteView : public SpriteView {
 public:
  void Draw() override {
    draws.push_back({texture.handle,
                     size.x,
                     size.y,
                     scale,
                     position,
                     rotation,
                     {colour[0], colour[1], colour[2], colour[3]},
                     alignment,
                     {firstUv[0], firstUv[1], secondUv[0], secondUv[1]}});
  }
  std::vector<ViewDraw> draws;
};

class Draw2DTest : public ::testing::Test {
 protected:
  void SetUp() override {
    gTextTable = nullptr;
    std::vector<std::string> names;
    for (int32_t i = 0; i < 12; ++i) names.push_back("p" + std::to_string(i));
    pictures_ = std::make_unique<fixtures::Scene2DPictures>(&list_, names, &view_);
    view_.size = Vector4{7.0f, 9.0f, 0.0f, 1.0f};  // the selected picture's own size
    list_.built = 1;
    const auto asset = OneEntryAsset(5);
    Ag2dHolderLoad(&asset_, asset.data(), uint32_t(asset.size()), nullptr);
    list_.assets = &asset_;
    list_.assetNames = animations_;
    list_.assetCount = 1;
  }
  void TearDown() override {
    Ag2dAssetRelease(&asset_);
    gEmptyBootObject = nullptr;
  }

  // Nodes: 0 layer (group 0), 1 image, 2 kind-10 group (group 1), 3 layer
  // (group 2), 4 kind-9 group (group 1), 5 nine-slice, 6 colour quad, 7
  // placeholder quad (id 2001), 8 animation, 9 frame slot 0, 10 clip, 11
  // clip end.
  void Load(Object2D* o, std::vector<Scene2DElementSpec> layer, std::vector<Scene2DElementSpec> group = {},
            std::vector<Scene2DElementSpec> layer2 = {}, const char* version = "2", uint32_t mode = 0) {
    fixtures::Scene2DSpec recipe;
    recipe.version = version;
    recipe.nodes = {{0, kScene2DNodeLayer, 0, "layer"},
                    {1, 3, 0, "image"},
                    {2, kScene2DNodePlaceGroupCopy, 1, "box"},
                    {3, kScene2DNodeLayer, 2, "layer2"},
                    {4, kScene2DNodePlaceGroup, 1, "inline"},
                    {5, 7, 0, "frame"},
                    {6, 2, 0, "quad"},
                    {kPlainQuadNodeId, 2, 0, "plain"},
                    {8, 5, 0, "anim"},
                    {uint32_t(kFirstFrameSlotId), 8, 0, "slot"},
                    {10, 12, 0, "clip"},
                    {kClipEndNodeId, 12, 0, "clipend"}};
    // A scene's groups end with its last element, so the later groups get
    // a filler: an element placing a layer, which draws nothing.
    if (group.empty()) group.push_back(ElementSpec(11000, 0));
    if (layer2.empty()) layer2.push_back(ElementSpec(11000, 0));
    recipe.groups = {std::move(layer), std::move(group), std::move(layer2)};
    const auto bytes = fixtures::WriteScene2D(recipe);
    ASSERT_EQ(Parse2DSceneData(o, bytes.data(), uint32_t(bytes.size()), mode), 1);
    o->imageList = &list_;
  }

  engine_test::ArenaHeaps heaps_{size_t(8) << 20};
  const char animations_[1][16] = {"spin"};
  Ag2dAssetHolder asset_;
  RecordingSpriteView view_;
  Scene2DResource list_;
  std::unique_ptr<fixtures::Scene2DPictures> pictures_;  // p0 to p11
  // The texture handle of picture i.
  uint32_t Texture(int32_t i) const { return pictures_->Handle(i); }
};

Scene2DElementSpec Image(const char* picture, float x, float y) {
  Scene2DElementSpec e = ElementSpec(3000, 1, picture);
  e.position[0] = x;
  e.position[1] = y;
  return e;
}

TEST_F(Draw2DTest, LayersGroupsAndVisibility) {
  Object2D o(0);
  Scene2DElementSpec box = ElementSpec(10000, 2);
  box.position[0] = 100.0f;
  box.position[1] = 50.0f;
  box.anchorMode = 4;
  box.size[0] = 200.0f;
  box.size[1] = 100.0f;
  Scene2DElementSpec layered = Image("p5", 0, 0);
  layered.extensionBytes[1] = 3;
  Scene2DElementSpec below = Image("p6", 0, 0);
  below.extensionBytes[1] = uint8_t(-2);
  Load(&o, {Image("p1", 10, 20), box, Image("p4", 1, 1), layered, below}, {Image("p2", 0, 0)},
       {Image("p3", 0, 0)});
  Draw2DObject(&o, -1, 1, 0);
  ASSERT_EQ(o.builtFlag, 1u);
  o.elementTable[2].hidden = 1;
  view_.draws.clear();

  Draw2DObject(&o, -1, 1, 0);
  ASSERT_EQ(view_.draws.size(), 3u);
  // Layer 0, then the group's child, then layer 2; hidden and layer-3
  // elements are left out.
  EXPECT_EQ(view_.draws[0].texture, Texture(1));
  EXPECT_EQ(view_.draws[1].texture, Texture(2));
  EXPECT_EQ(view_.draws[2].texture, Texture(3));
  // Outside a group: the picture's own size, the point as placed, by the
  // right edge (anchor mode 0).
  EXPECT_EQ(view_.draws[0].width, 7.0f);
  EXPECT_EQ(view_.draws[0].height, 9.0f);
  EXPECT_EQ(view_.draws[0].position.x, 10.0f);
  EXPECT_EQ(view_.draws[0].position.y, 20.0f);
  EXPECT_EQ(view_.draws[0].alignment, 2);
  // Inside the kind-10 group of 200 by 100 with anchor mode 4: its size,
  // moved by its position and shifted by the anchor fraction of its size.
  EXPECT_EQ(view_.draws[1].width, 200.0f);
  EXPECT_EQ(view_.draws[1].height, 100.0f);
  EXPECT_EQ(view_.draws[1].position.x, 100.0f - 200.0f * kAnchorFraction);
  EXPECT_EQ(view_.draws[1].position.y, 50.0f - 100.0f * kAnchorFraction);
  // The view's own size comes back after each draw.
  EXPECT_EQ(view_.size.x, 7.0f);
  EXPECT_EQ(o.currentGroupElement, nullptr);
  EXPECT_EQ(o.accumulatedTranslation.x, kOriginConstant);

  // One layer by its node index; another kind at the index draws nothing.
  view_.draws.clear();
  Draw2DObject(&o, 3, 0, 0);
  ASSERT_EQ(view_.draws.size(), 1u);
  EXPECT_EQ(view_.draws[0].texture, Texture(3));
  view_.draws.clear();
  Draw2DObject(&o, 1, 0, 0);
  EXPECT_TRUE(view_.draws.empty());
  // Layer pass 3 draws the layer-3 element besides those of layer 0;
  // negative layer bytes compare as negative numbers.
  view_.draws.clear();
  Draw2DObject(&o, 0, 0, 3);
  ASSERT_EQ(view_.draws.size(), 3u);
  EXPECT_EQ(view_.draws[2].texture, Texture(5));
  view_.draws.clear();
  Draw2DObject(&o, 0, 0, -2);
  ASSERT_EQ(view_.draws.size(), 3u);
  EXPECT_EQ(view_.draws[2].texture, Texture(6));
}

TEST_F(Draw2DTest, AGroupPlacingItselfIsDrawnToTheNestingBound) {
  Object2D o(0);
  Scene2DElementSpec place = ElementSpec(9000, 4);
  place.position[0] = 1.0f;
  Load(&o, {place}, {Image("p1", 0, 0), place});
  Draw2DObject(&o, -1, 0, 0);
  ASSERT_EQ(view_.draws.size(), size_t(kMaxGroupNesting));
  // Each level moves its child one unit further.
  EXPECT_EQ(view_.draws.back().position.x, float(kMaxGroupNesting));
  EXPECT_EQ(o.groupDepth, 0);
}

// A group that places itself twice at every level would draw 2^32 copies:
// one draw places a bounded number of group instances.
TEST_F(Draw2DTest, AGroupPlacingItselfTwiceStopsAtTheInstanceBound) {
  Object2D o(0);
  Scene2DElementSpec place = ElementSpec(9000, 4);
  Load(&o, {place}, {Image("p1", 0, 0), place, place});
  Draw2DObject(&o, -1, 0, 0);
  EXPECT_LE(view_.draws.size(), size_t(kMaxGroupInstancesPerDraw));
  EXPECT_GT(view_.draws.size(), size_t(kMaxGroupNesting));
  EXPECT_EQ(o.groupDepth, 0);
  // The bound is per draw: the next draw places as many again.
  const size_t first = view_.draws.size();
  view_.draws.clear();
  Draw2DObject(&o, -1, 0, 0);
  EXPECT_EQ(view_.draws.size(), first);
}

TEST_F(Draw2DTest, ExpandedPlacementsDrawTheirOwnCopies) {
  // Two placements of one group: stored, both draw the group's one image;
  // expanded, the second draws its own copy.
  for (uint32_t mode : {0u, 1u}) {
    SCOPED_TRACE(mode);
    Object2D o(0);
    Scene2DElementSpec first = ElementSpec(9000, 4), second = ElementSpec(9000, 4);
    second.position[0] = 50.0f;
    Load(&o, {first, second}, {Image("p1", 1, 0)}, {}, "2", mode);
    Build2DObjectFromResource(&o, 0, 0);
    // The group's own image (the first placement's) is tinted.
    o.nodeTable[4].children[0].tint[0] = 0.5f;
    view_.draws.clear();
    Draw2DObject(&o, -1, 0, 0);
    ASSERT_EQ(view_.draws.size(), 2u);
    EXPECT_EQ(view_.draws[0].position.x, 1.0f);
    EXPECT_EQ(view_.draws[1].position.x, 51.0f);
    EXPECT_EQ(view_.draws[0].colour[0], int32_t(kColourScale * 0.5f));
    EXPECT_EQ(view_.draws[1].colour[0], mode == 0 ? int32_t(kColourScale * 0.5f) : int32_t(kColourScale));
  }
}

// A scene built from its pack: an image element finds its picture among the
// scene's pictures by name and is drawn through the scene's page material,
// which shows that picture; the next picture rebinds it.
TEST_F(Draw2DTest, AScenesPicturesAreDrawnThroughItsPageMaterial) {
  fixtures::Scene2DPackSpec recipe;
  recipe.pictures = {"Back", "logo"};
  const std::vector<uint8_t> bytes = fixtures::WriteScene2DPack(recipe);
  PachHandle pack{};
  PachOpen(&pack, bytes.data(), uint32_t(bytes.size()), 0);
  Scene2DResource scene(0, 0);
  BuildScene2D(&scene, &pack, uint32_t(recipe.setKey), uint32_t(recipe.assetKey));
  PachRelease(&pack);
  ASSERT_NE(scene.pageMaterial, nullptr);
  HandleRef logo{}, back{};
  FindScene2DResource(&logo, &scene, "logo");
  FindScene2DResource(&back, &scene, "back");
  ASSERT_NE(logo.object, nullptr);
  Object2D o(0);
  Load(&o, {Image("LOGO", 5, 5)});
  o.imageList = &scene;
  Draw2DObject(&o, -1, 0, 0);
  EXPECT_EQ(o.elementTable[0].slotIndex, 1);
  EXPECT_EQ(scene.currentPage, 1);
  EXPECT_EQ(scene.pageMaterial->texture.handle, logo.handle);
  EXPECT_EQ(SelectScene2DPage(&scene, 0), scene.pageMaterial);
  EXPECT_EQ(scene.pageMaterial->texture.handle, back.handle);
  // The current page, or one past the pictures, changes nothing.
  scene.pageMaterial->texture = HandleRef{1, nullptr};
  EXPECT_EQ(SelectScene2DPage(&scene, 0), scene.pageMaterial);
  EXPECT_EQ(SelectScene2DPage(&scene, 2), scene.pageMaterial);
  EXPECT_EQ(SelectScene2DPage(&scene, -1), scene.pageMaterial);
  EXPECT_EQ(scene.pageMaterial->texture.handle, 1u);
  EXPECT_EQ(scene.currentPage, 0);
  o.imageList = nullptr;
}

TEST_F(Draw2DTest, PicturesBeyondTheTextureTableAreNotDrawn) {
  Object2D o(0);
  Load(&o, {Image("p1", 0, 0), Image("p2", 0, 0)});
  Draw2DObject(&o, -1, 0, 0);
  ASSERT_EQ(view_.draws.size(), 2u);
  pictures_->resource().refCount = 2;  // p2 has no texture
  view_.draws.clear();
  Draw2DObject(&o, -1, 0, 0);
  ASSERT_EQ(view_.draws.size(), 1u);
  EXPECT_EQ(view_.draws[0].texture, Texture(1));
  pictures_->resource().refCount = 12;
}

TEST_F(Draw2DTest, NothingIsDrawnBeforeTheImageListAndTheSceneAreReady) {
  Object2D o(0);
  o.imageList = &list_;
  list_.built = 0;
  Draw2DObject(&o, -1, 1, 0);
  EXPECT_EQ(o.builtFlag, 0u);
  list_.built = 1;
  Draw2DObject(&o, -1, 1, 0);  // the scene has not arrived
  EXPECT_EQ(o.builtFlag, 0u);
  EXPECT_TRUE(view_.draws.empty());
  Load(&o, {Image("p1", 0, 0)});  // a late scene
  Draw2DObject(&o, -1, 1, 0);
  EXPECT_EQ(o.builtFlag, 1u);
  EXPECT_EQ(view_.draws.size(), 1u);
}

TEST_F(Draw2DTest, GroupNodesCarryTheirTransformAndColourToTheirChildren) {
  Object2D o(0);
  Scene2DElementSpec group = ElementSpec(9000, 4);
  group.position[0] = 10.0f;
  group.scale[0] = 2.0f;
  group.scale[1] = 3.0f;
  Load(&o, {group, Image("p1", 5, 5)}, {Image("p2", 4, 6)});
  Draw2DObject(&o, -1, 0, 0);
  Scene2DNode& layer = o.nodeTable[0];
  layer.translation = Vector4{1.0f, 2.0f, 3.0f, 1.0f};
  layer.colourFactors[1] = 0.5f;
  o.elementTable[0].tint[0] = 0.25f;
  view_.draws.clear();
  Draw2DObject(&o, -1, 0, 0);
  ASSERT_EQ(view_.draws.size(), 2u);
  // The child of the kind-9 group: translation (1 + 10, 2 + 0), scale (2, 3).
  const ViewDraw& child = view_.draws[0];
  EXPECT_EQ(child.position.x, 11.0f + 4.0f * 2.0f);
  EXPECT_EQ(child.position.y, 2.0f + 6.0f * 3.0f);
  EXPECT_EQ(child.position.z, 3.0f);
  EXPECT_EQ(child.scale.x, 2.0f);
  EXPECT_EQ(child.scale.y, 3.0f);
  EXPECT_EQ(child.colour[0], int32_t(kColourScale * 0.25f));
  EXPECT_EQ(child.colour[1], int32_t(kColourScale * 0.5f));
  // The sibling after the group: the group's transform and tint are gone.
  const ViewDraw& sibling = view_.draws[1];
  EXPECT_EQ(sibling.position.x, 6.0f);
  EXPECT_EQ(sibling.scale.x, 1.0f);
  EXPECT_EQ(sibling.colour[0], int32_t(kColourScale));
  EXPECT_EQ(sibling.colour[1], int32_t(kColourScale * 0.5f));
  // A hidden layer leaves everything alone.
  layer.hidden = 1;
  view_.draws.clear();
  Draw2DObject(&o, -1, 0, 0);
  EXPECT_TRUE(view_.draws.empty());
}

TEST_F(Draw2DTest, ImageFlipsAlphaAndAnchors) {
  struct Case {
    const char* name;
    const char* version;
    float flagValue;
    uint8_t flipByte;
    int32_t anchorMode;
    float alphaOverride;  // below 0: none
    float expectedH, expectedV;
    int32_t alignment;
    bool drawn;
  };
  const float F = kFlipAngle, O = kOriginConstant;
  const Case cases[] = {
      {"short records: flag 24 flips both ways", "1", 24.0f, 0, 4, -1.0f, F, F, 0, true},
      {"short records: flag 8 flips horizontally", "1", 8.0f, 0, 4, -1.0f, F, O, 0, true},
      {"long records ignore the flag value", "2", 24.0f, 0, 4, -1.0f, O, O, 0, true},
      {"flip byte 3 flips both ways", "2", 0.0f, 3, 4, -1.0f, F, F, 0, true},
      {"flip byte 2 flips vertically", "2", 0.0f, 2, 1, -1.0f, O, F, 1, true},
      {"anchor mode 1 places by the left edge", "2", 0.0f, 0, 1, -1.0f, O, O, 1, true},
      {"an alpha override is used as is", "2", 0.0f, 0, 0, 0.5f, O, O, 2, true},
      {"an alpha override of 0 draws nothing", "2", 0.0f, 0, 0, 0.0f, O, O, 2, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Object2D o(0);
    Scene2DElementSpec e = Image("p1", 30, 40);
    e.flagValue = c.flagValue;
    e.extensionBytes[0] = c.flipByte;
    e.anchorMode = c.anchorMode;
    e.rotation = 90.0f;
    Load(&o, {e}, {}, {}, c.version);
    Draw2DObject(&o, -1, 0, 0);
    if (c.alphaOverride >= 0.0f) {
      view_.draws.clear();
      o.elementTable[0].alphaOverride = c.alphaOverride;
      Draw2DObject(&o, -1, 0, 0);
    }
    if (!c.drawn) {
      EXPECT_TRUE(view_.draws.empty());
      continue;
    }
    ASSERT_EQ(view_.draws.size(), 1u);
    const ViewDraw& d = view_.draws[0];
    EXPECT_EQ(d.rotation.x, c.expectedV);
    EXPECT_EQ(d.rotation.y, c.expectedH);
    EXPECT_EQ(d.rotation.z, kRotationFactor * 90.0f);
    EXPECT_EQ(d.alignment, c.alignment);
    const float alpha = c.alphaOverride >= 0.0f ? c.alphaOverride : 1.0f;
    EXPECT_EQ(d.colour[3], int32_t(kColourScale * alpha));
    // A flipped image is moved by its scaled size.
    float x = 30.0f, y = 40.0f;
    if (c.anchorMode == 1 && c.expectedH != O) x -= 7.0f;
    if (c.anchorMode != 4 && c.expectedV != O) y += 9.0f;
    EXPECT_EQ(d.position.x, x);
    EXPECT_EQ(d.position.y, y);
    view_.draws.clear();
  }
}

TEST_F(Draw2DTest, AnAttachedViewIsDrawnInsteadOfTheList) {
  Object2D o(0);
  Load(&o, {Image("p1", 0, 0)});
  Draw2DObject(&o, -1, 0, 0);
  RecordingSpriteView own;
  own.texture = HandleRef{55, nullptr};
  o.elementTable[0].attachedView = &own;
  view_.draws.clear();
  Draw2DObject(&o, -1, 0, 0);
  EXPECT_TRUE(view_.draws.empty());
  ASSERT_EQ(own.draws.size(), 1u);
  EXPECT_EQ(own.draws[0].texture, 55u);
}

TEST_F(Draw2DTest, NineSliceFramesDrawTheirPieces) {
  Object2D o(0);
  std::vector<Scene2DElementSpec> layer;
  for (int i = 0; i < 9; ++i) {
    Scene2DElementSpec piece = Image(("p" + std::to_string(i)).c_str(), 0, 0);
    piece.extensionBytes[1] = 9;  // drawn only in layer pass 9
    layer.push_back(piece);
  }
  Scene2DElementSpec frame = ElementSpec(7000, 5);
  frame.size[0] = 100.0f;
  frame.size[1] = 60.0f;
  frame.position[0] = 5.0f;
  layer.push_back(frame);
  Load(&o, layer);
  Draw2DObject(&o, -1, 0, 0);
  const float P = kDefaultPieceSize;
  ASSERT_EQ(view_.draws.size(), 9u);
  for (int p = 0; p < 9; ++p) EXPECT_EQ(view_.draws[p].texture, Texture(p)) << p;
  // Corners at their size, edges stretched over the middle.
  EXPECT_EQ(view_.draws[0].width, P);
  EXPECT_EQ(view_.draws[1].width, 100.0f - 2 * P);
  EXPECT_EQ(view_.draws[4].height, 60.0f - 2 * P);
  EXPECT_EQ(view_.draws[0].position.x, 5.0f + P * kAnchorFraction);
  EXPECT_EQ(view_.draws[2].position.x, 5.0f + P + P * kAnchorFraction + (100.0f - 2 * P));
  EXPECT_EQ(view_.draws[0].alignment, 0);

  // Too narrow: no middle width, the top and bottom edges are skipped and
  // the centre drawn with width 0.
  o.elementTable[9].width = P;
  view_.draws.clear();
  Draw2DObject(&o, -1, 0, 0);
  ASSERT_EQ(view_.draws.size(), 7u);
  EXPECT_EQ(view_.draws[2].texture, Texture(3));
  EXPECT_EQ(view_.draws[3].width, kOriginConstant);

  // Flipped: each row's pieces in reverse, at the same positions.
  o.elementTable[9].width = 100.0f;
  o.elementTable[9].flipByte = 1;
  view_.draws.clear();
  Draw2DObject(&o, -1, 0, 0);
  ASSERT_EQ(view_.draws.size(), 9u);
  EXPECT_EQ(view_.draws[0].texture, Texture(2));
  EXPECT_EQ(view_.draws[2].texture, Texture(0));
  EXPECT_EQ(view_.draws[0].rotation.y, kFlipAngle);
  EXPECT_EQ(view_.draws[0].position.x, 5.0f + P * kAnchorFraction);
}

TEST_F(Draw2DTest, SlotFramesDrawPerMatchingSlotOrThroughTheFrameObjects) {
  Object2D o(0);
  std::vector<Scene2DElementSpec> layer;
  for (int i = 0; i < 9; ++i) layer.push_back(Image(("p" + std::to_string(i)).c_str(), 0, 0));
  for (Scene2DElementSpec& piece : layer) piece.extensionBytes[1] = 9;
  Scene2DElementSpec frame = ElementSpec(8000, 9);
  frame.size[0] = 100.0f;
  frame.size[1] = 60.0f;
  frame.position[0] = 10.0f;
  frame.anchorMode = 1;
  layer.push_back(frame);
  Load(&o, layer);
  Build2DObjectFromResource(&o, 0, 0);
  ASSERT_NE(o.slotTable, nullptr);
  // Slots 0 and 3 both match, and both name the nine pieces.
  o.slotIds[3] = kFirstFrameSlotId;
  for (int i = 0; i < 9; ++i) o.slotTable[3].elementIndices[i] = i;
  Draw2DObject(&o, -1, 0, 0);
  EXPECT_EQ(view_.draws.size(), 18u);

  // With the slot drawing flag the build makes one frame object per slot,
  // and the element hands them its placement.
  Object2D f(0);
  f.slotDrawingFlag = 1;
  Load(&f, layer);
  Build2DObjectFromResource(&f, 0, 0);
  f.elementTable[9].flipByte = 1;
  f.elementTable[9].tint[0] = 0.5f;
  Draw2DObject(&f, -1, 0, 0);
  for (NinePartFrame* frameObject : f.frameSlotObjects) ASSERT_NE(frameObject, nullptr);
  const NinePartFrame& slot0 = *f.frameSlotObjects[0];
  EXPECT_EQ(slot0.anchorMode, 2);
  EXPECT_EQ(slot0.mirrorFlag, 1);
  EXPECT_EQ(slot0.width, 100.0f);
  EXPECT_EQ(slot0.position[0], 10.0f);
  EXPECT_EQ(slot0.borderColour[0], int32_t(kColourScale * 0.5f));
  EXPECT_EQ(slot0.frameOpacity, int32_t(kColourScale));
}

TEST_F(Draw2DTest, ColourQuadsSkipThePlaceholderId) {
  Object2D o(0);
  Scene2DElementSpec quad = ElementSpec(2000, 6);
  quad.colour[0] = 0.5f;
  quad.size[0] = 50.0f;
  quad.size[1] = 20.0f;
  Load(&o, {quad, ElementSpec(2000, 7)});
  const uint32_t before = RenderPassJobADraws().draws;
  Draw2DObject(&o, -1, 0, 0);
  ASSERT_EQ(RenderPassJobADraws().draws, before + 1);
  EXPECT_EQ(RenderPassJobADraws().colour[0], int32_t(kColourScale * 0.5f));
  EXPECT_EQ(RenderPassJobADraws().colour[3], int32_t(kColourScale));
  // Alpha 0 draws nothing.
  o.elementTable[0].colour[3] = 0.0f;
  Draw2DObject(&o, -1, 0, 0);
  EXPECT_EQ(RenderPassJobADraws().draws, before + 1);
}

TEST_F(Draw2DTest, AnimationElementsDriveTheirInstances) {
  Object2D o(0);
  Scene2DElementSpec anim = ElementSpec(5000, 8, "spin");
  anim.position[0] = 12.0f;
  anim.position[1] = 8.0f;
  anim.spareValue = uint32_t(-1);
  anim.colour[1] = 0.5f;
  Load(&o, {anim});
  gDisplayTiming.frameStep = 0.5f;
  Draw2DObject(&o, -1, 1, 0);
  ASSERT_EQ(HeapArrayCount(o.animationInstances), 1u);
  const Ag2dInstance& instance = o.animationInstances[0];
  EXPECT_EQ(instance.loop, 1);
  EXPECT_EQ(instance.playLimit, -1);
  EXPECT_EQ(instance.rootPosition.x, 12.0f);
  EXPECT_EQ(instance.rootPosition.y, 8.0f);
  EXPECT_EQ(instance.colour[1], int32_t(kColourScale * 0.5f));
  // The list's fixed step replaced the frame's step for the update.
  EXPECT_EQ(instance.step, kScene2DFixedStep);
  o.elementTable[0].spareValue = 3;
  Draw2DObject(&o, -1, 1, 0);
  EXPECT_EQ(o.animationInstances[0].loop, 0);
  EXPECT_EQ(o.animationInstances[0].playLimit, 3);
  // With advance 0 the step stays as it was left.
  o.animationInstances[0].step = 4.0f;
  o.elementTable[0].hidden = 1;
  Draw2DObject(&o, -1, 0, 0);
  EXPECT_EQ(o.animationInstances[0].step, 4.0f);
  Draw2DObject(&o, -1, 1, 0);
  EXPECT_EQ(o.animationInstances[0].step, 0.5f);
  gDisplayTiming.frameStep = 1.0f;
}

TEST(ClipRect2DTest, RectanglesAreMappedAndClampedToTheScreen) {
  struct Case {
    int32_t x, y, w, h;
    int32_t expected[4];  // left, top, right, bottom
  };
  const Case cases[] = {
      {-50, 100, 2000, 100, {0, 100, 1280, 200}},
      {10, 20, 0, 0, {10, 20, 10, 20}},
      {1000, 700, 500, 100, {1000, 700, 1280, 720}},
      {-10, -30, 5, 5, {0, 0, 0, 0}},
  };
  DisplayMode* saved = gDisplayModeObject;
  gDisplayModeObject = nullptr;
  for (const Case& c : cases) {
    int32_t r[4];
    ClipRect2DPixels(c.x, c.y, c.w, c.h, r);
    for (int k = 0; k < 4; ++k) EXPECT_EQ(r[k], c.expected[k]) << c.x << "," << c.y << " word " << k;
  }
  // Through the display mode: offset first, then the scale.
  DisplayMode mode{};
  mode.scale[0] = 2.0f;
  mode.scale[1] = -1.0f;
  mode.offset[0] = 5.0f;
  mode.offset[1] = -600.0f;
  gDisplayModeObject = &mode;
  int32_t r[4];
  ClipRect2DPixels(0, 0, 100, 100, r);
  // A negative y scale is not reordered: the command gets the mapped top
  // and bottom as they come.
  EXPECT_EQ(r[0], 10);
  EXPECT_EQ(r[1], 600);
  EXPECT_EQ(r[2], 210);
  EXPECT_EQ(r[3], 500);
  gDisplayModeObject = saved;
}

}  // namespace

namespace {

TEST_F(Draw2DTest, TheSceneRequestNamesThePackAndKeepsTheEntryAndMode) {
  Object2D o(0);
  SetObjectWordsAAnd(&o, "FRNT/MENU", 0x10004, 1);
  EXPECT_EQ(o.entryKey, 0x10004u);
  EXPECT_EQ(o.expansionMode, 1u);
  EXPECT_STREQ(o.name.text, "FRNT/MENU");
  EXPECT_EQ(o.ready, 0u);
  EXPECT_EQ(o.ownsLoadedBuffer, 1u);  // the delivered pack is the handle's to free
  EXPECT_EQ(o.loadedFlag, 0u);
}

}  // namespace
