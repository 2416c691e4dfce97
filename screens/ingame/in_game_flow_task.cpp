/*
 * Creates the in-game flow, steps it once per frame and draws it, with the flow's state code
 * choosing the screen in both passes. The update runs the state's step first and then settles the
 * draw mask; the draw pass reads the same state code. Both passes return at once while startedFlag
 * is 0, and teardown clears that flag before it deletes the screens. The constructor also
 * publishes the flow to the match scene through a global port, which the destructor withdraws.
 */
#include "screens/ingame/in_game_flow_task.h"

#include "engine/core/heap_indices.h"
#include "engine/core/heap_object.h"
#include "engine/core/log.h"
#include "engine/core/log_lines.h"
#include "engine/core/task_list.h"
#include "engine/core/thread_heap.h"
#include "match/events/task_blur.h"
#include "match/flow_statics.h"
#include "match/motion/scene_resync.h"
#include "render/context/render_interface.h"
#include "runtime/xapi/xnotify.h"
#include "screens/ingame/fighter_gauge_panel.h"
#include "screens/ingame/flow_announcer.h"
#include "screens/ingame/flow_detail.h"
#include "screens/ingame/flow_status_banner.h"
#include "screens/ingame/in_game_flow_data.h"
#include "screens/ingame/results_screen.h"
#include "screens/ingame/winner_screen.h"
#include "screens/ingame_screens/choice/fighter_choice_screen.h"
#include "screens/ingame_screens/gauge/fighter_gauge_screen.h"
#include "screens/ingame_screens/menus/flow_message_menu.h"
#include "screens/ingame_screens/menus/pause_menu_controller.h"
#include "screens/ingame_screens/result/judging_screen.h"
#include "screens/ingame_screens/result/match_stats_screen.h"
#include "screens/ingame_screens/round_clock.h"

uint32_t PauseExitWord = 0;

HANDLE FlowListenerHandle = nullptr;
float TwoDAlphaScale = 1.0f;
float TwoDScaleB = 1.0f;
float TwoDScaleC = 1.0f;

InGameFlowTask* InGameFlowHolder = nullptr;

InGameFlowFramePart::InGameFlowFramePart() : FrameHandler(kFlowFrameGroup) {}
void InGameFlowFramePart::Run() { InGameFlowUpdate(static_cast<InGameFlowTask*>(this)); }
InGameFlowJobPart::InGameFlowJobPart() : JobHandler(kFlowJobGroup) {}
// The job part is the second base of the flow, so the cast may shift the address. It is valid only
// because this part exists as a base of an InGameFlowTask.
void InGameFlowJobPart::Run() { DrawInGameFlow(static_cast<InGameFlowTask*>(this)); }

// Without a game root every word reads 0 and there is no slot.
uint32_t FlowLocalOnlyWord() { return GetGameRoot() != nullptr ? GetGameRootPart()->onlineSessionWord : 0; }

uint32_t FlowRootPartFirstWord() { return GetGameRoot() != nullptr ? GetGameRootPart()->sharedFrameMode : 0; }

// Without a game root the answer is 0, which is also a valid participant index. DecideExtraLayer
// asks only after FlowLocalOnlyWord was nonzero, which proves there is a root.
int32_t FlowLocalParticipant() {
  const GameRoot* root = GetGameRoot();
  return root != nullptr ? static_cast<int32_t>(root->head.words[0]) : 0;
}

uint32_t FlowPresenceWord(int32_t index) {
  if (GetGameRoot() == nullptr || index < 0 || index >= static_cast<int32_t>(kControllerCount)) return 0;
  return GetGameRoot()->head.words[kRootPresenceWord + index];
}

uint32_t FlowGroupWord(int32_t index) {
  if (GetGameRoot() == nullptr || index < 0 || index > 1) return 0;
  return GetGameRoot()->head.words[kRootGroupWord + index];
}

SlotData* FlowRootSlot(int32_t index) { return GetGameRoot() != nullptr ? GetRootSlot(index) : nullptr; }

uint32_t FlowNextSequenceCode() { return GetGameStatics()->U32(FlowStaticsLayout::kNextSequenceCode); }

InGameFlowTask::InGameFlowTask() {
  groupWords[0] = FlowGroupWord(0);
  groupWords[1] = FlowGroupWord(1);
  gameStatics = GetGameStatics();
  OverlayPauseState(this, &watchRecord);
  const float unit = 1.0f;
  TwoDScaleB = unit;
  TwoDScaleC = kTwoDScaleBConstant * unit;
  // The listener outlives the flow: the destructor leaves the handle alone, and a later flow
  // reuses it instead of creating a second one.
  if (FlowListenerHandle == nullptr) FlowListenerHandle = XNotifyCreateListener(XNOTIFY_SYSTEM);
  // The match scene's start and re-synchronisation reach the flow through
  // this port while it lives.
  gSceneFlowPort = SceneFlowPort{this,
                                 [](void* flow, Actor* const* actors, int32_t count) {
                                   // The void pointer must have been made from an InGameFlowTask
                                   // pointer, as `this` is above. With two base classes, one made
                                   // from a base pointer could give a wrong address here.
                                   BuildFlowActorList(static_cast<InGameFlowTask*>(flow), actors, count);
                                 },
                                 [](void* flow) { ResetFlowOverlay(static_cast<InGameFlowTask*>(flow)); }};
}

InGameFlowTask::~InGameFlowTask() {
  // Another flow may have taken the port over since; clearing it without this test would cut that
  // flow off from the scene.
  if (gSceneFlowPort.flow == this) gSceneFlowPort = SceneFlowPort{};
  InGameFlowTeardown(this);
  TwoDScaleB = 1.0f;
  TwoDAlphaScale = 1.0f;
  TwoDScaleC = kTwoDScaleBConstant;
}

// The holder is set only after the constructor has returned, so code run during construction still
// sees the previous value.
InGameFlowTask* CreateInGameFlowTask() {
  InGameFlowHolder = NewHeapObject<InGameFlowTask>();
  return InGameFlowHolder;
}

void DeleteInGameFlowTask(InGameFlowTask* flow, uint32_t flags) { DeleteHeapObject(flow, flags); }

using flow_detail::DeleteOwned;

// Clearing startedFlag first makes a second call do nothing, and clearing firstUpdateFlag makes a
// restarted flow decide its extra layer again.
void InGameFlowTeardown(InGameFlowTask* flow) {
  if (flow->startedFlag == 0) return;
  flow->firstUpdateFlag = 0;
  flow->startedFlag = 0;
  if (flow->displayRoot != nullptr) DeleteDisplayNode(flow->displayRoot, 1);
  flow->displayRoot = nullptr;
  // These pointers are only dropped, not deleted one by one, so that nothing reaches the display
  // elements through the flow once the root is gone.
  flow->fighterPanels[0] = nullptr;
  flow->fighterPanels[1] = nullptr;
  flow->timerDisplay = nullptr;
  flow->nodeScreen = nullptr;
  DeleteOwned(flow->pauseMenu);
  DeleteOwned(flow->interruptOverlay);
  DeleteOwned(flow->childScreen);
  CloseFighterChoiceScreen(flow);
  DeleteOwned(flow->winnerScreen);
  DeleteJudgingScreen(flow->judgingScreen, 1);
  flow->judgingScreen = nullptr;
  DeleteOwned(flow->resultsScreen);
  DeleteOwned(flow->announcer);
  DeleteOwned(flow->statusBanner);
  DeleteMatchStatsScreen(flow->matchStatsScreen, 1);
  flow->matchStatsScreen = nullptr;
  flow->clearedWord = 0;
}

// Each handler part has its own enabled word, so the casts are needed to name which one is meant.
// Setting both stops or starts stepping and drawing together.
void SetInGameFlowActive(InGameFlowTask* flow, uint32_t value) {
  if (flow == nullptr) return;
  static_cast<FrameHandler*>(flow)->enabled = value;
  static_cast<JobHandler*>(flow)->enabled = value;
  flow->hudFlag = value;
}

// The frame handler is left alone, so the flow keeps stepping while it is not drawn. The child
// screen is a job handler of its own and has to be switched separately. Unlike
// SetInGameFlowActive, this needs a non-null flow.
void SetFlowDrawEnabled(InGameFlowTask* flow, uint32_t value) {
  static_cast<JobHandler*>(flow)->enabled = value;
  if (flow->childScreen != nullptr) flow->childScreen->enabled = value;
}

void InGameFlowNotifyA(InGameFlowTask* flow) {
  EngineLog().debug("In-game flow {}: " LOGLINE_IN_GAME_HOLD_NOTICE, static_cast<void*>(flow));
}

void InGameFlowNotifyB(InGameFlowTask* flow) {
  EngineLog().debug("In-game flow {}: " LOGLINE_IN_GAME_RESTART_NOTICE, static_cast<void*>(flow));
  if (flow == nullptr) return;
  // The restarted set-up makes the fighters again: the gauges and the
  // flow's list let go of the old ones and stay hidden until the fight's
  // check binds them to the fighters the actor table then holds.
  for (uint32_t k = 0; k < 2; ++k) {
    flow->actorList[k] = nullptr;
    if (FighterGaugePanel* panel = flow->fighterPanels[k]) {
      panel->drawFlag = 0;
      BindGaugePanel(panel, nullptr);
    }
  }
  flow->actorCount = 0;
}

// In an online session only the local participant's option counts, and an index out of range turns
// the layer on. Otherwise one present controller with its option set is enough: if controllers 0
// and 1 are present, and only participant 1 has a nonzero option and a slot, the flag becomes 1.
void DecideExtraLayer(InGameFlowTask* flow) {
  flow->extraLayerFlag = 0;
  const GameStatics* statics = GetGameStatics();
  auto option = [statics](int32_t i) { return statics->U8(FlowStaticsLayout::kParticipantOptions + i); };
  if (FlowLocalOnlyWord() != 0) {
    const int32_t p = FlowLocalParticipant();
    if (p >= 0 && p < static_cast<int32_t>(kParticipantCount)) {
      if (option(p) != 0) flow->extraLayerFlag = 1;
    } else {
      flow->extraLayerFlag = 1;
    }
    return;
  }
  for (int32_t i = 0; i < static_cast<int32_t>(kParticipantCount); ++i) {
    if (FlowPresenceWord(i) == 0) continue;
    for (int32_t k = 0; k < kScannedRootSlots; ++k) {
      const SlotData* slot = FlowRootSlot(k);
      if (slot == nullptr || slot->U8(FlowRootSlotLayout::kParticipantByte) != i) continue;
      if (option(i) != 0) flow->extraLayerFlag = 1;
      // Only the first slot that carries this participant is considered. A present controller
      // found in no scanned slot leaves the flag unchanged.
      break;
    }
  }
}

void InGameFlowUpdate(InGameFlowTask* flow) {
  if (flow->startedFlag == 0) return;
  // Decided once per start, and before the mode checks, so it happens even in a frame that returns
  // early below.
  if (flow->firstUpdateFlag == 0) {
    DecideExtraLayer(flow);
    flow->firstUpdateFlag = 1;
  }
  // Online play stops here only while the hold word is exactly 1; other modes must be fight or
  // replay. An early return leaves the draw mask of the last full update in place.
  if (GameModeWord == kFlowModeOnline) {
    if (MatchHoldWord == 1) return;
  } else if (GameModeWord != kFlowModeFight && GameModeWord != kFlowModeReplay) {
    return;
  }
  const uint32_t localOnly = FlowLocalOnlyWord();
  // Sets the screen heap as this thread's heap until the function returns, so it has to come
  // before the steps, which may create screens.
  const ScopedThreadHeap heap(static_cast<uint32_t>(ScreenHeapIndex()));
  flow->InGameFlowStep();
  OverlayPauseState(flow, &flow->watchRecord);
  // The state is read after InGameFlowStep, so a change made there is handled in the same frame.
  switch (static_cast<uint32_t>(flow->stateCode)) {
    case kFlowFight:
      flow->CheckPanelsMatchActors();
      CheckControllerLoss(flow);
      PumpFlowNotifications(flow);
      break;
    case kFlowReserved:
      flow->StepReservedState();
      break;
    case kFlowWinner:
      flow->StepWinnerState();
      break;
    case kFlowJudging:
      flow->StepJudgingState();
      break;
    case kFlowInterim:
      flow->StepInterimState();
      break;
    case kFlowResults:
      flow->StepResultsState();
      break;
    case kFlowPause:
      if (localOnly != 0) flow->CheckPanelsMatchActors();
      StepPauseMenu(flow);
      CheckControllerLoss(flow);
      PumpFlowNotifications(flow);
      break;
    case kFlowOverlay:
      if (localOnly != 0) flow->CheckPanelsMatchActors();
      StepInterruptOverlay(flow);
      CheckControllerLoss(flow);
      break;
    default:
      break;
  }
  // The state is read again because the switch above may have changed it: if the controller check
  // has just left the fight, the pause button is not looked at in this frame.
  if (FlowNextSequenceCode() != kSequenceSuspend && GameModeWord != kFlowModeReplay &&
      GameModeWord != kFlowModeOnline && flow->stateCode == kFlowFight) {
    CheckPauseButton(flow);
  }
  // The scene's blur runs its frame first: while it runs, the draw mask
  // makes way for it.
  StepSceneBlur();
  TaskBase* blur = SceneTaskList != nullptr ? FindTaskByTag(TaskListHead(SceneTaskList), kTagBLUR) : nullptr;
  // The order sets the priority: blur, then hidden HUD, then the extra layer. With hudFlag 1 and
  // extraLayerFlag 1 the mask is kDrawMaskHudExtra, but a blur task with a payload still gives
  // kDrawMaskBlur.
  if (blur != nullptr && blur->payload != nullptr) {
    flow->drawMask = kDrawMaskBlur;
  } else if (flow->hudFlag == 0) {
    flow->drawMask = kDrawMaskNoHud;
  } else {
    flow->drawMask = flow->extraLayerFlag == 0 ? kDrawMaskHud : kDrawMaskHudExtra;
  }
}

namespace {

const char* DrawnStateName(uint32_t state) {
  switch (state) {
    case kFlowFight:
      return "the fight HUD";
    case kFlowWinner:
      return "the winner screen";
    case kFlowJudging:
      return "the judging screen";
    case kFlowInterim:
      return "the statistics screen";
    case kFlowResults:
      return "the results screen";
    case kFlowPause:
      return "the pause menu";
    case kFlowOverlay:
      return "the interrupt overlay";
    default:
      return "nothing";
  }
}

}  // namespace

void DrawInGameFlow(InGameFlowTask* flow) {
  if (flow->startedFlag == 0) return;
  // The remembered state starts at -1, so the first drawn state is logged too, and after that only
  // changes are, not every frame.
  if (flow->stateCode != flow->loggedDrawState) {
    flow->loggedDrawState = flow->stateCode;
    EngineLog().debug(LOGLINE_IN_GAME_DRAWS({}, {}), DrawnStateName(static_cast<uint32_t>(flow->stateCode)),
                      flow->stateCode);
  }
  // The screens draw in 2D: blending on, depth off; the caller's states come
  // back afterwards.
  RenderInterface* ri = gRenderInterface;
  // Must be constructed before the three calls below, since it keeps the caller's values of the
  // listed states and puts them back when the function returns.
  ScopedRenderState state(RenderWord::kAlphaBlendEnable, RenderWord::kBlendMode, RenderWord::kDepthEnable,
                          PixelSamplerFilterWord(0));
  SetDepthEnable(ri, 0);
  SetAlphaBlendEnable(ri, 1);
  SetBlendMode(ri, 0);
  switch (static_cast<uint32_t>(flow->stateCode)) {
    case kFlowFight:
      flow->DrawInGameFlowHud();
      break;
    case kFlowReserved:
      flow->DrawReservedState();
      break;
    case kFlowWinner:
      flow->DrawWinnerState();
      break;
    case kFlowJudging:
      flow->DrawJudgingState();
      break;
    case kFlowInterim:
      flow->DrawInterimState();
      break;
    case kFlowResults:
      flow->DrawResultsState();
      break;
    case kFlowPause:
      // The menu is not drawn in online mode, and the pointer can be null while the state is
      // already the pause state.
      if (GameModeWord != kFlowModeOnline && flow->pauseMenu != nullptr) flow->pauseMenu->Draw();
      break;
    case kFlowOverlay:
      DrawInterruptOverlay(flow);
      break;
    default:
      break;
  }
}
