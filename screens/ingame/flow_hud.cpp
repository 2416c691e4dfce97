// The start of the fight HUD, the per-frame step, the state-0 draw and the
// match timer.
#include "engine/core/heap_indices.h"
#include "match/flow_statics.h"
#include "render/display_timing.h"
#include "screens/ingame/fighter_gauge_panel.h"
#include "screens/ingame/flow_announcer.h"
#include "screens/ingame/flow_detail.h"
#include "screens/ingame/flow_status_banner.h"
#include "screens/ingame/in_game_flow_data.h"
#include "screens/ingame/in_game_flow_task.h"
#include "screens/ingame_screens/menus/pause_menu_controller.h"
#include "screens/ingame_screens/round_clock.h"

// The started flag keeps a second call from overwriting the object pointers set here. It is set
// last, and also when an allocation failed, which is why the step and draw code test the
// announcer, banner and timer for null.
void InGameFlowTask::StartInGameFlow() {
  if (startedFlag != 0) return;
  const ScopedThreadHeap selected(static_cast<uint32_t>(ScreenHeapIndex()));
  displayRoot = NewHeapObject<DisplayNode>();
  announcer = NewHeapObject<FlowAnnouncer>(static_cast<int16_t>(1));
  statusBanner = NewHeapObject<FlowStatusBanner>();
  pauseMenu = NewHeapObject<PauseMenuController>();
  CreateFighterPanels();
  if (timerDisplay == nullptr) {
    timerDisplay = NewHeapObject<RoundClock>();
    if (timerDisplay != nullptr) {
      timerDisplay->layer = kHudLayer;
      timerDisplay->orderKey = kTimerOrderKey;
      if (displayRoot != nullptr) {
        InsertDisplayNode(displayRoot, timerDisplay);
      }
    }
  }
  drawMask = 0;
  updateMask = kUpdateMaskStart;
  startedFlag = 1;
}

// The timer is set before the display nodes are updated, because the clock is itself a node under
// the root and so updates with this frame's seconds.
void InGameFlowTask::InGameFlowStep() {
  if (announcer != nullptr) UpdateAnnouncer(announcer);
  if (statusBanner != nullptr) UpdateStatusBanner(statusBanner);
  UpdateTimerDisplay(this);
  FlowStepHook();
  UpdateDisplayNodes(displayRoot, updateMask);
}

void InGameFlowTask::DrawInGameFlowHud() {
  const GameStatics* statics = GetGameStatics();
  if (statics->U32(FlowStaticsLayout::kSequenceWord) == kSequenceWordNoHud && GameModeWord == kFlowModeReplay)
    return;
  if (statics->U8(FlowStaticsLayout::kDetailSwitch) != 0) {
    if (announcer != nullptr) DrawAnnouncer(announcer);
    if (statusBanner != nullptr) DrawStatusBanner(statusBanner);
  }
  DrawDisplayNodes(displayRoot, drawMask);
}

void UpdateTimerDisplay(InGameFlowTask* flow) {
  if (flow->timerDisplay == nullptr) return;
  uint32_t length = GetGameStatics()->U8(FlowStaticsLayout::kFightLengthByte);
  if (length == 0) length = kDefaultFightLength;
  const uint32_t rate = gDisplayTiming.frameRate;
  // The result is signed so that a clock past the end gives a negative value, clamped to 0 below,
  // instead of a huge count. With length 3, rate 60 and clock 600: (180 + 1) * 60 - 600 = 10260
  // frames, shown as 171 seconds.
  const int32_t remaining = static_cast<int32_t>((length * rate + 1) * 60u - MatchClockFrames);
  const uint32_t left = remaining > 0 ? static_cast<uint32_t>(remaining) : 0;
  SetRoundClockSeconds(flow->timerDisplay, rate != 0 ? left / rate : 0);
}

// The draw flag is the inverse of the argument: any nonzero hide stores 0. The announcer and the
// status banner are not touched.
void HideFlowPanels(InGameFlowTask* flow, uint32_t hide) {
  const uint32_t flag = hide == 0 ? 1 : 0;
  if (flow->timerDisplay != nullptr) flow->timerDisplay->drawFlag = flag;
  for (FighterGaugePanel* panel : flow->fighterPanels) {
    if (panel != nullptr) panel->drawFlag = flag;
  }
}
