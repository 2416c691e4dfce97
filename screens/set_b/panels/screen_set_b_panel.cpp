#include "screens/set_b/panels/screen_set_b_panel.h"

#include "base/blob.h"
#include "engine/core/heap_object.h"
#include "engine/records/player_record_store.h"
#include "engine/records/player_records.h"
#include "match/state/game_state_singleton.h"
#include "render/context/render_interface.h"
#include "runtime/xapi/xtest_events.h"
#include "screens/frontend/screens/online_screens.h"
#include "screens/manager/display_slot_hub.h"
#include "screens/manager/hmcl_facade.h"
#include "screens/set_a/panel_item_lists.h"
#include "screens/set_b/panels/panel_support.h"
#include "screens/set_b/panels/screen_set_b_host_panel.h"
#include "screens/set_b/panels/state_commits.h"
#include "screens/set_b/scene/screen_set_b_controller.h"
#include "screens/set_b/scene/screen_set_b_motion_cue.h"
#include "screens/set_b/scene/screen_set_b_overlay_root.h"
#include "screens/set_b/scene/set_b_accessors.h"
#include "screens/set_common/panel_elements.h"
#include "screens/set_common/panel_fades.h"
#include "screens/set_common/screen_set_common_data.h"
#include "ui/draw2d/draw2d_object.h"
#include "ui/draw2d/object2d.h"
#include "ui/input/input_focus.h"

namespace sbd = set_b_data;
namespace scd = screen_set_common_data;

void ScreenSetBPanelInput::InputUpdate() { panel->InputUpdate(); }
void ScreenSetBPanelInput::InputConfirm() { panel->Confirm(); }
void ScreenSetBPanelInput::InputBack() { panel->Back(); }
void ScreenSetBPanelInput::InputSort() { panel->Sort(); }
void ScreenSetBPanelInput::InputSecondary() { panel->Secondary(); }
int32_t ScreenSetBPanelInput::CanConfirm() { return panel->CanConfirm(); }
void ScreenSetBPanelInput::OnInputAccepted(int32_t code) { panel->CursorMoved(code); }
void ScreenSetBPanelInput::OnInputRefused(int32_t code) { panel->CursorAtEnd(code); }
void ScreenSetBPanelInput::OnMovedThisFrame() { panel->CursorFrameMoved(); }

ScreenSetBPanel::ScreenSetBPanel(const PanelDesc* desc)
    : StateObject(HandlerGroup(desc->frameGroup)),
      ManagerJobPart(HandlerGroup(desc->jobGroup)),
      namedParams(this, desc->paramArgA, desc->paramArgB),
      fade(HandlerGroup(sbd::kPanelFadeGroup)),
      paramKeys(HandlerGroup(sbd::kPanelKeysGroup), sbd::kPanelKeys),
      kindAtConstruction(desc->kind) {
  PanelDescInit(&ownDesc);
  PanelDescInit(&handoverDesc);
  listState = ListState{};
  CopyPanelDesc(&ownDesc, desc);
  handoverDesc.paramArgB = ownDesc.paramArgB;
  for (int32_t k = 0; k < sbd::kTextBuffers; ++k) textBufferList[k] = textBuffers[k];
  EvalFloatParamKey(&paramKeys, 0);
  SetFloatParamKey(&paramKeys, 0, scd::kFadeZero, scd::kFadeFull, sbd::kHighlightKeyFrames);
  displayObject = GetDisplaySlotObject(gDisplaySlotHub, sbd::kDisplaySlot);
  displayObjectB = gDisplaySlotHub != nullptr ? gDisplaySlotHub->slotTable[sbd::kDisplaySlot] : nullptr;
  if (displayObject != nullptr) Build2DObjectFromResource(displayObject, 0, 0);
  for (int32_t& id : slotTable) id = -1;
  // A missing holder (no overlay root) is skipped.
  ParamHolderResetCurrent(GetScreenSetBParamHolder());
  panel_elements::SetHidden(displayObject, sbd::kPanelHiddenRecord, 1);
  // The input waits for the panel to become live.
  namedParams.StopListening();
}

ScreenSetBPanel::~ScreenSetBPanel() = default;

int32_t ScreenSetBPanel::SelectedIdIndex(int32_t category) {
  const uint8_t* player = GetPlayerRecord(ScreenSetBController::ControllerPlayerIndex());
  if (player == nullptr) return -1;
  const uint16_t index = GetSlotEntryId(player, category);
  return IdTableEntry(index) != nullptr ? int32_t(index) : -1;
}

void ScreenSetBPanel::ApplyColumnRecord(int32_t a, int32_t column, int32_t key, int32_t last) {
  CommitStateSelection(this, a, column, key, last);
}

int32_t ScreenSetBPanel::ColumnRecordKey(int32_t category) {
  const uint8_t* entry = IdTableEntry(SelectedIdIndex(category));
  return entry != nullptr ? int32_t(LoadBE16(entry + 2)) : -1;
}

ScreenSetBPanel* ScreenSetBPanelDelete(ScreenSetBPanel* panel, uint32_t flags) {
  return DeleteHeapObject(panel, flags);
}

void ScreenSetBPanel::OnIdleState() { PanelBeginFadeIn(this); }

void ScreenSetBPanel::OnOpeningState() {
  if (fade.finished != 0) PanelEnterLive(this);
}

void ScreenSetBPanel::LiveStep() { PanelInputGate(this); }

void ScreenSetBPanel::LeaveStep() {
  if (fade.finished == 0) return;
  closeCount += 1;
  static_cast<JobHandler*>(this)->enabled = 0;
  if (closeCount >= sbd::kLeaveCloseCount) {
    finished = 1;
    SetObjectClosed(this);
  }
}

void ScreenSetBPanel::FinishWithResult() {
  result = 1;
  PanelLeaveForward(this);
}

void ScreenSetBPanel::FinishWithoutResult() {
  result = 0;
  PanelLeaveBackward(this);
}

void ScreenSetBPanel::AfterState3or4() { PanelFadeStartB(this); }
void ScreenSetBPanel::AfterEnterOpening() { PanelFadeStartA(this); }

void ScreenSetBPanel::IdleStep() { namedParams.StopListening(); }

void ScreenSetBPanel::InputStep() { namedParams.StartListening(); }

void ScreenSetBPanel::InputUpdate() { NamedParamBlockUpdate(&namedParams); }

int32_t ScreenSetBPanel::FlowHostIdle() {
  if (GetCurrentStateModule() == nullptr) return 0;
  return flowHost.IsFlowBusy() == 0 ? 1 : 0;
}

void ScreenSetBPanel::JobRun() { DrawScreenSetBPanel(this); }

void PanelEnterIdle(ScreenSetBPanel* p) {
  SetObjectIdle(p);
  p->phase = 4;
}

void PanelBeginFadeIn(ScreenSetBPanel* p) {
  SetObjectOpening(p);
  p->phase = 1;
  p->AfterEnterOpening();
}

namespace {
// Whether a panel has taken presses since the set last opened.
bool gSetBTookPresses = false;
}  // namespace

void NoteScreenSetBOpened() { gSetBTookPresses = false; }

void PanelEnterLive(ScreenSetBPanel* p) {
  // The host only holds the panels the player works in.
  if (!gSetBTookPresses && dynamic_cast<ScreenSetBHostPanel*>(p) == nullptr) {
    gSetBTookPresses = true;
    zorn::xapi::NoteTestEvent(zorn::xapi::TestEvent::kSetBTakesPresses);
  }
  SetObjectActive(p);
  p->InputStep();
  p->phase = 3;
}

void PanelLeaveForward(ScreenSetBPanel* p) {
  SetObjectClosingConfirmed(p);
  p->AfterState3or4();
  p->phase = 2;
}

void PanelLeaveBackward(ScreenSetBPanel* p) {
  SetObjectClosingDismissed(p);
  p->AfterState3or4();
  p->phase = 2;
}

void PanelFadeStartA(ScreenSetBPanel* p) { StartPanelFadeBlockIn(&p->fade, scd::kFadeDefaultLength); }

void PanelFadeStartB(ScreenSetBPanel* p) {
  StartPanelFadeBlockOut(&p->fade, scd::kFadeDefaultLength);
  p->IdleStep();
  HmclTargetStep(0);
}

void PanelFadeStartTimedA(ScreenSetBPanel* p, int32_t n) {
  StartPanelFadeBlockIn(&p->fade, PanelFadeFrames(n));
  p->fade.Run();
}

void PanelFadeStartTimedB(ScreenSetBPanel* p, int32_t n) {
  StartPanelFadeBlockOut(&p->fade, PanelFadeFrames(n));
  p->fade.Run();
}

void DrawScreenSetBPanel(ScreenSetBPanel* p, ListStateObject* statusItem) {
  // Fade zero is not drawn (fade full would hide every shown panel).
  const float level = p->fade.Current();
  if (level == scd::kFadeZero) return;
  if (p->state == 5) return;
  if (gScreenSetBMotionCue != nullptr && gScreenSetBMotionCue->drawGate != 0) return;
  ScopedDepthOff depthOff;
  if (p->displayObject != nullptr && p->displayObject->builtFlag != 0) {
    const int32_t e = p->ownDesc.panelId;
    panel_elements::SetEntryLevel(p->displayObject, e, level);
    Draw2DObject(p->displayObject, e, 1, p->phase);
  }
  if (statusItem != nullptr) DrawListItem(statusItem);
}

void AddToSlotTable50(ScreenSetBPanel* p, int32_t id) {
  for (int32_t& entry : p->slotTable) {
    if (entry == -1) {
      entry = id;
      return;
    }
  }
}
