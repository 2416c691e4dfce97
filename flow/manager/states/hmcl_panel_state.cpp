/*
 * Runs a menu page from opening to closed, with one fade pacing the changes. A restart begins the
 * fade-in in state 1, and the state 1 hook enters state 2 and turns input on once the fade is
 * done. Either closing entry turns input off, starts the fade-out and takes state 3 or 4; both end
 * in state 5, which is what Finished tests.
 */
#include "flow/manager/states/hmcl_panel_state.h"

#include "engine/core/thread_heap.h"
#include "flow/manager/display_slot_hub.h"
#include "flow/manager/states/detail/panel_scene.h"
#include "flow/manager/states/hmcl_data.h"

namespace hd = hmcl_data;

HmclPanelState::HmclPanelState(HandlerGroup group, int32_t controller)
    : StateObject(group), NamedParamBlock(int32_t(group), -1), fade(group), keys(group, 1) {
  if (controller != -1) SetButtonBit(this, controller);
  displayObject = GetDisplaySlotObject(gDisplaySlotHub, 0);
  EvalFloatParamKey(&keys, 0);
  SetFloatParamKey(&keys, 0, hd::kPulseStart, hd::kPulseEnd, hd::kPulseSteps);
  RestartHmclPanelState(this);
}

HmclPanelState::~HmclPanelState() = default;

void HmclPanelState::State1() { HmclPanelStateOnOpening(this); }

void HmclPanelState::State3() {
  if (fade.done != 0) EnterClosed();
}

void HmclPanelState::State4() {
  if (fade.done != 0) EnterClosed();
}

void HmclPanelState::EnterActive() {
  SetObjectState2(this);
  InputOn();
}

void HmclPanelState::EnterClosingConfirmed() {
  InputOff();
  FloatParamInitB(&fade);
  SetObjectState3(this);
}

void HmclPanelState::EnterClosingDismissed() {
  InputOff();
  FloatParamInitB(&fade);
  SetObjectState4(this);
}

void HmclPanelState::EnterClosed() {
  SetObjectState5(this);
  InputOff();
}

uint32_t HmclPanelState::Finished() { return state == 5 ? 1u : 0u; }
int32_t HmclPanelState::CurrentItem() { return cursor; }
uint32_t HmclPanelState::Accepted() { return uint32_t(secondState); }
void HmclPanelState::NotAccepted() {}
void HmclPanelState::Draw() { DrawHmclPanelState(this, hd::kPanelBaseDrawEntry); }
void HmclPanelState::InputReaction() {}

// Cursor and count are held twice, in `recordB` and in the value words, so both copies must change
// together. The record puts the cursor first although the count is the first argument: (5, 2, 0)
// gives `recordB` {2, 5, 0, 1}, `valueWord` 2 and `valueCount` 5.
void HmclPanelState::SetCursorAxis1(int32_t count, int32_t cursorValue, int32_t wrap) {
  recordB[0] = cursorValue;
  recordB[1] = count;
  recordB[2] = wrap;
  recordB[3] = 1;
  valueWord = cursorValue;
  valueCount = count;
}

void RestartHmclPanelState(HmclPanelState* panel) {
  if (panel == nullptr) return;
  // The guard lives until the function returns, so the fade restart and the state change both run
  // under it.
  ScopedThreadHeap lastHeap(LastHeapIndex());
  FloatParamInitA(&panel->fade);
  SetObjectState1(panel);
}

void DrawHmclPanelState(HmclPanelState* panel, int32_t entry) {
  if (panel == nullptr || panel->visible == 0 || gRenderInterface == nullptr) return;
  panel_scene::ScopedDrawWords words;
  const float value = hd::kOpacityScale * panel->fade.Current();
  // The test is strict: a value equal to the threshold draws nothing.
  if (value > hd::kOpacityThreshold) panel_scene::DrawEntry(panel->displayObject, entry, value);
}

void HmclPanelStateOnOpening(HmclPanelState* panel) {
  // Called again while opening, this does nothing until the fade is done. EnterActive is virtual,
  // so a derived page can add its own step here.
  if (panel != nullptr && panel->fade.done != 0) panel->EnterActive();
}

int32_t GetPanelKeyValue(const HmclPanelState* panel) {
  return panel != nullptr ? GetFloatParamKeyInt(&panel->keys, 0) : 0;
}

void PanelBlockConfirmed(HmclPanelState* panel) {
  if (panel != nullptr) panel->EnterClosingConfirmed();
}

void PanelInputStateHook(HmclPanelState* panel) {
  if (panel != nullptr && panel->inputEnable == 2) panel->InputReaction();
}

// Unlike axis 1, wrap is fixed at 1 here, and the plain copies are `cursor` and `itemCount`;
// CurrentItem reads `cursor`, not `recordA`.
void SetCursorAxis0(HmclPanelState* panel, int32_t count, int32_t cursorValue) {
  if (panel == nullptr) return;
  panel->cursor = cursorValue;
  panel->itemCount = count;
  panel->recordA[0] = cursorValue;
  panel->recordA[1] = count;
  panel->recordA[2] = 1;
  panel->recordA[3] = 1;
}
