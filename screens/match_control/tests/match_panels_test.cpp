// The panels of the match menu: the banner's loading and release over
// frames, its animation choice by selected id, the menu's load control of
// the banner and the variant counter, the text panel's nine lines, its job
// step and what it draws, the item table's flags and the fade of the menu.
#include <gtest/gtest.h>

#include <string>

#include "engine/records/record_layouts.h"
#include "match/ring/front_end_link.h"
#include "match/state/item_flag_block.h"
#include "render/context/render_interface.h"
#include "render/render_passes.h"
#include "screens/match_control/match_control_data.h"
#include "screens/match_control/menu_panels.h"
#include "screens/match_control/tests/match_test_support.h"
#include "ui/draw2d/object2d.h"
#include "ui/draw2d/tests/draw2d_call_log.h"
#include "ui/scene2d/scene2d_resource.h"

namespace mt = match_data;

namespace {

class MatchPanelsTest : public match_test::MatchFixture {
 protected:
  void SetUp() override {
    MatchFixture::SetUp();
    gRenderInterface = &renderInterface_;
    ClearDraw2DObjectCalls();
  }
  void TearDown() override {
    gRenderInterface = nullptr;
    MatchFixture::TearDown();
  }
  // Runs the banner's frames until its load state is reached (at most n).
  void FrameUntil(BannerPanel* panel, BannerLoadState state, int32_t n = 4) {
    for (int32_t i = 0; i < n && panel->loadState != state; ++i) BannerPanelFrameStep(panel);
  }
  // A banner loaded through its states by hand (the table and the 2D
  // object's resource arrive).
  BannerPanel* LoadedBanner() {
    CreateBannerPanel(0, 1, mt::kBannerGroupOutside);
    BannerPanel* panel = gBannerPanel;
    if (panel == nullptr) return nullptr;
    BannerStartLoad(panel);
    BannerPanelFrameStep(panel);
    if (panel->scene2dExtra != nullptr) panel->scene2dExtra->built = 1;
    BannerPanelFrameStep(panel);
    if (panel->scene2d != nullptr) panel->scene2d->loadedFlag = 1;
    BannerPanelFrameStep(panel);
    return panel;
  }

  RenderInterface renderInterface_{nullptr};
};

TEST_F(MatchPanelsTest, TheBannerLoadsOverFramesAndFreesItsObjectsOnTheSecondReleaseFrame) {
  CreateBannerPanel(0, 1, mt::kBannerGroupOutside);
  BannerPanel* panel = gBannerPanel;
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->loadState, BannerLoadState::kUnloaded);
  BannerStartLoad(panel);
  EXPECT_EQ(panel->loadState, BannerLoadState::kLoadTable);
  EXPECT_EQ(panel->needsRefresh, 0u);
  EXPECT_EQ(IsBannerLoading(panel), 1);
  BannerPanelFrameStep(panel);
  EXPECT_EQ(panel->loadState, BannerLoadState::kBuildObject);
  ASSERT_NE(panel->scene2dExtra, nullptr);
  // The 2D object waits for the table.
  BannerPanelFrameStep(panel);
  EXPECT_EQ(panel->loadState, BannerLoadState::kBuildObject);
  panel->scene2dExtra->built = 1;
  BannerPanelFrameStep(panel);
  EXPECT_EQ(panel->loadState, BannerLoadState::kAwaitResource);
  ASSERT_NE(panel->scene2d, nullptr);
  BannerPanelFrameStep(panel);
  EXPECT_EQ(panel->loadState, BannerLoadState::kAwaitResource);
  panel->scene2d->loadedFlag = 1;
  BannerPanelFrameStep(panel);
  EXPECT_EQ(panel->loadState, BannerLoadState::kReady);
  EXPECT_EQ(IsBannerReady(panel), 1);
  EXPECT_EQ(panel->needsRefresh, 1u);
  // A start while shown does nothing; the release takes two frames.
  BannerStartLoad(panel);
  EXPECT_EQ(panel->loadState, BannerLoadState::kReady);
  BannerStartRelease(panel);
  EXPECT_EQ(panel->loadState, BannerLoadState::kUnload);
  BannerPanelFrameStep(panel);
  EXPECT_NE(panel->scene2d, nullptr);
  BannerPanelFrameStep(panel);
  EXPECT_EQ(panel->scene2d, nullptr);
  EXPECT_EQ(panel->scene2dExtra, nullptr);
  EXPECT_EQ(IsBannerReleased(panel), 1);
  BannerStartRelease(panel);  // outside state 4: nothing
  EXPECT_EQ(panel->loadState, BannerLoadState::kReleased);
  BannerStartLoad(panel);  // released: loads again
  EXPECT_EQ(panel->loadState, BannerLoadState::kLoadTable);
}

TEST_F(MatchPanelsTest, APlayOnALoadingBannerChangesNothing) {
  CreateBannerPanel(0, 1, mt::kBannerGroupOutside);
  BannerStartLoad(gBannerPanel);
  PlayBannerAnim(gBannerPanel, 3);
  EXPECT_EQ(gBannerPanel->animIndex, 6);
}

TEST_F(MatchPanelsTest, TheSelectedIdChoosesTheBannerAnimation) {
  BannerPanel* panel = LoadedBanner();
  ASSERT_NE(panel, nullptr);
  ASSERT_EQ(panel->loadState, BannerLoadState::kReady);
  struct Case {
    int32_t code;
    int32_t from;
    int32_t anim;  // -1: the banner hides
  };
  const Case cases[] = {
      {0, 0, 1},    {0, 2, 1},    {0, 4, -1},   {5, 1, 0},    {5, 0, 0},    {5, 3, 4},
      {5, 5, 4},    {5, 4, 2},    {1319, 0, 3}, {1319, 1, 5}, {1320, 2, 1}, {1320, 1, -1},
      {1321, 2, 3}, {1136, 0, 3}, {1137, 0, 1}, {2134, 3, 5}, {2135, 0, 1}, {1300, 2, 3},
  };
  for (const Case& c : cases) {
    panel->animIndex = c.from;
    panel->needsRefresh = 1;
    SelectBannerAnimForId(nullptr, c.code);
    if (c.anim < 0) {
      EXPECT_EQ(panel->needsRefresh, 0u) << c.code << " from " << c.from;
      EXPECT_EQ(panel->animIndex, c.from);
    } else {
      EXPECT_EQ(panel->needsRefresh, 1u) << c.code;
      EXPECT_EQ(panel->animIndex, c.anim) << c.code << " from " << c.from;
    }
  }
}

TEST_F(MatchPanelsTest, TheMenusLoadStepMakesOrReplacesTheBanner) {
  MatchMenuControl* c = MakeControl();
  ASSERT_NE(c, nullptr);
  // No banner: made in step 3, shown in step 4.
  EXPECT_EQ(BannerLoadStep(c), 0);
  EXPECT_EQ(c->bannerState, MatchMenuControl::BannerStep::kEnsurePanel);
  EXPECT_EQ(BannerLoadStep(c), 0);
  ASSERT_NE(gBannerPanel, nullptr);
  EXPECT_EQ(c->createdBanner, 1);
  EXPECT_EQ(gBannerPanel->loadState, BannerLoadState::kLoadTable);
  EXPECT_EQ(c->bannerState, MatchMenuControl::BannerStep::kAwaitReady);
  EXPECT_EQ(BannerLoadStep(c), 0);
  gBannerPanel->loadState = BannerLoadState::kReady;
  EXPECT_EQ(BannerLoadStep(c), 1);
  EXPECT_EQ(c->bannerState, MatchMenuControl::BannerStep::kShown);
  EXPECT_EQ(BannerLoadStep(c), 1);
  // A released banner is deleted and made again.
  c->bannerState = MatchMenuControl::BannerStep::kIdle;
  gBannerPanel->loadState = BannerLoadState::kReleased;
  EXPECT_EQ(BannerLoadStep(c), 0);
  EXPECT_EQ(gBannerPanel, nullptr);
  EXPECT_EQ(c->bannerState, MatchMenuControl::BannerStep::kEnsurePanel);
  // A loading banner is waited for, then released and replaced.
  BannerLoadStep(c);
  c->bannerState = MatchMenuControl::BannerStep::kGone;
  EXPECT_EQ(BannerLoadStep(c), 0);
  EXPECT_EQ(c->bannerState, MatchMenuControl::BannerStep::kAwaitLoadToRelease);
  gBannerPanel->loadState = BannerLoadState::kReady;
  BannerLoadStep(c);
  EXPECT_EQ(c->bannerState, MatchMenuControl::BannerStep::kAwaitRelease);
  EXPECT_EQ(gBannerPanel->loadState, BannerLoadState::kUnload);
  gBannerPanel->loadState = BannerLoadState::kReleased;
  BannerLoadStep(c);
  EXPECT_EQ(c->bannerState, MatchMenuControl::BannerStep::kEnsurePanel);
  EXPECT_EQ(gBannerPanel, nullptr);
  // A banner pointer emptied meanwhile makes the steps make it again.
  c->bannerState = MatchMenuControl::BannerStep::kAwaitLoadToRelease;
  BannerLoadStep(c);
  EXPECT_EQ(c->bannerState, MatchMenuControl::BannerStep::kEnsurePanel);
  // In the match the banner draws in group 50.
  EnterSequence(kMatchSessionSequenceId);
  EnsureBannerPanel(c);
  ASSERT_NE(gBannerPanel, nullptr);
  EXPECT_EQ(static_cast<ManagerJobPart*>(gBannerPanel)->group, mt::kBannerGroupInMatch);
  LeaveSequence();
  EnsureBannerPanel(c);
  EXPECT_EQ(static_cast<ManagerJobPart*>(gBannerPanel)->group, mt::kBannerGroupOutside);
}

TEST_F(MatchPanelsTest, TheVariantCounterAdvancesOnlyForAMenuThatMadeTheBanner) {
  *GetBannerVariantCounter() = 11;
  MatchMenuControl* c = MakeControl();
  c->createdBanner = 1;
  MatchMenuControlDelete(c, 1);
  EXPECT_EQ(*GetBannerVariantCounter(), 0);
  c = MakeControl();
  MatchMenuControlDelete(c, 1);
  EXPECT_EQ(*GetBannerVariantCounter(), 0);
  *GetBannerVariantCounter() = 4;
  c = MakeControl();
  c->createdBanner = 1;
  MatchMenuControlDelete(c, 1);
  EXPECT_EQ(*GetBannerVariantCounter(), 5);
  // The banner takes its variant from the counter (out of range: its heap).
  CreateBannerPanel(0, 1, mt::kBannerGroupOutside);
  EXPECT_EQ(gBannerPanel->variant, 5);
  DeleteBannerPanel();
  *GetBannerVariantCounter() = 12;
  CreateBannerPanel(3, 1, mt::kBannerGroupOutside);
  EXPECT_EQ(gBannerPanel->variant, 3);
}

TEST_F(MatchPanelsTest, TheBannerStepReleasesOnRequest) {
  MatchMenuControl* c = MakeControl();
  BannerPanel* panel = LoadedBanner();
  ASSERT_EQ(panel->loadState, BannerLoadState::kReady);
  c->bannerState = MatchMenuControl::BannerStep::kShown;
  c->bannerUnloadRequest = 1;
  BannerStep(c);
  EXPECT_EQ(c->bannerState, MatchMenuControl::BannerStep::kReleasing);
  EXPECT_EQ(panel->loadState, BannerLoadState::kUnload);
  EXPECT_EQ(c->bannerUnloadRequest, 0);
  BannerStep(c);
  EXPECT_EQ(c->bannerState, MatchMenuControl::BannerStep::kReleasing);
  FrameUntil(panel, BannerLoadState::kReleased);
  BannerStep(c);
  EXPECT_EQ(c->bannerState, MatchMenuControl::BannerStep::kGone);
  EXPECT_EQ(gBannerPanel, nullptr);
}

TEST_F(MatchPanelsTest, TheTextPanelFillsNineLinesAndDropsTheRest) {
  std::string text;
  for (int32_t i = 0; i < 12; ++i) text += "line " + std::to_string(i) + (i < 11 ? "\n" : "");
  texts_.texts[uint32_t(mt::kPromptTextId)] = text;
  MenuTextPanel* panel =
      ConstructMenuTextPanel(AllocHeapBlock(uint32_t(sizeof(MenuTextPanel)), kAllocObject));
  ASSERT_NE(panel, nullptr);
  FillPanelTextLines(panel);
  for (int32_t i = 0; i < mt::kPanelLines; ++i)
    EXPECT_EQ(std::string(panel->lines[i]), "line " + std::to_string(i));
  texts_.texts[uint32_t(mt::kPromptTextId)] = "one line";
  std::memset(panel->lines, 0, sizeof panel->lines);
  FillPanelTextLines(panel);
  EXPECT_EQ(std::string(panel->lines[0]), "one line");
  EXPECT_EQ(panel->lines[1][0], 0);
  DeleteMenuTextPanel(panel, 1);
}

TEST_F(MatchPanelsTest, TheTextPanelShowsOnceLoadedAndItsJobDrawsOrFades) {
  MenuTextPanel* panel =
      ConstructMenuTextPanel(AllocHeapBlock(uint32_t(sizeof(MenuTextPanel)), kAllocObject));
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(static_cast<ManagerJobPart*>(panel)->enabled.load(), 0u);
  // Not loaded: nothing.
  ScenePanelShow(panel);
  EXPECT_EQ(panel->ready.load(), 0u);
  panel->sceneObjectExtra->built = 1;
  ScenePanelShow(panel);
  EXPECT_EQ(panel->ready.load(), 0u);
  panel->sceneObject->loadedFlag = 1;
  ScenePanelShow(panel);
  EXPECT_EQ(panel->ready.load(), 1u);
  EXPECT_EQ(static_cast<ManagerJobPart*>(panel)->enabled.load(), 1u);
  EXPECT_EQ(panel->state, 1);
  // Not shown yet: the job does nothing.
  panel->sceneObject->builtFlag = 1;
  MenuTextPanelJobStep(panel);
  EXPECT_TRUE(Draw2DObjectCalls().empty());
  ShowPanelText(panel);
  EXPECT_EQ(panel->fading.load(), 1u);
  EXPECT_EQ(panel->fadeParams.enabled.load(), 1u);
  // While the fade runs the job follows it; a selection stops it at once.
  MatchMenuControl* c = MakeControl();
  c->selectedId = 3;
  MenuTextPanelJobStep(panel);
  EXPECT_EQ(panel->fading.load(), 0u);
  EXPECT_EQ(panel->fadeParams.enabled.load(), 0u);
  // A second show only keeps it visible.
  ShowPanelText(panel);
  EXPECT_EQ(panel->fading.load(), 0u);
  // Then it draws its scene.
  MenuTextPanelJobStep(panel);
  ASSERT_EQ(Draw2DObjectCalls().size(), 1u);
  EXPECT_EQ(Draw2DObjectCalls()[0].object, panel->sceneObject);
  EXPECT_EQ(Draw2DObjectCalls()[0].nodeIndex, -1);
  // A pending change of the record store fills the lines instead.
  StoreBE32(GetRecordStoreStatics() + RecordStaticsLayout::kChangedWord, 1);
  EXPECT_EQ(IsMenuTextPanelReady(panel), 1);
  MenuTextPanelJobStep(panel);
  EXPECT_EQ(panel->linesFilled, 1u);
  EXPECT_EQ(Draw2DObjectCalls().size(), 1u);
  panel->sceneObject->builtFlag = 0;
  DeleteMenuTextPanel(panel, 1);
}

TEST_F(MatchPanelsTest, TheItemTableMirrorsTheItemFlags) {
  uint8_t* statics = GetRecordStoreStatics();
  SetItemFlagByte(statics, 0, 3);
  SetItemFlagByte(statics, 88, 9);
  MenuItemTable table;
  EXPECT_EQ(MenuItemFlag(&table, 0), 3);
  EXPECT_EQ(MenuItemFlag(&table, 88), 9);
  SetItemFlagByte(statics, 0, 4);
  EXPECT_EQ(MenuItemFlag(&table, 0), 3);
  RefreshMenuItemFlags(&table);
  EXPECT_EQ(MenuItemFlag(&table, 0), 4);
  ClearItemFlags(statics);
  ResetItemFlagHeader(statics);
  RefreshMenuItemFlags(&table);
  EXPECT_EQ(MenuItemFlag(&table, 88), 0);
  EXPECT_EQ(LoadBE16(statics + RecordStaticsLayout::kItemFlagBlock), 100);
  FreeMenuItems(&table);
  EXPECT_EQ(table.items, nullptr);
}

TEST_F(MatchPanelsTest, TheFadeMovesByItsStepAndCountsTheFloorFrames) {
  MatchMenuControl* c = MakeControl();
  SetObjectOpening(static_cast<MatchMenuStatePart*>(c));
  OverlayActiveWord = 0;
  // At the floor with no step every run counts a floor frame; more than
  // two settle the fade.
  for (int32_t run = 1; run <= 4; ++run) {
    MatchControlJobRun(c);
    EXPECT_EQ(c->phase.load(), run);
    EXPECT_EQ(IsMenuPhaseDone(c), run > 2 ? 1 : 0) << run;
  }
  EXPECT_EQ(IsMatchFadeActive(c), 0);
  // Opening: the level rises to the top and no further; the overlay word
  // holds the pads while it is above the floor.
  StartMenuTransitionAlt(c);
  EXPECT_EQ(IsMatchFadeActive(c), 1);
  for (int32_t run = 0; run < 40; ++run) MatchControlJobRun(c);
  EXPECT_EQ(c->transitionLevel.load(), mt::kFadeTop);
  EXPECT_EQ(c->phase.load(), 0);
  EXPECT_EQ(OverlayActiveWord.load(), 1);
  // Closing: down to the floor, where the floor frames count again.
  StartMenuTransition(c);
  for (int32_t run = 0; run < 40; ++run) MatchControlJobRun(c);
  EXPECT_EQ(c->transitionLevel.load(), mt::kZero);
  EXPECT_GT(c->phase.load(), 2);
  EXPECT_EQ(OverlayActiveWord.load(), 0);
  // A word of 2 set elsewhere is left alone.
  OverlayActiveWord = 2;
  MatchControlJobRun(c);
  EXPECT_EQ(OverlayActiveWord.load(), 2);
  OverlayActiveWord = 0;
  // In state 0 the level holds and the floor frames do not move.
  SetObjectIdle(static_cast<MatchMenuStatePart*>(c));
  const int32_t floor = c->phase;
  MatchControlJobRun(c);
  EXPECT_EQ(c->phase.load(), floor);
}

TEST_F(MatchPanelsTest, TheFullScreenPassCoversTheRestartOnlyInTheMatch) {
  MatchMenuControl* c = MakeControl();
  FrontEndLink stage;
  stage.stateWord = 5;
  FrontEndLinkHolder holder{0, &stage};
  gFrontEndLinkHolder = &holder;
  c->returnFlag = 1;
  const uint32_t before = RenderPassJobADraws().draws;
  DrawMatchFullScreenPass(c);  // outside the match
  EXPECT_EQ(RenderPassJobADraws().draws, before);
  EnterSequence(kMatchSessionSequenceId);
  DrawMatchFullScreenPass(c);
  EXPECT_EQ(RenderPassJobADraws().draws, before + 1);
  EXPECT_EQ(RenderPassJobADraws().colour[3], 255);
  stage.stateWord = 9;
  DrawMatchFullScreenPass(c);
  EXPECT_EQ(RenderPassJobADraws().draws, before + 1);
  c->returnFlag = 0;
  stage.stateWord = 5;
  DrawMatchFullScreenPass(c);
  EXPECT_EQ(RenderPassJobADraws().draws, before + 1);
  gFrontEndLinkHolder = nullptr;
}

}  // namespace
