/*
 * Implements the shared life of a panel: construction from a descriptor, fade in, live frames,
 * fade out and the finished mark that the host waits for. The input part forwards its events to
 * the panel's virtual operations, so a derived panel changes behaviour by overriding those. State
 * changes go through the shared panel_states templates, which reach this class through a small
 * hooks struct. The fade links the steps: its finished word lets an opening panel go live and a
 * leaving panel close, and its level decides whether the picture is drawn. Input is off after
 * construction and is turned on by InputStep.
 */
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

// These forwarders use the panel pointer without a test; it is set from the owning panel's
// constructor, and the input part is a member of that panel, so both live equally long.
void ScreenSetBPanelInput::InputUpdate() { panel->InputUpdate(); }
void ScreenSetBPanelInput::InputConfirm() { panel->Confirm(); }
void ScreenSetBPanelInput::InputBack() { panel->Back(); }
void ScreenSetBPanelInput::InputSort() { panel->Sort(); }
void ScreenSetBPanelInput::InputSecondary() { panel->Secondary(); }
int32_t ScreenSetBPanelInput::CanConfirm() { return panel->CanConfirm(); }
void ScreenSetBPanelInput::OnInputAccepted(int32_t code) { panel->CursorMoved(code); }
void ScreenSetBPanelInput::OnInputRefused(int32_t code) { panel->CursorAtEnd(code); }
void ScreenSetBPanelInput::OnMovedThisFrame() { panel->CursorFrameMoved(); }

// desc must not be null, since the base classes and members read it before the body runs. The
// input part receives `this` while the panel is still being built, so it may store the pointer but
// not call through it yet.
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
  // The hand-over descriptor takes over just this word from the panel's own one; a panel that
  // wants a certain successor has to fill in the kind before it finishes.
  handoverDesc.paramArgB = ownDesc.paramArgB;
  // The list points into the object's own buffers, so dialogs can be given textBufferList once and
  // the texts rewritten in place. For the same reason a panel must not be copied bytewise.
  for (int32_t k = 0; k < sbd::kTextBuffers; ++k) textBufferList[k] = textBuffers[k];
  EvalFloatParamKey(&paramKeys, 0);
  SetFloatParamKey(&paramKeys, 0, scd::kFadeZero, scd::kFadeFull, sbd::kHighlightKeyFrames);
  displayObject = GetDisplaySlotObject(gDisplaySlotHub, sbd::kDisplaySlot);
  displayObjectB = gDisplaySlotHub != nullptr ? gDisplaySlotHub->slotTable[sbd::kDisplaySlot] : nullptr;
  if (displayObject != nullptr) Build2DObjectFromResource(displayObject, 0, 0);
  // -1 marks a free word, which AddToSlotTable searches for.
  for (int32_t& id : slotTable) id = -1;
  // A missing holder (no overlay root) is skipped.
  ParamHolderResetCurrent(GetScreenSetBParamHolder());
  panel_elements::SetHidden(displayObject, sbd::kPanelHiddenRecord, 1);
  // The input waits for the panel to become live.
  namedParams.StopListening();
}

ScreenSetBPanel::~ScreenSetBPanel() = default;

// Returns the index only if the id table really has an entry there, so a stale or empty slot comes
// back as -1.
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
  // The item id is a big-endian 16-bit value two bytes into the entry, hence the byte-order load
  // instead of a plain read.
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

// Nothing is counted while the leave fade runs. After it, the first call switches the drawing job
// off, and the call that brings closeCount to kLeaveCloseCount sets finished, which HostPanelStep
// reads through IsFinished before deleting the panel.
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
  // The result is stored before the leave starts, so it is already valid when the finished mark
  // appears.
  result = 1;
  PanelLeaveForward(this);
}

void ScreenSetBPanel::FinishWithoutResult() {
  result = 0;
  PanelLeaveBackward(this);
}

void ScreenSetBPanel::AfterEnterLeaving() { PanelFadeStartB(this); }
void ScreenSetBPanel::AfterEnterOpening() { PanelFadeStartA(this); }

void ScreenSetBPanel::IdleStep() { namedParams.StopListening(); }

void ScreenSetBPanel::InputStep() { namedParams.StartListening(); }

void ScreenSetBPanel::InputUpdate() { NamedParamBlockUpdate(&namedParams); }

int32_t ScreenSetBPanel::FlowHostIdle() {
  if (GetCurrentStateModule() == nullptr) return 0;
  return flowHost.IsFlowBusy() == 0 ? 1 : 0;
}

void ScreenSetBPanel::JobRun() { DrawScreenSetBPanel(this); }

namespace {

// Set B's part of the shared panel steps.
struct SetBPanelHooks {
  // Returned by reference so that the shared templates can write the phase as well as read it.
  static int32_t& Phase(ScreenSetBPanel* p) { return p->phase; }
  static void Opening(ScreenSetBPanel* p) { p->AfterEnterOpening(); }
  static void Listen(ScreenSetBPanel* p) { p->InputStep(); }
  static void Leaving(ScreenSetBPanel* p) { p->AfterEnterLeaving(); }
  // The cast already succeeds inside the host's own constructor body, where PanelEnterLive is
  // called; from the base constructor it would still give null.
  static bool IsHost(ScreenSetBPanel* p) { return dynamic_cast<ScreenSetBHostPanel*>(p) != nullptr; }
  // One flag for all panels of the set, not one per panel; NoteScreenSetBOpened clears it for the
  // next opening.
  static inline bool TookPresses = false;
  static constexpr zorn::xapi::TestEvent kTakesPresses = zorn::xapi::TestEvent::kSetBTakesPresses;
};

}  // namespace

void NoteScreenSetBOpened() { SetBPanelHooks::TookPresses = false; }

void PanelEnterIdle(ScreenSetBPanel* p) { panel_states::EnterIdle<SetBPanelHooks>(p); }
void PanelBeginFadeIn(ScreenSetBPanel* p) { panel_states::BeginFadeIn<SetBPanelHooks>(p); }
void PanelEnterLive(ScreenSetBPanel* p) { panel_states::EnterLive<SetBPanelHooks>(p); }
void PanelLeaveForward(ScreenSetBPanel* p) { panel_states::Leave<SetBPanelHooks>(p, true); }
void PanelLeaveBackward(ScreenSetBPanel* p) { panel_states::Leave<SetBPanelHooks>(p, false); }

void PanelFadeStartA(ScreenSetBPanel* p) { StartPanelFadeBlockIn(&p->fade, scd::kFadeDefaultLength); }

// Fading out also turns the input off through the virtual IdleStep, so a leaving panel takes no
// more presses.
void PanelFadeStartB(ScreenSetBPanel* p) {
  StartPanelFadeBlockOut(&p->fade, scd::kFadeDefaultLength);
  p->IdleStep();
  HmclTargetStep(0);
}

void PanelFadeStartTimedA(ScreenSetBPanel* p, int32_t n) {
  StartPanelFadeBlockIn(&p->fade, PanelFadeFrames(n));
  // Running the fade once here moves it on at once instead of waiting for its next regular run.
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
  // Depth stays off until the function returns, which covers both the panel's entry and the status
  // item drawn over it.
  ScopedDepthOff depthOff;
  panel_elements::DrawEntry(p->displayObject, p->ownDesc.panelId, level, p->phase);
  if (statusItem != nullptr) DrawListItem(statusItem);
}

// Equal ids are not merged: adding the same id twice uses two words.
void AddToSlotTable(ScreenSetBPanel* p, int32_t id) {
  for (int32_t& entry : p->slotTable) {
    if (entry == -1) {
      entry = id;
      return;
    }
  }
}
