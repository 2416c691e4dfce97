#include <gtest/gtest.h>

#include "match/motion/scene_resync.h"
#include "runtime/xapi/xnotify.h"
#include "screens/ingame/fighter_gauge_panel.h"
#include "screens/ingame/tests/flow_test_support.h"
#include "screens/ingame_screens/menus/in_game_menu.h"
#include "screens/ingame_screens/menus/pause_menu_controller.h"
#include "screens/ingame_screens/round_clock.h"

namespace {

using FlowActors = FlowTest;

TEST_F(FlowActors, ListTakesEmptyAndRejectedEntriesAsZeroAndSkipsLeftOutSlots) {
  struct Case {
    bool first;        // entry 0 present
    int32_t role0;     // its role code
    bool leftOut0;     // its root slot is left out of the flow
    Actor* expected0;  // list entry 0 (1 = fighter 1)
    int expected1;     // list entry 1: 0 none, 1 fighter 1
    uint32_t count;
  };
  Actor* const a0 = actors_[0].get();
  Actor* const a1 = actors_[1].get();
  const Case cases[] = {
      {false, 0, false, nullptr, 1, 2}, {true, 1, false, nullptr, 1, 2}, {true, 2, false, a0, 1, 2},
      {true, 3, false, a0, 1, 2},       {true, 0, true, a1, 0, 1},
  };
  for (const Case& c : cases) {
    a0->roleCode = c.role0;
    a0->rootSlotIndex = c.leftOut0 ? 4 : -1;
    root_->slotTable.slots[0][4].SetU32(FlowRootSlotLayout::kKindWord, kRootSlotKindLeftOut);
    Actor* const actors[2] = {c.first ? a0 : nullptr, a1};
    BuildFlowActorList(flow_, actors, 2);
    EXPECT_EQ(flow_->actorList[0], c.expected0) << c.role0;
    EXPECT_EQ(flow_->actorList[1], c.expected1 == 1 ? a1 : nullptr) << c.role0;
    EXPECT_EQ(flow_->actorCount, c.count) << c.role0;
  }
  BuildFlowActorList(flow_, nullptr, 2);
  EXPECT_EQ(flow_->actorCount, 0u);
  EXPECT_EQ(flow_->fighterPanels[0]->fighter, nullptr);
  EXPECT_EQ(flow_->fighterPanels[0]->drawFlag, 0u);
}

TEST_F(FlowActors, SideFlagsFollowRoleTwoSideWords) {
  actors_[0]->roleCode = 2;
  actors_[0]->sideWord = 3;
  actors_[1]->roleCode = 2;
  actors_[1]->sideWord = 2;
  Actor* const actors[2] = {actors_[0].get(), actors_[1].get()};
  BuildFlowActorList(flow_, actors, 2);
  EXPECT_EQ(flow_->sideFlags[0], 1u);
  EXPECT_EQ(flow_->sideFlags[1], 0u);
  EXPECT_EQ(flow_->fighterPanels[0]->sideBit, 1u);
  EXPECT_EQ(flow_->fighterPanels[0]->side, 1);
  EXPECT_EQ(flow_->fighterPanels[1]->sideBit, 0u);
}

TEST_F(FlowActors, PanelsMatchTheirActorsByControllerOrComputerIndex) {
  Frame();
  FighterGaugePanel* panel = flow_->fighterPanels[0];
  ASSERT_EQ(panel->fighter, actors_[0].get());
  EXPECT_EQ(PanelMatchesActor(flow_, panel, actors_[0].get()), 1u);
  EXPECT_EQ(PanelMatchesActor(flow_, panel, actors_[1].get()), 0u);
  // The controller changed hands: the next update rebuilds and rebinds.
  actors_[0]->controllerWord = 1;
  EXPECT_EQ(PanelMatchesActor(flow_, panel, actors_[0].get()), 0u);
  actors_[0]->playerWord = 1;
  Frame();
  EXPECT_EQ(panel->displayIndex, 1);
  EXPECT_EQ(PanelMatchesActor(flow_, panel, actors_[0].get()), 1u);
  // Both computer controlled: only display index 6 matches.
  actors_[0]->computerControlled = 1;
  actors_[1]->computerControlled = 1;
  EXPECT_EQ(PanelMatchesActor(flow_, panel, actors_[0].get()), 0u);
  Frame();
  EXPECT_EQ(panel->displayIndex, kComputerDisplayIndex);
  EXPECT_EQ(PanelMatchesActor(flow_, panel, actors_[0].get()), 1u);
  EXPECT_EQ(flow_->controllerSlotFlags[0], 0u);
  // The root part's first word makes any bound actor match.
  actors_[0]->computerControlled = 0;
  root_->lastPart.sharedFrameMode = 1;
  EXPECT_EQ(PanelMatchesActor(flow_, panel, actors_[0].get()), 1u);
}

TEST_F(FlowActors, FindFighterPanelAndTheFighterEntryPoints) {
  EXPECT_EQ(FindFighterPanel(flow_, nullptr), nullptr);  // even with unbound panels
  Frame();
  EXPECT_EQ(FindFighterPanel(flow_, actors_[1].get()), flow_->fighterPanels[1]);
  QueueFighterNotice(actors_[1].get(), 3, 20);
  EXPECT_EQ(flow_->fighterPanels[1]->notices.queue.count, 1u);
  actors_[1]->tableIndex = 2;  // no fighter panel on that slot
  QueueFighterNotice(actors_[1].get(), 3, 20);
  EXPECT_EQ(flow_->fighterPanels[1]->notices.queue.count, 1u);

  FighterRecordHolder holder;
  actors_[0]->recordHolder = &holder;
  FeedFighterPanel(actors_[0].get());
  EXPECT_EQ(flow_->fighterPanels[0]->bannerState, kBannerHidden);  // record 0: none
  holder.currentRecord = 7;
  FlowObjectListStep();
  EXPECT_EQ(flow_->fighterPanels[0]->bannerCode, 7u);
  EXPECT_EQ(flow_->fighterPanels[0]->bannerState, kBannerRising);
  InGameFlowHolder = nullptr;
  holder.currentRecord = 8;
  FeedFighterPanel(actors_[0].get());
  EXPECT_EQ(flow_->fighterPanels[0]->bannerCode, 7u);
  InGameFlowHolder = flow_;
}

TEST_F(FlowActors, ResetReturnsToTheFightEvenWithAnOverlayObject) {
  OpenInterruptOverlay(flow_, 2, 0);
  flow_->stateCode = kFlowFinished;
  ResetFlowOverlay(flow_);
  EXPECT_EQ(flow_->stateCode, kFlowFight);
  EXPECT_EQ(flow_->savedStateCode, kFlowFight);
  EXPECT_EQ(flow_->overlayKind, kOverlayNone);
  EXPECT_NE(flow_->interruptOverlay, nullptr);
  EXPECT_EQ(flow_->sideFlags[0], 0u);
  EXPECT_EQ(flow_->controllerSlotFlags[0], 0u);
}

// Between fights the console's interface opens and closes (the start-up's
// boxes after a return to the title) while no fight pumps the listener: the
// reset for the next fight drops those notices, so its first frame opens no
// pause; a guide opened after the reset still does.
TEST_F(FlowActors, GuideNoticesFromBeforeTheResetOpenNoPause) {
  Frame();
  FightActiveWord = 0;
  zorn::xapi::PostNotification(XN_SYS_UI, 1);
  zorn::xapi::PostNotification(XN_SYS_UI, 0);
  Frame();
  EXPECT_EQ(zorn::xapi::PendingNotificationCount(FlowListenerHandle), 2u);
  ResetFlowOverlay(flow_);
  FightActiveWord = 1;
  Frame();
  EXPECT_EQ(flow_->stateCode, kFlowFight);
  EXPECT_EQ(flow_->systemUiPauseFlag, 0u);
  EXPECT_EQ(zorn::xapi::PendingNotificationCount(FlowListenerHandle), 0u);
  zorn::xapi::PostNotification(XN_SYS_UI, 1);
  Frame();
  EXPECT_EQ(flow_->stateCode, kFlowPause);
}

// The reset for a round or a match sends the round clock back to its wait
// for the round's first frame, from its final showing of a round's last
// seconds too.
TEST_F(FlowActors, ResetSendsTheRoundClockBackToItsWait) {
  Frame();
  ASSERT_NE(flow_->timerDisplay, nullptr);
  flow_->timerDisplay->state = 2;
  flow_->timerDisplay->fadeMode = 1;
  ResetFlowOverlay(flow_);
  EXPECT_EQ(flow_->timerDisplay->state, 0);
  EXPECT_EQ(flow_->timerDisplay->fadeMode, 0);
}

TEST_F(FlowActors, GuideOpensThePauseMenuAndClosingClearsTheFlag) {
  Frame();
  zorn::xapi::PostNotification(XN_SYS_UI, 1);
  Frame();
  ASSERT_EQ(flow_->stateCode, kFlowPause);
  EXPECT_EQ(flow_->systemUiPauseFlag, 1u);
  EXPECT_EQ(flow_->pauseMenu->systemUiWord, 1u);
  ASSERT_NE(flow_->pauseMenu->activeMenu, nullptr);
  EXPECT_EQ(flow_->pauseMenu->activeMenu->menuKind, 0);
  EXPECT_EQ(flow_->pauseMenu->ownerCode, 0);
  zorn::xapi::PostNotification(XN_SYS_UI, 0);
  Frame();
  EXPECT_EQ(flow_->systemUiPauseFlag, 0u);
  EXPECT_EQ(flow_->stateCode, kFlowPause);
}

TEST_F(FlowActors, GuideInThePauseMenuOpensOnlyOverTheMainList) {
  Frame();
  buttons_[0].pausePressed = 1;
  Frame();
  buttons_[0].pausePressed = 0;
  ASSERT_EQ(flow_->stateCode, kFlowPause);
  PauseMenuController* menu = flow_->pauseMenu;
  ASSERT_NE(menu->activeMenu, nullptr);
  struct Case {
    int32_t menuState;  // the controller's
    bool withMenu;      // an active menu
    int32_t kind;       // its kind
    int32_t listState;  // its state
    bool opened;
  };
  const Case cases[] = {{2, true, 0, 2, true},
                        {2, true, 3, 2, false},
                        {2, true, 0, 0, false},
                        {2, false, 0, 0, false},
                        {3, true, 0, 2, false}};
  for (const Case& c : cases) {
    InGameMenu* active = menu->activeMenu;
    ASSERT_NE(active, nullptr);
    menu->state = c.menuState;
    active->menuKind = c.kind;
    active->state = c.listState;
    if (!c.withMenu) menu->activeMenu = nullptr;
    menu->ownerCode = -7;
    zorn::xapi::PostNotification(XN_SYS_UI, 1);
    EXPECT_EQ(PumpFlowNotifications(flow_), c.opened ? 1u : 0u);
    // An open starts again with the guide's controller as the owner.
    EXPECT_EQ(menu->ownerCode != -7, c.opened);
    EXPECT_EQ(zorn::xapi::PendingNotificationCount(FlowListenerHandle), 0u);
    if (!c.withMenu) menu->activeMenu = active;
    if (menu->activeMenu != nullptr) menu->activeMenu->menuKind = 0;
  }
}

TEST_F(FlowActors, GuideIsConsumedAndIgnoredWhenPausingIsOff) {
  Frame();
  struct Case {
    uint32_t mode;
    uint32_t localOnly;
  };
  for (const Case& c : {Case{kFlowModeReplay, 0}, Case{kFlowModeOnline, 0}, Case{kFlowModeFight, 1}}) {
    GameModeWord = c.mode;
    root_->lastPart.onlineSessionWord = c.localOnly;
    zorn::xapi::PostNotification(XN_SYS_UI, 1);
    Frame();
    EXPECT_EQ(flow_->stateCode, kFlowFight) << c.mode;
    EXPECT_EQ(flow_->systemUiPauseFlag, 0u);
    // The refused pump leaves the notification queued; the next pump that
    // listens takes it.
    EXPECT_EQ(zorn::xapi::PendingNotificationCount(FlowListenerHandle), 1u);
    zorn::xapi::PostNotification(XN_SYS_UI, 0);
    GameModeWord = kFlowModeFight;
    root_->lastPart.onlineSessionWord = 0;
    Frame();
    Frame();
    EXPECT_EQ(zorn::xapi::PendingNotificationCount(FlowListenerHandle), 0u);
    flow_->stateCode = kFlowFight;
  }
}

TEST_F(FlowActors, GuideChoosesTheFirstIncludedPresentParticipant) {
  Frame();
  for (int32_t e = 0; e < 6; ++e) {
    root_->slotTable.slots[0][e].SetU8(FlowRootSlotLayout::kExclusionByte, e < 2 ? 1 : 0);
    root_->slotTable.slots[0][e].SetU8(FlowRootSlotLayout::kParticipantByte, static_cast<uint8_t>(e));
  }
  Presence(3) = 1;
  zorn::xapi::PostNotification(XN_SYS_UI, 1);
  Frame();
  ASSERT_EQ(flow_->stateCode, kFlowPause);
  EXPECT_EQ(flow_->pauseMenu->ownerCode, 3);
  EXPECT_EQ(flow_->pauseMenu->flowWordC, 3u);
}

// A restarted set-up makes the fighters again: from its notice on the
// gauges follow no fighter and are not drawn, and the fight's next check
// binds them to the fighters the actor table holds then.
TEST_F(FlowActors, TheSetUpRestartLetsTheGaugesGoUntilTheFightBindsTheNewFighters) {
  Frame();
  for (uint32_t k = 0; k < 2; ++k) {
    ASSERT_EQ(flow_->fighterPanels[k]->fighter, actors_[k].get());
    ASSERT_EQ(flow_->fighterPanels[k]->drawFlag, 1u);
  }
  InGameFlowNotifyA(flow_);
  InGameFlowNotifyB(flow_);
  for (uint32_t k = 0; k < 2; ++k) {
    EXPECT_EQ(flow_->fighterPanels[k]->fighter, nullptr) << k;
    EXPECT_EQ(flow_->fighterPanels[k]->chp, nullptr) << k;
    EXPECT_EQ(flow_->fighterPanels[k]->drawFlag, 0u) << k;
    EXPECT_EQ(flow_->actorList[k], nullptr) << k;
  }
  EXPECT_EQ(flow_->actorCount, 0u);
  InGameFlowNotifyB(nullptr);  // no flow: nothing to let go of
  Frame();
  for (uint32_t k = 0; k < 2; ++k) {
    EXPECT_EQ(flow_->fighterPanels[k]->fighter, actors_[k].get()) << k;
    EXPECT_EQ(flow_->fighterPanels[k]->drawFlag, 1u) << k;
    EXPECT_EQ(flow_->actorList[k], actors_[k].get()) << k;
  }
}

}  // namespace

namespace {

TEST_F(FlowActors, TheSceneStartReachesTheFlowWhileItLives) {
  ASSERT_EQ(gSceneFlowPort.flow, flow_);
  Actor* const actors[2] = {actors_[0].get(), actors_[1].get()};
  actors_[0]->roleCode = 2;
  actors_[1]->roleCode = 2;
  gSceneFlowPort.fillActors(gSceneFlowPort.flow, actors, 2);
  EXPECT_EQ(flow_->actorList[0], actors_[0].get());
  EXPECT_EQ(flow_->actorCount, 2u);
  flow_->stateCode = kFlowFinished;
  gSceneFlowPort.resetOverlay(gSceneFlowPort.flow);
  EXPECT_EQ(flow_->stateCode, kFlowFight);
  DeleteInGameFlowTask(flow_, 1);
  flow_ = nullptr;
  EXPECT_EQ(gSceneFlowPort.flow, nullptr);
}

}  // namespace
