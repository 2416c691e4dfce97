// Screen set B's scene singletons on their own: the controller's kind table
// and pictures, the overlay root's records, its finish and its idle test.
#include <gtest/gtest.h>

#include "engine/core/heap_object.h"
#include "screens/manager/display_slot_hub.h"
#include "screens/set_b/scene/screen_set_b_controller.h"
#include "screens/set_b/scene/screen_set_b_overlay_root.h"
#include "screens/set_b/set_b_data.h"
#include "screens/set_b/tests/set_b_world.h"
#include "screens/set_common/panel_elements.h"
#include "screens/set_common/scene_glow_binding.h"
#include "screens/set_common/screen_set_common_data.h"
#include "ui/draw2d/object2d.h"
#include "ui/draw2d/scene2d_records.h"
#include "ui/scene2d/scene2d_resource.h"

namespace {

namespace sbd = set_b_data;

class SetBSingletonsTest : public set_b_test::SetBWorld {
 protected:
  // The scene built as the sequence's code 2 builds it.
  void SetUp() override {
    SetBWorld::SetUp();
    if (!HasFatalFailure()) Build2DObjectFromResource(SetBScene(), 0, 0);
  }
  void TearDown() override {
    TakeDownPanelWorld();
    SetBWorld::TearDown();
  }
};

TEST_F(SetBSingletonsTest, TheControllerStartsWithTheKindTableResetAndDeletingItClearsItsGlobal) {
  CreateScreenSetBController();
  ScreenSetBController* c = gScreenSetBController;
  ASSERT_NE(c, nullptr);
  for (int32_t row = 0; row < sbd::kPanelKinds; ++row)
    for (int32_t col = 0; col < sbd::kKindTableWords; ++col) {
      const bool reset = col == sbd::kKindResetColumnA || col == sbd::kKindResetColumnB;
      EXPECT_EQ(c->kindTable[row][col], reset ? -1 : 0) << row << "," << col;
    }
  for (const int32_t w : c->sharedRow) EXPECT_EQ(w, 0);
  EXPECT_EQ(c->wordA, 0);
  EXPECT_EQ(c->changedFlag, 0);
  // Picture 51 is the controller's last member.
  EXPECT_EQ(reinterpret_cast<const char*>(&c->pictures[sbd::kPictureCount - 1] + 1),
            reinterpret_cast<const char*>(c) + sizeof(ScreenSetBController));
  ScreenSetBControllerDelete(c, 1);
  EXPECT_EQ(gScreenSetBController, nullptr);
}

// While the controller exists the set's scene has its glow binding:
// the glow name and a block of four handles, one per glow picture
// name (the test scene has none of those pictures, so none is found); when
// the controller goes the scene keeps neither, so its next bind does not
// read the freed controller's block.
TEST_F(SetBSingletonsTest, TheControllerGivesTheSceneItsGlowBindingAndTakesItBack) {
  Scene2DResource* table = gDisplaySlotHub->slotTable[sbd::kDisplaySlot];
  ASSERT_NE(table, nullptr);
  CreateScreenSetBController();
  ASSERT_NE(gScreenSetBController, nullptr);
  EXPECT_STREQ(table->specialName, screen_set_common_data::kGlowEntryName);
  ASSERT_NE(table->specialHandles, nullptr);
  for (int32_t k = 0; k < kSceneGlowHandles; ++k) {
    HandleRef found{0, nullptr};
    FindScene2DResource(&found, table, screen_set_common_data::kGlowPictureNames[k]);
    EXPECT_EQ(table->specialHandles[k].handle, found.handle) << k;
  }
  ScreenSetBControllerDelete(gScreenSetBController, 1);
  gScreenSetBController = nullptr;
  EXPECT_EQ(table->specialHandles, nullptr);
  EXPECT_EQ(table->specialName[0], 0);
}

TEST_F(SetBSingletonsTest, PictureNamesAreDistinctAndOutsideTheTableEmpty) {
  for (int32_t a = 0; a < sbd::kPictureCount; ++a) {
    EXPECT_STRNE(ControllerPictureName(a), "");
    for (int32_t b = a + 1; b < sbd::kPictureCount; ++b)
      EXPECT_STRNE(ControllerPictureName(a), ControllerPictureName(b));
  }
  EXPECT_STREQ(ControllerPictureName(-1), "");
  EXPECT_STREQ(ControllerPictureName(sbd::kPictureCount), "");
}

TEST_F(SetBSingletonsTest, TheOverlayRootIsMadeOnceAndShowsTheOverlayRecords) {
  panel_elements::SetHidden(SetBScene(), 5, 1);
  CreateScreenSetBOverlayRoot(sbd::kSceneHeap);
  ScreenSetBOverlayRoot* root = gScreenSetBOverlayRoot;
  ASSERT_NE(root, nullptr);
  CreateScreenSetBOverlayRoot(sbd::kSceneHeap);
  EXPECT_EQ(gScreenSetBOverlayRoot, root);
  ASSERT_NE(root->fadeLayer, nullptr);
  ASSERT_NE(root->paramHolder, nullptr);
  for (int32_t r = sbd::kOverlayShownFirst; r <= sbd::kOverlayShownLast; ++r) EXPECT_EQ(Hidden(r), 0u) << r;
  EXPECT_EQ(Hidden(sbd::kOverlayHiddenRecord), 1u);
  EXPECT_EQ(root->paramHolder->shown, 1);
  EXPECT_EQ(root->paramHolder->comparing, 1);
  for (const ParamHolderEntry* e : root->paramHolder->entries) {
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->kind, 0);
    for (const int32_t id : e->ids) EXPECT_EQ(id, -1);
  }
}

TEST_F(SetBSingletonsTest, TheIdleTestWaitsForBothLayersToRunOut) {
  EXPECT_EQ(OverlayRootIdle(), 1);  // no root
  CreateScreenSetBOverlayRoot(sbd::kSceneHeap);
  ScreenSetBOverlayRoot* root = gScreenSetBOverlayRoot;
  struct Case {
    int32_t fade, holder, idle;
  };
  for (const Case c : {Case{3, 4, 0}, Case{4, 3, 0}, Case{4, 4, 1}, Case{7, 5, 1}, Case{0, 0, 0}}) {
    root->fadeLayer->closeCount = c.fade;
    root->paramHolder->stage = c.holder;
    EXPECT_EQ(OverlayRootIdle(), c.idle) << c.fade << " " << c.holder;
  }
  DeleteOverlayRoot();
  EXPECT_EQ(gScreenSetBOverlayRoot, nullptr);
  DeleteOverlayRoot();
  EXPECT_EQ(gScreenSetBOverlayRoot, nullptr);
}

TEST_F(SetBSingletonsTest, TheFinishStartsOnlyLayersThatHaveNotStarted) {
  OverlayRootFinish();  // no root: nothing
  CreateScreenSetBOverlayRoot(sbd::kSceneHeap);
  ScreenSetBOverlayRoot* root = gScreenSetBOverlayRoot;
  OverlayRootFinish();
  EXPECT_EQ(root->fadeLayer->closeCount, 1);
  EXPECT_EQ(root->paramHolder->stage, 1);
  EXPECT_EQ(root->paramHolder->comparing, 0);
  root->fadeLayer->closeCount = 2;
  root->paramHolder->stage = 2;
  OverlayRootFinish();
  EXPECT_EQ(root->fadeLayer->closeCount, 2);
  EXPECT_EQ(root->paramHolder->stage, 2);
  // Frames run both fades out; each layer then counts to 4.
  for (int32_t f = 0; f < 200 && OverlayRootIdle() == 0; ++f) Frame();
  EXPECT_EQ(OverlayRootIdle(), 1);
}

TEST_F(SetBSingletonsTest, AMissingLayerIsSkippedAndCountsAsRunOut) {
  CreateScreenSetBOverlayRoot(sbd::kSceneHeap);
  ScreenSetBOverlayRoot* root = gScreenSetBOverlayRoot;
  DeleteHeapObject(root->paramHolder, 1);
  root->paramHolder = nullptr;
  OverlayRootFinish();
  EXPECT_EQ(root->fadeLayer->closeCount, 1);
  root->fadeLayer->closeCount = sbd::kOverlayFinished;
  EXPECT_EQ(OverlayRootIdle(), 1);
  EXPECT_EQ(GetScreenSetBParamHolder(), nullptr);
}

}  // namespace
