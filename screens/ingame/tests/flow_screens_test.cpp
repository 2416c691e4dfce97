#include <gtest/gtest.h>

#include "engine/records/settled_result.h"
#include "online/frontend/tests/lobby_table_stub.h"
#include "online/per_user_online_table.h"
#include "screens/ingame/fighter_gauge_panel.h"
#include "screens/ingame/flow_announcer.h"
#include "screens/ingame/flow_status_banner.h"
#include "screens/ingame/intro_display.h"
#include "screens/ingame/results_screen.h"
#include "screens/ingame/tests/flow_test_support.h"
#include "screens/ingame/winner_screen.h"
#include "screens/ingame_screens/choice/fighter_choice_screen.h"
#include "screens/ingame_screens/gauge/fighter_gauge_screen.h"
#include "screens/ingame_screens/menus/flow_message_menu.h"
#include "screens/ingame_screens/menus/pause_menu_controller.h"
#include "screens/ingame_screens/result/judging_screen.h"
#include "screens/ingame_screens/result/match_stats_screen.h"
#include "screens/ingame_screens/round_clock.h"
#include "screens/manager/display_slot_hub.h"
#include "screens/manager/hmcl_root.h"
#include "screens/manager/manager_data.h"
#include "screens/manager/request_hub.h"

namespace {

using FlowScreens = FlowTest;

TEST_F(FlowScreens, WinnerSwitchWaitsForTheResultGateAndTakesTheWinnerByte) {
  ResultGateWord = 0;
  SwitchToWinnerScreen(flow_);
  EXPECT_EQ(flow_->stateCode, kFlowFight);
  EXPECT_EQ(flow_->winnerScreen, nullptr);
  ResultGateWord = 1;
  SettledResult::SetWinner(1);
  SwitchToWinnerScreen(flow_);
  ASSERT_NE(flow_->winnerScreen, nullptr);
  EXPECT_EQ(flow_->stateCode, kFlowWinner);
  EXPECT_EQ(flow_->winnerScreen->winner, 1u);
  EXPECT_EQ(flow_->winnerScreen->heapCategory, static_cast<uint32_t>(ScreenHeapIndex()));
  // The screen itself lives on the last heap.
  EXPECT_EQ(HeapIndexOfBlock(flow_->winnerScreen), LastHeapIndex());
  Frame();
  EXPECT_EQ(flow_->winnerScreen->updates, 1u);
  EXPECT_EQ(flow_->winnerScreen->draws, 1u);
  ForwardToResultScreen(flow_);
  EXPECT_EQ(flow_->winnerScreen->introRestarts, 1u);
  flow_->winnerScreen->step = 3;
  Frame();
  EXPECT_EQ(flow_->stateCode, kFlowWinner);
  flow_->winnerScreen->step = 4;
  Frame();
  EXPECT_EQ(flow_->stateCode, kFlowFinished);
}

// The camera's flow codes reach the flow list's current entry, the linked
// flow: code 1 moves the winner screen on from its shown step (the fade out
// starts and the flow leaves state 2 once it ran), any other code hides the
// fight HUD's panels; without a target or a linked flow nothing happens.
TEST_F(FlowScreens, TheFlowCodesMoveTheWinnerScreenOnOrHideTheHud) {
  ASSERT_EQ(FlowCodeTarget, FlowResourceHolderGlobal);
  ASSERT_EQ(FlowCodeTarget->inGameFlow, flow_);
  // In the fight, code 1 has no screen to move on.
  ForwardFlowCode(FlowCodeTarget, 1);
  EXPECT_EQ(flow_->stateCode, kFlowFight);
  ResultGateWord = 1;
  SwitchToWinnerScreen(flow_);
  WinnerScreen* screen = flow_->winnerScreen;
  ASSERT_NE(screen, nullptr);
  Frame();
  EXPECT_EQ(screen->step, 0);
  ForwardFlowCode(FlowCodeTarget, 1);
  EXPECT_EQ(screen->step, 1);
  EXPECT_EQ(screen->fade.start, 1.0f);
  EXPECT_EQ(screen->fade.target, 0.0f);
  EXPECT_EQ(screen->fade.active, 1u);
  // A second code 1 does not start the fade again.
  screen->fade.current = 0.5f;
  ForwardFlowCode(FlowCodeTarget, 1);
  EXPECT_EQ(screen->fade.current, 0.5f);
  int frames = 0;
  while (flow_->stateCode == kFlowWinner && ++frames < 200) {
    screen->fade.Run();
    Frame();
  }
  EXPECT_EQ(flow_->stateCode, kFlowFinished);
  // Well before the screen's own shown time would have ended it.
  EXPECT_LT(frames, kWinnerShownSeconds * int32_t(gDisplayTiming.frameRate));
  EXPECT_EQ(screen->drawFlag, 0u);

  // Any other code hides the HUD's panels.
  ASSERT_NE(flow_->timerDisplay, nullptr);
  flow_->timerDisplay->drawFlag = 1;
  for (FighterGaugePanel* panel : flow_->fighterPanels) {
    if (panel != nullptr) panel->drawFlag = 1;
  }
  ForwardFlowCode(FlowCodeTarget, 7);
  EXPECT_EQ(flow_->timerDisplay->drawFlag, 0u);
  for (FighterGaugePanel* panel : flow_->fighterPanels) {
    if (panel != nullptr) {
      EXPECT_EQ(panel->drawFlag, 0u);
    }
  }

  // No target, or a list with no flow linked: nothing.
  flow_->timerDisplay->drawFlag = 1;
  ForwardFlowCode(nullptr, 7);
  FlowResourceHolder* held = FlowCodeTarget;
  held->inGameFlow = nullptr;
  ForwardFlowCode(held, 7);
  held->inGameFlow = flow_;
  EXPECT_EQ(flow_->timerDisplay->drawFlag, 1u);
}

TEST_F(FlowScreens, ASwitchFreesTheOldScreenBeforeMakingTheNewOne) {
  // First fit from the bottom: the successor takes the freed block's place
  // only when the old screen went first.
  SwitchToJudgingScreen(flow_);
  JudgingScreen* first = flow_->judgingScreen;
  ASSERT_NE(first, nullptr);
  SwitchToJudgingScreen(flow_);
  EXPECT_EQ(flow_->judgingScreen, first);
  SwitchToResultsScreen(flow_);
  ResultsScreen* results = flow_->resultsScreen;
  SwitchToResultsScreen(flow_);
  EXPECT_EQ(flow_->resultsScreen, results);
  // With a full heap the old screen's room is exactly what the new one needs.
  const std::vector<void*> blocks = FillLastHeap();
  SwitchToJudgingScreen(flow_);
  EXPECT_EQ(flow_->judgingScreen, first);
  Release(blocks);
}

TEST_F(FlowScreens, AFailedAllocationLeavesTheStateWithoutAScreen) {
  const std::vector<void*> blocks = FillLastHeap();
  SwitchToInterimScreen(flow_);
  EXPECT_EQ(flow_->matchStatsScreen, nullptr);
  EXPECT_EQ(flow_->stateCode, kFlowInterim);
  Frames(3);
  EXPECT_EQ(flow_->stateCode, kFlowInterim);
  SwitchToFighterChoiceScreen(flow_);
  EXPECT_EQ(flow_->sideScreen, nullptr);
  // A caller waiting for the side screen never blocks.
  EXPECT_EQ(IsFighterChoiceDone(flow_), 1u);
  Release(blocks);
}

TEST_F(FlowScreens, JudgingAndInterimFinishWithTheirResultWords) {
  SwitchToJudgingScreen(flow_);
  EXPECT_EQ(flow_->resultWords[0], 0u);
  // The flow reads the screen's two words after its update.
  flow_->judgingScreen->doneFlag = 1;
  flow_->judgingScreen->holdWord = 1;
  Frame();
  EXPECT_EQ(flow_->stateCode, kFlowJudging);
  flow_->judgingScreen->holdWord = 0;
  Frame();
  EXPECT_EQ(flow_->stateCode, kFlowFinished);
  EXPECT_EQ(flow_->resultWords[0], 1u);

  SwitchToInterimScreen(flow_);
  EXPECT_EQ(flow_->resultWords[1], 0u);
  EXPECT_EQ(flow_->matchStatsScreen->heapIndex, ScreenHeapIndex());
  flow_->matchStatsScreen->doneFlag = 1;
  Frame();  // the hold word stays -1
  EXPECT_EQ(flow_->stateCode, kFlowFinished);
  EXPECT_EQ(flow_->resultWords[1], 1u);
}

TEST_F(FlowScreens, ResultsChoiceGivesTheResultWord) {
  struct Case {
    uint32_t choice;
    uint32_t sequence;
    int32_t state;
    uint32_t result;
  };
  const Case cases[] = {{0, 0, kFlowFinished, 1},  {0, 13, kFlowFinished, 4}, {1, 0, kFlowFinished, 2},
                        {1, 13, kFlowFinished, 5}, {2, 0, kFlowFinished, 3},  {3, 13, kFlowFinished, 3},
                        {4, 0, kFlowResults, 0},   {99, 13, kFlowResults, 0}};
  for (const Case& c : cases) {
    GetGameStatics()->SetU32(FlowStaticsLayout::kNextSequenceCode, c.sequence);
    SwitchToResultsScreen(flow_);
    flow_->resultsScreen->stage = 4;
    flow_->resultsScreen->choice = static_cast<int32_t>(c.choice);
    InGameFlowUpdate(flow_);
    EXPECT_EQ(flow_->stateCode, c.state) << c.choice << " " << c.sequence;
    EXPECT_EQ(flow_->resultWords[2], c.result) << c.choice << " " << c.sequence;
  }
}

TEST_F(FlowScreens, ResultsAnswersDoneAfterStageThreeAndTheForcedChoice) {
  SwitchToResultsScreen(flow_);
  ResultsScreen* screen = flow_->resultsScreen;
  for (int32_t stage : {-5, 0, 3}) {
    screen->stage = stage;
    EXPECT_EQ(IsResultsDone(screen), 0u) << stage;
  }
  screen->stage = 4;
  EXPECT_EQ(IsResultsDone(screen), 1u);
  screen->choice = 1;
  EXPECT_EQ(GetResultsChoice(screen), 1u);
  EXPECT_EQ(screen->lastChoice, 2);
  root_->lastPart.onlineSessionWord = 1;
  SwitchToResultsScreen(flow_);
  EXPECT_EQ(flow_->resultsScreen->lastChoice, 1);
  EXPECT_EQ(GetResultsChoice(flow_->resultsScreen), 3u);
  flow_->resultsScreen->stage = 4;
  InGameFlowUpdate(flow_);
  EXPECT_EQ(flow_->resultWords[2], 3u);
}

TEST_F(FlowScreens, ResultsArgumentComesFromTheOnlineTableInLocalOnlyMode) {
  online_test::InstalledLobby table;
  table.lobby.localUserSlot = 5;
  SetGlobalContextEntry(&table.lobby);
  SwitchToResultsScreen(flow_);
  EXPECT_EQ(flow_->resultsScreen->actorIndex, 0u);
  root_->lastPart.onlineSessionWord = 1;
  SwitchToResultsScreen(flow_);
  EXPECT_EQ(flow_->resultsScreen->actorIndex, 5u);
  SetGlobalContextEntry(nullptr);
  SwitchToResultsScreen(flow_);
  EXPECT_EQ(flow_->resultsScreen->actorIndex, 0u);
}

// Without the bout's choice scene (display slot 10) no fighter choice
// screen is made, so the round break that waits for it goes on; the
// break's three steps are the choice screen's, and its close puts the flow
// back in its fight state.
TEST_F(FlowScreens, WithoutItsSceneTheBreakMakesNoChoiceScreenAndIsDoneAtOnce) {
  ASSERT_EQ(GetDisplaySlotObject(gDisplaySlotHub, kChoiceSceneSlot), nullptr);
  OpenBreakScreen(flow_);
  EXPECT_EQ(flow_->sideScreen, nullptr);
  EXPECT_EQ(IsFlowScreenDone(flow_), 1u);
  EXPECT_EQ(IsFighterChoiceDone(flow_), 1u);
  flow_->stateCode = kFlowPause;
  CloseFighterChoiceScreen(flow_);
  EXPECT_EQ(flow_->stateCode, kFlowPause);  // the choice screen's close keeps the state
  CloseFlowScreen(flow_);
  EXPECT_EQ(flow_->stateCode, kFlowFight);  // the break's close does not
  // A missing flow has no screen to wait for.
  EXPECT_EQ(IsFlowScreenDone(nullptr), 1u);
  OpenBreakScreen(nullptr);
  CloseFlowScreen(nullptr);
}

TEST_F(FlowScreens, NodeScreenHangsUnderTheRootAndIsReplaced) {
  ShowNodeScreen(flow_);
  FighterGaugeScreen* node = flow_->nodeScreen;
  ASSERT_NE(node, nullptr);
  EXPECT_EQ(node->owner, flow_->displayRoot);
  EXPECT_EQ(node->layer, kHudLayer);
  EXPECT_EQ(node->orderKey, kNodeScreenOrderKey);
  // After the timer, which has the same key and came first.
  EXPECT_EQ(flow_->timerDisplay->nextSibling, node);
  ShowNodeScreen(flow_);
  ASSERT_NE(flow_->nodeScreen, nullptr);
  EXPECT_EQ(flow_->timerDisplay->nextSibling, flow_->nodeScreen);
  EXPECT_EQ(flow_->nodeScreen->nextSibling, nullptr);
  DeleteNodeScreen(flow_);
  EXPECT_EQ(flow_->nodeScreen, nullptr);
  EXPECT_EQ(flow_->timerDisplay->nextSibling, nullptr);
  DeleteNodeScreen(flow_);
}

TEST_F(FlowScreens, CloseFlowScreensDeletesTheScreensAndRestoresTheSavedState) {
  SwitchToFighterChoiceScreen(flow_);
  SwitchToJudgingScreen(flow_);
  SwitchToResultsScreen(flow_);
  OpenInterruptOverlay(flow_, 2, 0);
  flow_->savedStateCode = kFlowFight;
  ShowNodeScreen(flow_);
  AnnounceNumber(1, 0);
  ShowStatusBanner(flow_->statusBanner, 2);
  CloseFlowScreens(flow_);
  EXPECT_EQ(flow_->sideScreen, nullptr);
  EXPECT_EQ(flow_->judgingScreen, nullptr);
  EXPECT_EQ(flow_->resultsScreen, nullptr);
  EXPECT_EQ(flow_->interruptOverlay, nullptr);
  EXPECT_EQ(flow_->overlayKind, kOverlayNone);
  EXPECT_EQ(flow_->stateCode, kFlowFight);
  EXPECT_EQ(flow_->hudFlag, 0u);
  EXPECT_EQ(static_cast<FrameHandler*>(flow_)->enabled.load(), 0u);
  EXPECT_EQ(static_cast<JobHandler*>(flow_)->enabled.load(), 0u);
  EXPECT_EQ(flow_->announcer->used, 0);
  EXPECT_EQ(flow_->announcer->entries[0].element, nullptr);
  EXPECT_EQ(flow_->statusBanner->objects[3], nullptr);
  EXPECT_NE(flow_->pauseMenu, nullptr);
  EXPECT_NE(flow_->nodeScreen, nullptr);
  EXPECT_NE(flow_->displayRoot, nullptr);
}

TEST_F(FlowScreens, OverlayOpensOnceByKindAndClosesToTheSavedState) {
  Frame();
  // The overlay's message runs on the request hub: busy while it does.
  CreateRequestHub(manager_data::kRequestHubJobGroup);
  ASSERT_NE(gRequestHub, nullptr);
  EXPECT_EQ(OpenInterruptOverlay(flow_, 2, 77), 1u);
  FlowMessageMenu* overlay = flow_->interruptOverlay;
  ASSERT_NE(overlay, nullptr);
  EXPECT_EQ(flow_->stateCode, kFlowOverlay);
  EXPECT_EQ(flow_->savedStateCode, kFlowFight);
  EXPECT_EQ(flow_->overlayKind, 2);
  EXPECT_EQ(flow_->overlayArgument, 77u);
  EXPECT_STREQ(overlay->valueText, "77");
  EXPECT_EQ(overlay->textId, int32_t(kOverlayStyleTable[2]));
  EXPECT_EQ(overlay->hub, gRequestHub);
  EXPECT_EQ(overlay->state, 1);  // opened
  EXPECT_EQ(overlay->inputLock, 1);
  EXPECT_EQ(HeapIndexOfBlock(overlay), LastHeapIndex());
  // The same kind again: nothing new.
  OpenInterruptOverlay(flow_, 2, 5);
  EXPECT_EQ(flow_->interruptOverlay, overlay);
  EXPECT_EQ(flow_->overlayArgument, 77u);
  // Only the self-closing kind is stepped from outside (the progress moves a step).
  RunSelfClosingOverlay(flow_);
  EXPECT_EQ(overlay->opacity, 0.0f);
  Frame();
  EXPECT_GT(overlay->opacity, 0.0f);
  EXPECT_EQ(flow_->stateCode, kFlowOverlay);  // still busy
  CloseFlowOverlay(flow_);
  EXPECT_EQ(flow_->interruptOverlay, nullptr);
  EXPECT_EQ(flow_->overlayKind, kOverlayNone);
  EXPECT_EQ(flow_->stateCode, kFlowFight);

  OpenInterruptOverlay(flow_, kOverlaySelfClosing, 0);
  RunSelfClosingOverlay(flow_);
  EXPECT_GT(flow_->interruptOverlay->opacity, 0.0f);
  // A different kind replaces the overlay.
  OpenInterruptOverlay(flow_, 1, 0);
  EXPECT_EQ(flow_->overlayKind, 1);
  EXPECT_EQ(flow_->savedStateCode, kFlowOverlay);
  DeleteInterruptOverlay(flow_);
  DestroyRequestHub();
}

TEST_F(FlowScreens, AFinishedOverlayHandsOverToThePauseMenu) {
  Frame();
  // Without a request hub the message is finished at once.
  OpenInterruptOverlay(flow_, 3, 0);
  EXPECT_EQ(flow_->interruptOverlay->IsFinished(), 1u);
  flow_->interruptOverlay->controllerWord = 1;
  // Not while a controller is missing.
  pads_[0].status = 0;
  Frame();
  EXPECT_EQ(flow_->stateCode, kFlowOverlay);
  pads_[0].status = 1;
  Frame();
  EXPECT_EQ(flow_->stateCode, kFlowPause);
  EXPECT_EQ(flow_->interruptOverlay, nullptr);
  EXPECT_EQ(flow_->overlayKind, 3);  // kept until closed or reset
  EXPECT_EQ(flow_->pauseMenu->ownerCode, 1);
  EXPECT_EQ(flow_->pauseMenu->flowWordA, 1);
  EXPECT_EQ(flow_->pauseMenu->flowWordC, 1u);
  ResetFlowOverlay(flow_);
  EXPECT_EQ(flow_->overlayKind, kOverlayNone);
}

TEST_F(FlowScreens, AFailedOverlayAllocationLeavesState7WithoutAnOverlay) {
  Frame();
  const std::vector<void*> blocks = FillLastHeap();
  OpenInterruptOverlay(flow_, 2, 0);
  EXPECT_EQ(flow_->interruptOverlay, nullptr);
  EXPECT_EQ(flow_->stateCode, kFlowOverlay);
  Frames(2);
  EXPECT_EQ(flow_->stateCode, kFlowOverlay);
  CloseFlowOverlay(flow_);
  EXPECT_EQ(flow_->stateCode, kFlowFight);
  Release(blocks);
}

TEST_F(FlowScreens, TeardownWithoutFreeingAndTheDeletingDestructor) {
  SwitchToWinnerScreen(flow_);
  SwitchToFighterChoiceScreen(flow_);
  OpenInterruptOverlay(flow_, 2, 0);
  const uint32_t screenHeap = static_cast<uint32_t>(ScreenHeapIndex());
  HeapInfo before{};
  GetHeapInfo(screenHeap, &before);
  InGameFlowTask* flow = flow_;
  flow_ = nullptr;
  DeleteInGameFlowTask(flow, 0);
  HeapInfo after{};
  GetHeapInfo(screenHeap, &after);
  // The HUD is gone, the task's own block is not.
  EXPECT_GT(after.freeBytes, before.freeBytes);
  EXPECT_NE(HeapBlockSize(flow), 0u);
  HeapFree(flow, kAllocObject);
  EXPECT_EQ(TwoDAlphaScale, 1.0f);
}

}  // namespace
