// Screen switching: the end-of-match screens of states 2 to 5, the side
// screen and the node screen.
#include "engine/core/frame_note.h"
#include "engine/core/heap_indices.h"
#include "engine/core/heap_object.h"
#include "engine/core/log.h"
#include "engine/core/log_lines.h"
#include "engine/core/thread_heap.h"
#include "match/arena/bout/bout_result.h"
#include "online/per_user_online_table.h"
#include "render/display_timing.h"
#include "screens/ingame/flow_announcer.h"
#include "screens/ingame/flow_detail.h"
#include "screens/ingame/flow_status_banner.h"
#include "screens/ingame/in_game_flow_data.h"
#include "screens/ingame/in_game_flow_task.h"
#include "screens/ingame/results_screen.h"
#include "screens/ingame/winner_screen.h"
#include "screens/ingame_screens/choice/fighter_choice_screen.h"
#include "screens/ingame_screens/elements/flow_resource_holder.h"
#include "screens/ingame_screens/gauge/fighter_gauge_screen.h"
#include "screens/ingame_screens/menus/flow_message_menu.h"
#include "screens/ingame_screens/result/judging_screen.h"
#include "screens/ingame_screens/result/match_stats_screen.h"
#include "screens/manager/display_slot_hub.h"
#include "ui/draw2d/object2d.h"

using flow_detail::DeleteOwned;
using flow_detail::ReplaceOnHeap;

namespace {
uint32_t ScreenHeapCategory() { return static_cast<uint32_t>(ScreenHeapIndex()); }
}  // namespace

// Loading is requested only while slot 11 is closed, so repeated calls do not load the scene
// twice. The 2D object is built later, by BuildEndOfMatchScene, once the slot reports ready.
void OpenEndOfMatchScene() {
  DisplaySlotHub* hub = gDisplaySlotHub;
  if (hub != nullptr && DisplaySlotIsOpen(hub, kWinnerSceneSlot) == 0) LoadResultsSlotScene(hub);
}

// Each switch below calls this first. A slot that is not ready is passed over silently and the
// switch still goes ahead; builtFlag keeps a later switch from building the same scene again.
void BuildEndOfMatchScene() {
  DisplaySlotHub* hub = gDisplaySlotHub;
  if (IsDisplaySlotReady(hub, kWinnerSceneSlot) == 0) return;
  Object2D* scene = GetDisplaySlotObject(hub, kWinnerSceneSlot);
  if (scene->builtFlag == 0) Build2DObjectFromResource(scene, 0, 0);
}

// While the gate is 0 neither the state nor the screen changes, so the call can simply be repeated
// until the switch takes place.
void SwitchToWinnerScreen(InGameFlowTask* flow) {
  // The result gate holds the switch back until the match decided.
  if (ResultGateWord == 0) return;
  BuildEndOfMatchScene();
  // The winner screen names the match's one winner (no winner: a value
  // past the two sides, which names nobody).
  const int32_t decided = GetBoutResult().winner;
  // Winner 0 or 1 passes through unchanged, while -1 becomes 255, which matches neither side.
  const uint32_t winner = decided == -1 ? 0xFFu : uint32_t(decided);
  ReplaceOnHeap(flow->winnerScreen, LastHeapIndex(), ScreenHeapCategory(), winner);
  flow->stateCode = kFlowWinner;
}

void SwitchToJudgingScreen(InGameFlowTask* flow) {
  BuildEndOfMatchScene();
  {
    // The old screen is deleted and the new one allocated with the last heap selected; the
    // selection ends with this block, before the flow's words are written.
    const ScopedThreadHeap selected(LastHeapIndex());
    DeleteJudgingScreen(flow->judgingScreen, 1);
    flow->judgingScreen = ConstructJudgingScreen(AllocHeapBlock(sizeof(JudgingScreen), kAllocObject),
                                                 int32_t(ScreenHeapIndex()), 0);
  }
  // Zero marks the judging as still running; StepJudgingState writes 1 here when the screen is
  // done.
  flow->resultWords[0] = 0;
  flow->stateCode = kFlowJudging;
}

void SwitchToInterimScreen(InGameFlowTask* flow) {
  BuildEndOfMatchScene();
  {
    const ScopedThreadHeap selected(LastHeapIndex());
    DeleteMatchStatsScreen(flow->matchStatsScreen, 1);
    flow->matchStatsScreen = ConstructMatchStatsScreen(AllocHeapBlock(sizeof(MatchStatsScreen), kAllocObject),
                                                       int32_t(ScreenHeapIndex()));
  }
  flow->resultWords[1] = 0;
  flow->stateCode = kFlowInterim;
}

void SwitchToResultsScreen(InGameFlowTask* flow) {
  BuildEndOfMatchScene();
  // The argument stays 0 unless FlowLocalOnlyWord is nonzero and an online table exists; only then
  // does the local user's slot replace it.
  uint32_t argument = 0;
  if (FlowLocalOnlyWord() != 0) {
    if (const OnlineLobby* table = GetGlobalContextEntry()) argument = table->localUserSlot;
  }
  ReplaceOnHeap(flow->resultsScreen, LastHeapIndex(), ScreenHeapCategory(), argument);
  flow->resultWords[2] = 0;
  flow->stateCode = kFlowResults;
}

// True means the scene is built, whether by this call or an earlier one. The flag is read again at
// the end, so a slot that is not ready yet gives false.
bool BuildChoiceScene() {
  DisplaySlotHub* hub = gDisplaySlotHub;
  Object2D* scene = GetDisplaySlotObject(hub, kChoiceSceneSlot);
  if (scene == nullptr) return false;
  if (scene->builtFlag == 0 && IsDisplaySlotReady(hub, kChoiceSceneSlot) != 0)
    Build2DObjectFromResource(scene, 0, 0);
  return scene->builtFlag != 0;
}

void SwitchToFighterChoiceScreen(InGameFlowTask* flow) {
  const ScopedThreadHeap selected(LastHeapIndex());
  // The old screen goes before the scene is checked, so the early return below leaves sideScreen
  // null and IsFighterChoiceDone answers 1.
  CloseFighterChoiceScreen(flow);
  // A screen without its scene would never run, and the round break that
  // waits for it would never end: without the scene the slot stays empty,
  // which counts as done.
  if (!BuildChoiceScene()) {
    EngineLog().warn("fighter choice: display slot {} has no scene; the break goes on without the screen{}",
                     kChoiceSceneSlot, ScriptFrameNote());
    return;
  }
  flow->sideScreen = ConstructFighterChoiceScreen(AllocHeapBlock(sizeof(FighterChoiceScreen), kAllocObject),
                                                  int32_t(ScreenHeapIndex()));
  if (const FighterChoiceScreen* screen = flow->sideScreen) {
    // The countdown is in frames and is logged in seconds: 600 frames at a rate of 60 give 10. A
    // rate of 0 is replaced by 1 to avoid dividing by zero.
    EngineLog().debug(
        LOGLINE_FIGHTER_CHOICE_OPENED LOGLINE_FIGHTER_CHOICE_AUTOMATIC({}, {}, {}) "{}",
        screen->driver[0] != nullptr ? 1 : 0, screen->driver[1] != nullptr ? 1 : 0,
        screen->countdown / int32_t(gDisplayTiming.frameRate != 0 ? gDisplayTiming.frameRate : 1),
        ScriptFrameNote());
  }
}

void ShowNodeScreen(InGameFlowTask* flow) {
  const ScopedThreadHeap selected(ScreenHeapCategory());
  DeleteNodeScreen(flow);
  flow->nodeScreen = ConstructFighterGaugeScreen(AllocHeapBlock(sizeof(FighterGaugeScreen), kAllocObject));
  if (FighterGaugeScreen* screen = flow->nodeScreen) {
    // Layer and order key are set before the insertion, so the node enters the list with its final
    // values. Layer 2 is bit 4 of the draw masks: kDrawMaskHud (22) contains it, kDrawMaskNoHud
    // (18) does not.
    screen->layer = kHudLayer;
    screen->orderKey = kNodeScreenOrderKey;
    if (flow->displayRoot != nullptr) InsertDisplayNode(flow->displayRoot, screen);
  }
}

void DeleteNodeScreen(InGameFlowTask* flow) {
  if (flow->nodeScreen == nullptr) return;
  // The node is unlinked before it is deleted, so the display list keeps no pointer to freed
  // memory. Clearing the field makes a second call harmless.
  RemoveDisplayNode(flow->nodeScreen);
  DeleteDisplayNode(flow->nodeScreen, 1);
  flow->nodeScreen = nullptr;
}

void CloseFighterChoiceScreen(InGameFlowTask* flow) {
  if (flow->sideScreen == nullptr) return;
  DeleteFighterChoiceScreen(flow->sideScreen, 1);
  flow->sideScreen = nullptr;
  EngineLog().debug(LOGLINE_FIGHTER_CHOICE_CLOSED "{}", ScriptFrameNote());
}

// Finishing takes two conditions: with finished set and finishCountdown at 5 the answer is still
// 0, and it turns to 1 once the countdown reaches 0.
uint32_t IsFighterChoiceDone(InGameFlowTask* flow) {
  const FighterChoiceScreen* screen = flow->sideScreen;
  if (screen == nullptr) return 1;
  if (screen->finished == 0) return 0;
  return screen->finishCountdown <= 0 ? 1 : 0;
}

void ForwardToResultScreen(InGameFlowTask* flow) {
  if (flow->winnerScreen == nullptr) return;
  // Only the intro restarts; the state code and the screen object stay as they are.
  RestartWinnerIntro(flow->winnerScreen);
  EngineLog().debug(LOGLINE_WINNER_INTRO_AGAIN "{}", ScriptFrameNote());
}

void AdvanceFlowScreen(InGameFlowTask* flow) {
  if (flow->stateCode == kFlowWinner && flow->winnerScreen != nullptr) MoveWinnerScreenOn(flow->winnerScreen);
}

// Code 1 moves the winner screen on and has no effect in other states; any other code, 0 included,
// hides the flow's panels.
void ForwardFlowCode(FlowResourceHolder* target, uint32_t code) {
  InGameFlowTask* flow = target != nullptr ? target->inGameFlow : nullptr;
  if (flow == nullptr) return;
  if (code == 1) {
    AdvanceFlowScreen(flow);
  } else {
    HideFlowPanels(flow, 1);
  }
}

void InGameFlowTask::StepWinnerState() {
  if (winnerScreen == nullptr) return;
  // Updating first lets the test below see this frame's result. The finished screen is not deleted
  // here; it stays until it is replaced or CloseFlowScreens runs.
  winnerScreen->Update();
  if (IsWinnerScreenDone(winnerScreen) != 0) stateCode = kFlowFinished;
}

void InGameFlowTask::StepJudgingState() {
  if (judgingScreen == nullptr) return;
  judgingScreen->Update();
  // doneFlag alone is not enough: the state holds until holdWord has also run down to 0 or below.
  if (judgingScreen->doneFlag != 0 && judgingScreen->holdWord <= 0) {
    stateCode = kFlowFinished;
    resultWords[0] = 1;
  }
}

void InGameFlowTask::StepInterimState() {
  if (matchStatsScreen == nullptr) return;
  matchStatsScreen->Update();
  if (matchStatsScreen->doneFlag != 0 && matchStatsScreen->holdWord <= 0) {
    stateCode = kFlowFinished;
    // The word was cleared by SwitchToInterimScreen, so 1 tells a finished screen from a running
    // one.
    resultWords[1] = 1;
  }
}

void InGameFlowTask::StepResultsState() {
  if (resultsScreen == nullptr) return;
  resultsScreen->Update();
  if (IsResultsDone(resultsScreen) == 0) return;
  // The next-sequence code selects between two sets of results: choice 0 gives 1 normally and 4
  // without reward, choice 1 gives 2 or 5. Choices 2 and 3 both give 3 either way.
  const bool noReward = FlowNextSequenceCode() == kSequenceNoReward;
  switch (GetResultsChoice(resultsScreen)) {
    case 0:
      stateCode = kFlowFinished;
      resultWords[2] = noReward ? 4 : 1;
      break;
    case 1:
      stateCode = kFlowFinished;
      resultWords[2] = noReward ? 5 : 2;
      break;
    case 2:
    case 3:
      stateCode = kFlowFinished;
      resultWords[2] = 3;
      break;
    default:
      break;  // asked again next frame
  }
}

void InGameFlowTask::DrawWinnerState() {
  if (winnerScreen != nullptr) winnerScreen->Draw();
}
void InGameFlowTask::DrawJudgingState() {
  if (judgingScreen != nullptr) judgingScreen->Draw();
}
void InGameFlowTask::DrawInterimState() {
  if (matchStatsScreen != nullptr) matchStatsScreen->Draw();
}
void InGameFlowTask::DrawResultsState() {
  if (resultsScreen != nullptr) resultsScreen->Draw();
}

// Ends whatever the flow has open, in any state; the screens that were never opened are null here.
void CloseFlowScreens(InGameFlowTask* flow) {
  if (flow->announcer != nullptr) ClearAnnouncer(flow->announcer);
  if (flow->statusBanner != nullptr) ReleaseStatusBanner(flow->statusBanner);
  CloseFighterChoiceScreen(flow);
  DeleteOwned(flow->winnerScreen);
  DeleteJudgingScreen(flow->judgingScreen, 1);
  flow->judgingScreen = nullptr;
  DeleteMatchStatsScreen(flow->matchStatsScreen, 1);
  flow->matchStatsScreen = nullptr;
  DeleteOwned(flow->resultsScreen);
  if (flow->interruptOverlay != nullptr) {
    // A finished overlay goes through the flow's own delete; a busy one is
    // deleted directly. Both end the same way here.
    if (flow->interruptOverlay->IsFinished() != 0) {
      DeleteInterruptOverlay(flow);
    } else {
      DeleteOwned(flow->interruptOverlay);
    }
  }
  flow->overlayKind = kOverlayNone;
  // Both handler bases have a member called enabled, so each cast names the one to clear; frame
  // and job handling are switched off separately.
  static_cast<FrameHandler*>(flow)->enabled = 0;
  static_cast<JobHandler*>(flow)->enabled = 0;
  // The saved code replaces the current one, including a kFlowFinished set by a step method.
  flow->stateCode = flow->savedStateCode;
  flow->hudFlag = 0;
  flow->clearedWord = 0;
}
