// The build of a 2D object from its scene and image lists, and the reset
// of its display state: waiting for the image list and the scene, nodes
// and elements bound, slot indices from ids and names, animation slots and
// their instances, the slot table made or shared, rebuilds.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/tests/test_heaps.h"
#include "engine/foundation/heap_new.h"
#include "engine/text/text_table.h"
#include "tools/fixtures/ag2d_writer.h"
#include "tools/fixtures/scene2d_pictures.h"
#include "tools/fixtures/scene2d_writer.h"
#include "ui/ag2d/ag2d_player.h"
#include "ui/draw2d/draw2d_data.h"
#include "ui/draw2d/object2d.h"
#include "ui/draw2d/tests/scene_recipes.h"
#include "ui/scene2d/scene2d_resource.h"

namespace {

using draw2d_test::ElementSpec;
using draw2d_test::OneEntryAsset;
using fixtures::Scene2DElementSpec;

// The fixture holds what a build reads from outside the object: an image list, four animation
// assets and their names. Each test parses a scene into a local object with Load, sets list_ or a
// link where it needs one, then builds. Those objects end with the test body, so their animation
// instances are gone before TearDown releases the holders they point to.
class Object2DBuildTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // With no text table an element's content stays null, while its contentId is still resolved
    // from the word list.
    gTextTable = nullptr;
    const auto asset = OneEntryAsset(5);
    // The four holders load identical data, so the tests tell them apart by address alone.
    for (Ag2dAssetHolder& holder : assets_)
      Ag2dHolderLoad(&holder, asset.data(), uint32_t(asset.size()), nullptr);
    list_.built = 1;
    pictures_ =
        std::make_unique<fixtures::Scene2DPictures>(&list_, std::vector<std::string>{"bg", "LOGO"}, nullptr);
    // The list is given plain pointers into the fixture's arrays; assetCount has to match the
    // length of both.
    list_.assets = assets_;
    list_.assetNames = animations_;
    list_.assetCount = 4;
  }
  void TearDown() override {
    pictures_.reset();
    for (Ag2dAssetHolder& holder : assets_) Ag2dAssetRelease(&holder);
  }
  // Nodes: 0 layer (group 0), 1 text, 2 image, 3 animation; the layer's
  // group holds the given elements.
  void Load(Object2D* o, std::vector<Scene2DElementSpec> elements) {
    fixtures::Scene2DSpec recipe;
    // The third value is a group index for the layer only. The 77 on the text node must not be
    // followed as a group, which the binding test checks through its null children.
    recipe.nodes = {
        {0, kScene2DNodeLayer, 0, "layer"}, {1, 1, 77, "text"}, {2, 3, 0, "image"}, {3, 5, 0, "anim"}};
    recipe.groups = {std::move(elements)};
    // An element's contentWord indexes this list: 0 gives 20001, 1 gives 20002.
    recipe.words = {20001, 20002};
    const auto bytes = fixtures::WriteScene2D(recipe);
    // A failed ASSERT leaves only this helper, so the calling test would run on with an unparsed
    // object.
    ASSERT_EQ(Parse2DSceneData(o, bytes.data(), uint32_t(bytes.size()), 0), 1);
  }

  // Declared first, so the heaps exist before the other members and outlive them.
  engine_test::ArenaHeaps heaps_{size_t(8) << 20};
  const char animations_[4][16] = {"a", "b", "c", "Spin"};
  Ag2dAssetHolder assets_[4];
  Scene2DResource list_;
  std::unique_ptr<fixtures::Scene2DPictures> pictures_;
};

TEST_F(Object2DBuildTest, TheBuildWaitsForTheImageListAndTheScene) {
  Object2D o(0);
  o.imageList = &list_;
  list_.built = 0;
  // A last argument of 0 builds only while builtFlag is 0; a 1 forces a new build.
  Build2DObjectFromResource(&o, 0, 0);
  EXPECT_EQ(o.builtFlag, 0u);
  list_.built = 1;
  Build2DObjectFromResource(&o, 0, 0);  // no scene yet
  EXPECT_EQ(o.builtFlag, 0u);
  EXPECT_EQ(o.slotTable, nullptr);
  Load(&o, {ElementSpec(1004, 1, "t")});
  Build2DObjectFromResource(&o, 0, 0);
  EXPECT_EQ(o.builtFlag, 1u);
  // Built: later calls return at once.
  o.elementTable[0].hidden = 1;
  // A build clears hidden, so the 1 set above survives only if this call did no work.
  Build2DObjectFromResource(&o, 0, 0);
  EXPECT_EQ(o.elementTable[0].hidden, 1u);
  // A reset rebuilds.
  Build2DObjectFromResource(&o, 0, 1);
  EXPECT_EQ(o.elementTable[0].hidden, 0u);
}

TEST_F(Object2DBuildTest, NodesAndElementsAreBoundAndNeutral) {
  // The link is parsed but never built: binding to its nodes needs only the node table that
  // parsing fills.
  Object2D link(0);
  Load(&link, {ElementSpec(1000, 1, "x")});
  Object2D o(0);
  o.imageList = &list_;
  Load(&o, {ElementSpec(1004, 1, "t"), ElementSpec(3000, -2, "far"), ElementSpec(3000, 9, "nowhere"),
            ElementSpec(2000, 0, "q")});
  // These fields are set between parsing and building because the build is what turns them into
  // contentId. Word 1 becomes 20002; word 7 lies outside the two words and becomes -1.
  o.elementTable[0].contentFlag = 1;
  o.elementTable[0].contentWord = 1;
  o.elementTable[3].contentFlag = 1;
  o.elementTable[3].contentWord = 7;  // beyond the word table
  Build2DObjectFromResource(&o, 0, 0);
  ASSERT_EQ(o.builtFlag, 1u);
  const Scene2DNode& layer = o.nodeTable[0];
  EXPECT_EQ(layer.children, &o.elementTable[0]);
  EXPECT_EQ(layer.childCount, 4);
  EXPECT_EQ(layer.translation.w, draw2d_data::kUnitConstant);
  EXPECT_EQ(o.nodeTable[1].children, nullptr);  // a per-kind value, not a group
  EXPECT_EQ(o.nodeTable[1].childCount, 0);
  EXPECT_EQ(o.elementTable[0].node, &o.nodeTable[1]);
  EXPECT_EQ(o.elementTable[1].node, &o.nodeTable[2]);  // -2 without a link: the object's own entry 2
  EXPECT_EQ(o.elementTable[2].node, nullptr);
  EXPECT_EQ(o.elementTable[0].contentId, 20002);
  EXPECT_EQ(o.elementTable[0].content, nullptr);  // no text table
  EXPECT_EQ(o.elementTable[3].contentId, -1);
  EXPECT_EQ(o.elementTable[3].alphaOverride, draw2d_data::kDefaultAlphaOverride);
  EXPECT_EQ(o.elementTable[3].variant, -1);
  // With a link, negative indices name the link's nodes.
  o.link = &link;
  Build2DObjectFromResource(&o, 0, 1);
  EXPECT_EQ(o.elementTable[1].node, &link.nodeTable[2]);
  // The magnitude is the index, so -4 asks for entry 4 while the last valid one is 3.
  o.elementTable[1].nodeIndex = -4;  // beyond the link's four nodes
  Build2DObjectFromResource(&o, 0, 1);
  EXPECT_EQ(o.elementTable[1].node, nullptr);
}

TEST_F(Object2DBuildTest, SlotIndicesComeFromIdsAndNames) {
  Object2D o(0);
  o.imageList = &list_;
  Load(&o,
       {ElementSpec(3007, 2, "missing"), ElementSpec(1004, 1, "t"), ElementSpec(uint32_t(-2005), 1, "neg"),
        ElementSpec(3001, 2, "logo"), ElementSpec(4002, 2, "logo")});
  Build2DObjectFromResource(&o, 0, 0);
  // No image is called "missing", so the index falls back to the id's remainder by 1000: 3007
  // gives 7.
  EXPECT_EQ(o.elementTable[0].slotIndex, 7);
  EXPECT_EQ(o.elementTable[1].slotIndex, 4);
  // The id is taken as signed: -2005 leaves -5, where the unsigned value would leave 291.
  EXPECT_EQ(o.elementTable[2].slotIndex, -5);
  EXPECT_EQ(o.elementTable[3].slotIndex, 1);  // names compare without case
  // The id alone would give 2, so the 1 shows that a name that is found wins over the number.
  EXPECT_EQ(o.elementTable[4].slotIndex, 1);  // kind 4: the object itself stands for a missing link
}

TEST_F(Object2DBuildTest, AnimationsGetSlotsWithTheirOwnInstances) {
  for (int32_t shared : {0, 1}) {
    list_.createInstances = shared;
    Object2D o(0);
    o.imageList = &list_;
    Load(&o, {ElementSpec(5012, 3, "spin"), ElementSpec(5000, 3, "missing"), ElementSpec(5001, 3, "SPIN")});
    Build2DObjectFromResource(&o, 0, 0);
    SCOPED_TRACE(shared ? "the list animates its own instances" : "the object's own slots");
    if (shared) {
      EXPECT_EQ(o.animationCount, 0);
      EXPECT_EQ(o.animationInstances, nullptr);
      EXPECT_EQ(o.elementTable[0].slotIndex, 3);
      EXPECT_EQ(o.elementTable[2].slotIndex, 3);
    } else {
      // Two of the three elements name a known animation; each gets its own instance, even though
      // both use the same asset.
      ASSERT_EQ(o.animationCount, 2);
      ASSERT_NE(o.animationInstances, nullptr);
      // Here slotIndex counts the object's own instances, and animationEntryIndices leads back to
      // the list entry, 3. In the shared mode slotIndex is that list entry itself.
      EXPECT_EQ(o.elementTable[0].slotIndex, 0);
      EXPECT_EQ(o.elementTable[2].slotIndex, 1);
      EXPECT_EQ(o.animationInstances[0].holder, &assets_[3]);
      EXPECT_EQ(o.animationInstances[1].holder, &assets_[3]);
      EXPECT_EQ(o.animationEntryIndices[1], 3);
    }
    EXPECT_EQ(o.elementTable[1].slotIndex, 0);  // not found: id - 5000
    // A rebuild makes fresh instances; the reset rewinds them.
    if (!shared) {
      Ag2dUpdate(&o.animationInstances[0]);
      EXPECT_EQ(o.animationInstances[0].time, 1.0f);
      Reset2DObjectDisplay(&o);
      EXPECT_EQ(o.animationInstances[0].time, 0.0f);
      Build2DObjectFromResource(&o, 0, 1);
      // Still 2, not 4: a rebuild replaces the instances and does not append to them.
      EXPECT_EQ(o.animationCount, 2);
      EXPECT_EQ(o.animationInstances[1].holder, &assets_[3]);
    }
  }
  list_.createInstances = 0;
}

TEST_F(Object2DBuildTest, TheSlotTableIsMadeOnceOrSharedFromTheLink) {
  Object2D o(0);
  Load(&o, {ElementSpec(1004, 1, "t")});
  // No image list is set, and the build still makes the slot table.
  Build2DObjectFromResource(&o, 0, 0);
  ASSERT_NE(o.slotTable, nullptr);
  EXPECT_EQ(o.slotTableOwned, 1u);
  EXPECT_EQ(o.slotTable[0].elementIndices[0], 0);
  EXPECT_EQ(o.slotTable[0].elementIndices[8], 8);
  // Each slot takes nine consecutive elements, so piece p of slot s is 9 * s + p: slot 5 runs from
  // 45 to 53.
  EXPECT_EQ(o.slotTable[5].elementIndices[0], 45);
  EXPECT_EQ(o.slotTable[5].elementIndices[8], 53);
  EXPECT_EQ(o.slotTable[3].pieceHeights[4], draw2d_data::kDefaultPieceSize);

  // Declared after o, so it is destroyed first, while the table it borrows still exists.
  Object2D borrower(0);
  Load(&borrower, {ElementSpec(1004, 1, "t")});
  o.slotDrawingFlag = 2;
  borrower.link = &o;
  Build2DObjectFromResource(&borrower, 0, 0);
  EXPECT_EQ(borrower.slotTable, o.slotTable);
  // Zero keeps the borrower's destruction from freeing a table that belongs to o.
  EXPECT_EQ(borrower.slotTableOwned, 0u);
  EXPECT_EQ(borrower.slotDrawingFlag, 2u);
}

TEST_F(Object2DBuildTest, TheResetPutsTheDisplayStateBack) {
  Object2D o(0);
  o.imageList = &list_;
  Load(&o, {ElementSpec(1004, 1, "t"), ElementSpec(2000, 0, "q")});
  o.elementTable[0].contentFlag = 1;
  Build2DObjectFromResource(&o, 0, 0);
  Scene2DElement& e = o.elementTable[1];
  e.hidden = 1;
  e.tint[2] = 0.5f;
  e.numberShown = 1;
  e.numberValue = 12;
  e.caseMode = 2;
  e.animatedOffset.x = 3.0f;
  o.nodeTable[0].hidden = 1;
  o.nodeTable[0].colourFactors[1] = 0.0f;
  o.nodeTable[0].translation.x = 9.0f;
  // An overwritten id does not last: the reset looks up word 0 again and restores 20001.
  o.elementTable[0].contentId = 5;
  Reset2DObjectDisplay(&o);
  EXPECT_EQ(e.hidden, 0u);
  EXPECT_EQ(e.tint[2], draw2d_data::kUnitConstant);
  EXPECT_EQ(e.numberShown, 0u);
  EXPECT_EQ(e.numberValue, 12);         // kept
  EXPECT_EQ(e.animatedOffset.x, 3.0f);  // kept
  EXPECT_EQ(e.caseMode, 0);
  EXPECT_EQ(o.nodeTable[0].hidden, 0u);
  EXPECT_EQ(o.nodeTable[0].colourFactors[1], draw2d_data::kUnitConstant);
  EXPECT_EQ(o.nodeTable[0].translation.x, 9.0f);  // kept
  EXPECT_EQ(o.elementTable[0].contentId, 20001);  // fetched again
  EXPECT_EQ(e.contentId, -1);
}

}  // namespace
