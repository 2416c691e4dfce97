/*
 * Carries a panel from fade-in to closed: the state operations run each frame, refresh the class's
 * display and then take a base step that watches the fade. The steps call back through virtual
 * operations (FadeInDone, OnCloseStep, ClosePanel), so a class can replace one stage and keep the
 * rest. The shared fade block drives the timing: its finished word decides when input opens, when
 * the panel goes live and when closing may count. Input reaches the panel through the forwarding
 * part, and drawing runs as a separate job on the same fade level. The remaining helpers fill
 * scene elements, pass requests to the hub and own the name buffers and row objects.
 */
#include "screens/set_a/panel_base.h"

#include <cstring>
#include <initializer_list>

#include "base/blob.h"
#include "engine/core/heap_object.h"
#include "engine/core/thread_heap.h"
#include "engine/text/string_utils.h"
#include "match/state/actor_model_params.h"
#include "match/state/game_state_singleton.h"
#include "match/state/state_director.h"
#include "render/context/render_interface.h"
#include "runtime/xapi/xtest_events.h"
#include "screens/manager/display_slot_hub.h"
#include "screens/manager/hmcl_facade.h"
#include "screens/manager/request_hub.h"
#include "screens/set_a/companion.h"
#include "screens/set_a/panel_host.h"
#include "screens/set_a/panel_item_lists.h"
#include "screens/set_a/screen_set_a_controller.h"
#include "screens/set_common/model_view.h"
#include "screens/set_common/panel_elements.h"
#include "screens/set_common/panel_fades.h"
#include "screens/set_common/panel_requests.h"
#include "screens/set_common/screen_set_common_data.h"
#include "screens/set_common/screen_set_helpers.h"
#include "screens/set_common/shared_routines.h"
#include "ui/draw2d/draw2d_object.h"
#include "ui/draw2d/object2d.h"
#include "ui/input/feedback_table.h"

namespace sad = set_a_data;
namespace scd = screen_set_common_data;

// The input part forwards everything to its panel.
void ScreenSetAPanelInput::InputUpdate() { panel->InputUpdate(); }
void ScreenSetAPanelInput::InputConfirm() { panel->Confirm(); }
void ScreenSetAPanelInput::InputBack() { panel->Back(); }
void ScreenSetAPanelInput::InputSort() { panel->Sort(); }
void ScreenSetAPanelInput::InputSecondary() { panel->Secondary(); }
int32_t ScreenSetAPanelInput::CanConfirm() { return panel->CanConfirm(); }
void ScreenSetAPanelInput::OnInputAccepted(int32_t code) { panel->OnInputAccepted(code); }
void ScreenSetAPanelInput::OnInputRefused(int32_t code) { panel->OnInputRefused(code); }
// The one forward whose name changes: the block's moved-this-frame operation becomes the panel's
// SelectionChanged, which by default restarts the highlight pulse.
void ScreenSetAPanelInput::OnMovedThisFrame() { panel->SelectionChanged(); }

// The request must not be null, since the initialiser list already reads its groups and kind. The
// input part receives `this` while the panel is still being built, so its constructor may only
// keep the pointer. The request is copied into ownRequest, and later code reads the heap id and
// panel id from that copy.
ScreenSetAPanel::ScreenSetAPanel(const PanelRequest* request)
    : StateObject(HandlerGroup(request->frameGroup)),
      ManagerJobPart(HandlerGroup(request->jobGroup)),
      input(this, request->inputGroup, request->ownerWord),
      fade(HandlerGroup(sad::kPanelFadeGroup)),
      params(HandlerGroup(sad::kPanelParamsGroup), sad::kPanelParamKeys),
      kind(request->kind) {
  InitPanelRequest(&ownRequest);
  InitPanelRequest(&nextRequest);
  list = ListState{};
  CopyPanelRequest(&ownRequest, request);
  // The follow-up request starts with the same owner; its kind and direction are set when
  // LeavePanel runs.
  nextRequest.ownerWord = ownRequest.ownerWord;
  // The pointer array is one entry longer than this loop, so its last entry keeps the null of the
  // member initialiser and ends the list.
  for (int32_t i = 0; i < sad::kTextBuffers; ++i) textBufferPtrs[i] = textBuffers[i];
  // Key 0 is the highlight's grey: PanelHighlightStep restarts it and PanelFadeGrey reads it.
  EvalFloatParamKey(&params, 0);
  SetFloatParamKey(&params, 0, scd::kFadeZero, scd::kFadeFull, 30);
  display = GetDisplaySlotObject(gDisplaySlotHub, sad::kDisplaySlot);
  // With no hub there is no auxiliary object, and with no display object nothing is built below;
  // the panel is constructed either way.
  displayAux = gDisplaySlotHub != nullptr ? gDisplaySlotHub->slotTable[sad::kDisplaySlot] : nullptr;
  if (display != nullptr) Build2DObjectFromResource(display, 0, 0);
  // The table has no initialiser of its own, and AddToSlotTable takes -1 as the sign of a free
  // entry, so this must run before an id is added.
  for (int32_t& id : slotTable) id = -1;
  RefreshInfoPage(CompanionInfoHost());
  // The input waits for the panel to become live (its draw step switches it on).
  input.StopListening();
}

// Both releases skip null entries, so a panel that never made its names or row objects passes
// through here without effect.
ScreenSetAPanel::~ScreenSetAPanel() {
  ReleaseStateNames(this);
  ReleaseRowObjects(this);
}

ScreenSetAPanel* DeleteScreenSetAPanel(ScreenSetAPanel* panel, uint32_t flags) {
  return DeleteHeapObject(panel, flags);
}

void ScreenSetAPanel::OpenStep() { PanelBeginFadeIn(this); }
void ScreenSetAPanel::OnCloseStep() { ScreenSetNoOp(); }
void ScreenSetAPanel::AfterMotionListBuilt() { ScreenSetNoOp(); }

void ScreenSetAPanel::OnOpeningState() {
  RefreshDisplay();
  PanelDrawStepB(this);
}

void ScreenSetAPanel::OnClosingConfirmedState() {
  RefreshDisplay();
  PanelCloseStep(this);
}

// Does the same as the confirmed close; the two ways out differ in the movedForward word set by
// MoveForward or MoveBackward, not in how the panel closes.
void ScreenSetAPanel::OnClosingDismissedState() {
  RefreshDisplay();
  PanelCloseStep(this);
}

void ScreenSetAPanel::UpdateLive() {
  RefreshDisplay();
  CallPanelRedraw(this);
}

void ScreenSetAPanel::Redraw() { PanelDrawStepA(this); }
void ScreenSetAPanel::FadeInDone() { PanelEnterLive(this); }

// The word is set before the state change, so leave steps that a class overrides can already ask
// MovedForward for the direction.
void ScreenSetAPanel::MoveForward() {
  movedForward = 1;
  PanelLeaveForward(this);
}

void ScreenSetAPanel::MoveBackward() {
  movedForward = 0;
  PanelLeaveBackward(this);
}

void ScreenSetAPanel::ClosePanel() {
  finished = 1;
  PanelEnterFinished(this);
}

void ScreenSetAPanel::OnLeaveStart() { StartPanelLeave(this); }
void ScreenSetAPanel::OnState1Start() { StartPanelFadeInDefault(this); }

// The element call takes a hidden flag, so the sense is turned round: on = 1 passes 0 (shown), on
// = 0 passes 1 (hidden).
void ScreenSetAPanel::SetPanelMarker(int32_t marker, int32_t on) {
  panel_elements::SetHidden(display, marker, on != 0 ? 0 : 1);
}

int32_t ScreenSetAPanel::ApplyToListSlot(int32_t slot, int32_t itemKey) {
  return ApplyStateSlotA(this, slot, itemKey);
}
int32_t ScreenSetAPanel::ApplySlotRecord(int32_t slot, const uint8_t* record, int32_t argument) {
  return ApplyStateSlotB(this, slot, record, argument);
}
int32_t ScreenSetAPanel::ListSlotItemKey(int32_t slot) { return GetStateArrayEntryId(this, slot); }
int32_t ScreenSetAPanel::SnapshotParticipant(int32_t id) { return QueryStateModuleTrue(this, id); }
void ScreenSetAPanel::RefreshContext(int32_t id, int32_t slot) { SelectStateSlot(this, id, slot); }
int32_t ScreenSetAPanel::SelectedIdIndex(int32_t slot) { return GetCurrentPlayerSlotId(this, slot); }

uint32_t ScreenSetAPanel::SubmitPanelRequest(const ServiceRequest* request, uint32_t tag) {
  return SubmitPanelServiceRequest(this, request, tag);
}

// Goes through the virtual SubmitPanelRequest, so a class that overrides slot 37 handles its
// messages there too. The context becomes the request's tag.
uint32_t ScreenSetAPanel::ShowPanelMessage(int32_t textId, uint32_t context, int32_t kind) {
  ServiceRequest request;
  InitServiceRequest(&request);
  request.kind = kind;
  request.textId = textId;
  return SubmitPanelRequest(&request, context);
}

void ScreenSetAPanel::HubReadyHook() { ClearPendingServiceRequest(this); }

int32_t ScreenSetAPanel::FlowValue() { return GetControllerPlayer(); }

void ScreenSetAPanel::InputUpdate() { NamedParamBlockUpdate(&input); }
void ScreenSetAPanel::SelectionChanged() { PanelHighlightStep(this); }

void ScreenSetAPanel::JobRun() { DrawScreenSetAPanel(this); }

namespace {

// Set A's part of the shared panel steps.
struct SetAPanelHooks {
  static int32_t& Phase(ScreenSetAPanel* p) { return p->displayPhase; }
  static void Opening(ScreenSetAPanel* p) { p->OnState1Start(); }
  static void Listen(ScreenSetAPanel* p) { p->input.StartListening(); }
  static void Leaving(ScreenSetAPanel* p) { p->OnLeaveStart(); }
  // The host is itself a panel of this base, so its run-time type is what tells it from the
  // others.
  static bool IsHost(ScreenSetAPanel* p) { return dynamic_cast<ScreenSetAPanelHost*>(p) != nullptr; }
  // One flag for the whole set and not one per panel; NoteScreenSetAOpened clears it each time the
  // set opens.
  static inline bool TookPresses = false;
  static constexpr zorn::xapi::TestEvent kTakesPresses = zorn::xapi::TestEvent::kSetATakesPresses;
};

}  // namespace

void NoteScreenSetAOpened() { SetAPanelHooks::TookPresses = false; }

void PanelEnterIdle(ScreenSetAPanel* p) { panel_states::EnterIdle<SetAPanelHooks>(p); }
void PanelBeginFadeIn(ScreenSetAPanel* p) { panel_states::BeginFadeIn<SetAPanelHooks>(p); }
void PanelEnterLive(ScreenSetAPanel* p) { panel_states::EnterLive<SetAPanelHooks>(p); }
void PanelLeaveForward(ScreenSetAPanel* p) { panel_states::Leave<SetAPanelHooks>(p, true); }
void PanelLeaveBackward(ScreenSetAPanel* p) { panel_states::Leave<SetAPanelHooks>(p, false); }

void PanelEnterFinished(ScreenSetAPanel* p) { SetObjectClosed(p); }

// While the hold word is 2 or the pad is held, the input is left as it was: it is not switched on,
// but it is not switched off either. Only a running fade stops it.
void PanelDrawStepA(ScreenSetAPanel* p) {
  if (p->fade.finished == 0) {
    p->input.StopListening();
    return;
  }
  if (p->input.holdState == 2) return;
  if (PadInputHold.load() > 0) return;
  p->input.StartListening();
}

void PanelDrawStepB(ScreenSetAPanel* p) {
  if (p->fade.finished != 0) p->FadeInDone();
}

// Drawing goes off on the first step after the fade ends, but the panel closes on the third:
// closeCount goes 1, 2, 3, and ClosePanel runs at 3. OnCloseStep runs on each of these steps, so
// an override must bear being called repeatedly.
void PanelCloseStep(ScreenSetAPanel* p) {
  if (p->fade.finished == 0) return;
  p->OnCloseStep();
  p->closeCount += 1;
  static_cast<JobHandler*>(p)->enabled = 0;
  if (p->closeCount >= 3) p->ClosePanel();
}

// Only the two low bits of the moved word count: 1, 2 or 3 restarts the pulse, 4 alone does not.
void PanelHighlightStep(ScreenSetAPanel* p) {
  if ((p->input.moved & 3u) != 0) EvalFloatParamKey(&p->params, 0);
}

void CallPanelRedraw(ScreenSetAPanel* panel) {
  if (panel != nullptr) panel->Redraw();
}

// The early returns come before the depth guard, so a frame that draws nothing leaves the depth
// state alone. The guard lasts until the end of the function and so covers the entry's drawing.
void DrawScreenSetAPanel(ScreenSetAPanel* p) {
  const float level = p->fade.Current();
  if (level == scd::kFadeZero) return;
  if (p->state == 5) return;
  if (gScreenSetAModelView != nullptr && gScreenSetAModelView->drawGate != 0) return;
  ScopedDepthOff depthOff;
  panel_elements::DrawEntry(p->display, p->ownRequest.panelId, level, p->displayPhase);
}

uint32_t SubmitPanelServiceRequest(ScreenSetAPanel* p, const ServiceRequest* request, uint32_t tag) {
  return SubmitOneHubRequest(&p->dialogContext, sad::kNoDialog, request, tag);
}

void RequestPanelService(ScreenSetAPanel* p, int32_t value, uint32_t argument, int32_t kind) {
  ServiceRequest request;
  InitServiceRequest(&request);
  request.kind = kind;
  request.textId = value;
  p->SubmitPanelRequest(&request, argument);
}

void ClearPendingServiceRequest(ScreenSetAPanel* p) { p->dialogContext = sad::kNoDialog; }

// Answers from the fade's finished word; the parameter table is not consulted.
uint32_t IsPanelParamArmed(const ScreenSetAPanel* p) { return p->fade.finished; }

void EmitPanelButtonFeedback(ScreenSetAPanel* p, uint32_t mask, int32_t third) {
  // The feedback of the buttons of the mask as if pressed this frame (the
  // input block's buttonMask says which give one).
  const uint32_t saved = p->input.pressed;
  // The pressed word is widened only for the call. With 0x1 pressed and a mask of 0x4, the
  // feedback sees 0x5 and the word is 0x1 again afterwards, so no later reader takes the added
  // button for a real press.
  p->input.pressed |= mask;
  EmitPadButtonFeedback(&p->input, mask, third);
  p->input.pressed = saved;
}

// Takes the first free entry. Duplicates are not looked for, so the same id added twice uses two
// entries, and an id that finds the table full is dropped without notice.
void AddToSlotTable(ScreenSetAPanel* p, int32_t id) {
  for (int32_t& entry : p->slotTable) {
    if (entry == -1) {
      entry = id;
      return;
    }
  }
}

void AddInfoImagesToSlotTable(ScreenSetAPanel* p, int32_t heading) {
  for (const int32_t id : {heading, sad::kInfoItemImage, sad::kInfoGradeImage}) AddToSlotTable(p, id);
}

void ClearSlotElementImages(ScreenSetAPanel* p) {
  ReleaseSlotImages(p->display, p->slotTable, sad::kSlotTableEntries);
}

void SetElementValue(ScreenSetAPanel* p, int32_t element, int32_t value) {
  panel_elements::SetValue(p->display, element, value);
}

// Unlike StartPanelFadeInDefault, this takes its length from PanelFadeFrames(n) and runs the fade
// block once straight away.
void StartPanelFadeIn(ScreenSetAPanel* p, int32_t n) {
  StartPanelFadeBlockIn(&p->fade, PanelFadeFrames(n));
  p->fade.Run();
}

void StartPanelFadeOut(ScreenSetAPanel* p, int32_t n) {
  StartPanelFadeBlockOut(&p->fade, PanelFadeFrames(n));
  p->fade.Run();
}

void StartPanelFadeInDefault(ScreenSetAPanel* p) { StartPanelFadeBlockIn(&p->fade, scd::kFadeDefaultLength); }

void StartPanelLeave(ScreenSetAPanel* p) {
  StartPanelFadeBlockOut(&p->fade, scd::kFadeDefaultLength);
  // The closing states run PanelCloseStep and not PanelDrawStepA, so the input is switched off
  // here, as the fade-out starts.
  p->input.StopListening();
  HmclTargetStep(0);
}

void AllocateStateNames(ScreenSetAPanel* p) {
  // Releasing first lets the function be called again without losing the earlier buffers.
  ReleaseStateNames(p);
  ScopedThreadHeap heap{uint32_t(p->ownRequest.heapId)};
  for (int32_t k = 0; k < 8; ++k) {
    auto* buffer = static_cast<char*>(AllocHeapBlock(uint32_t(sad::kStateNameBytes), kAllocPlain));
    p->stateNames[k] = buffer;
    // The two formats alternate, so buffers 2k and 2k + 1 form the pair of part k: buffer 5 takes
    // format 1 and belongs to part 2. The text is bounded to 16 bytes, so kStateNameBytes must not
    // fall below that. A failed allocation leaves a null entry, which ReleaseStateNames skips.
    if (buffer != nullptr) FormatString(buffer, 16, "%s", sad::kStateNameFormats[k % 2]);
  }
}

void ReleaseStateNames(ScreenSetAPanel* p) {
  for (int32_t k = 0; k < 8; ++k) {
    char* b = p->stateNames[k];
    if (b == nullptr) continue;
    // The name is withdrawn from each of the game state's parameters it may
    // have been bound to (the player slot's ten parameters).
    for (int32_t i = 1; i <= 10; ++i)
      BindCurrentActorParam(GetCurrentStateDirector(), uint32_t(i), uint32_t(k / 2), b, nullptr);
    // Freed only after the unbinding loop, which still needs the text of the name.
    HeapFree(b, kAllocPlain);
    p->stateNames[k] = nullptr;
  }
}

void CreateRowObjects(ScreenSetAPanel* p) {
  ReleaseRowObjects(p);
  ScopedThreadHeap heap{uint32_t(p->ownRequest.heapId)};
  for (int32_t k = 0; k < 8; ++k) {
    PanelRowObject* o = NewHeapObject<PanelRowObject>();
    if (o != nullptr) CopyStringSafe(o->name, int32_t(sizeof(o->name)), sad::kRowObjectNames[k]);
    p->highlightObjects[k] = o;
  }
}

void ReleaseRowObjects(ScreenSetAPanel* p) {
  for (PanelRowObject*& o : p->highlightObjects) {
    // The loop variable is a reference to the array entry, so setting it to null below clears the
    // panel's own pointer and a second release does nothing.
    if (o == nullptr) continue;
    // A parameter bound to the object's values reads its own again.
    BindCurrentActorParam(GetCurrentStateDirector(), 0, 0, o->name, nullptr);
    HeapFree(o, kAllocObject);
    o = nullptr;
  }
}

int32_t TakePanelAnswer(ScreenSetAPanel* p, uint32_t* context) {
  RequestHub* hub = gRequestHub;
  if (hub == nullptr || hub->Done() == 0) return -1;
  // Must be read before HubReadyHook, whose default puts kNoDialog back into the word. When the
  // function returns -1 the caller's context is not written.
  const uint32_t noted = p->dialogContext;
  p->HubReadyHook();
  if (context != nullptr) *context = noted;
  return hub->stateFlag != 0 && GetServiceResultWord(hub) == 1 ? 1 : 0;
}

// Row 2 with offset 5 gives entry 7 in a list of 10, but entry 0 in a list of 6. An empty list
// also gives 0, so callers must check for that themselves before using the entry.
int32_t SelectedListIndex(const ScreenSetAPanel* p, int32_t capacity) {
  const int32_t i = p->list.cursorRow + p->list.scrollOffset;
  return i >= 0 && i < capacity ? i : 0;
}

float PanelFadeGrey(const ScreenSetAPanel* p) { return float(GetFloatParamKeyInt(&p->params, 0)); }
float PanelFadeTint(const ScreenSetAPanel* p) { return PanelFadeGrey(p) * scd::kTintScale; }

// The request words are written before the virtual move, so an override finds them filled. Any
// direction other than 0 counts as backward.
void LeavePanel(ScreenSetAPanel* p, int32_t kind, int32_t direction) {
  p->nextRequest.direction = direction;
  p->nextRequest.kind = kind;
  if (direction == 0) {
    p->MoveForward();
  } else {
    p->MoveBackward();
  }
}

void BindSlotTitle(ScreenSetAPanel* p, int32_t slot, int32_t imageElement, int32_t nameElementA,
                   int32_t nameElementB) {
  panel_elements::SetImage(p->display, imageElement, GetSlotImage(gScreenSetAController, slot));
  const int32_t t = GetListSlotNameText(slot);
  panel_elements::SetTextId(p->display, nameElementA, t);
  panel_elements::SetTextId(p->display, nameElementB, t);
}

void BindCountAndPosition(ScreenSetAPanel* p, int32_t count, int32_t countElement, char* countText,
                          int32_t positionElement, char* positionText) {
  FormatString(countText, 8, sad::kNumberFormat, count);
  panel_elements::SetText(p->display, countElement, countText);
  // The selection word counts from 0, so the first entry is shown as 1. Each caller's buffer must
  // hold at least 8 bytes, terminator included.
  FormatString(positionText, 8, sad::kNumberFormat, ItemSelectionWord(4) + 1);
  panel_elements::SetText(p->display, positionElement, positionText);
}

void RefreshOptionRow(ScreenSetAPanel* p, int32_t normalElement, int32_t highlightElement,
                      int32_t tintElement, int32_t selected, int32_t enabled, float grey) {
  Object2D* d = p->display;
  panel_elements::SetHidden(d, normalElement, selected != 0 ? 1 : 0);
  panel_elements::SetHidden(d, highlightElement, selected != 0 ? 0 : 1);
  panel_elements::SetGrey(d, highlightElement, grey);
  panel_elements::SetHidden(d, tintElement, 0);
  // The colour follows enabled alone: a selected but disabled row shows its highlight and still
  // takes the dimmed colour.
  panel_elements::SetTintFromRecord(d, tintElement, enabled != 0 ? sad::kColourNormal : sad::kColourDim,
                                    scd::kTintScale);
}
