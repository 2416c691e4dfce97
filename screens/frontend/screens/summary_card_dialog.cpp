/*
 * Runs a small popup that shows one card and lets the player pick an option, drawing through a 2D
 * object that it uses but does not delete. PrepareOpen builds that object, creates the option list
 * and writes the card's values into the object's elements. From then on ListenerFrame moves the
 * current option and keeps the highlight in step, while DrawScreen ties the card's opacity to the
 * screen's fade. The option number is the shared state: the highlight, the pulse and the confirm
 * button all go by it.
 */
#include "screens/frontend/screens/summary_card_dialog.h"

#include "engine/core/heap_indices.h"
#include "engine/core/heap_object.h"
#include "engine/core/thread_heap.h"
#include "screens/frontend/frontend_data.h"
#include "screens/frontend/selectable_item_list.h"
#include "screens/manager/hmcl_facade.h"
#include "screens/manager/states/state_class_frame.h"
#include "ui/draw2d/draw2d_object.h"
#include "ui/draw2d/object2d.h"
#include "ui/draw2d/scene2d_records.h"
#include "ui/input/feedback_table.h"
#include "ui/input/listener_input.h"
#include "ui/object2d/object2d_services.h"

namespace {

namespace fd = frontend_data;

inline constexpr HandlerGroup kSummaryCardPulseGroup = 3;

// An element shows either its text or its number, and numberShown decides which. This clears it
// and SetCardElementNumber sets it, so an element can change from one use to the other. An element
// that is not found is skipped.
void SetCardElementText(Object2D* object, int32_t element, const char* text) {
  if (Scene2DElement* e = Object2DElement(object, element)) {
    e->content = text;
    e->numberShown = 0;
  }
}

void SetCardElementNumber(Object2D* object, int32_t element, int32_t value) {
  if (Scene2DElement* e = Object2DElement(object, element)) {
    e->numberValue = value;
    e->numberShown = 1;
  }
}

void SetCardElementHidden(Object2D* object, int32_t element, uint32_t hidden) {
  if (Scene2DElement* e = Object2DElement(object, element)) e->hidden = hidden;
}

void DrawCardNode(Object2D* object, int32_t node, float opacity) {
  SetDrawEntryOpacity(object, node, opacity);
  Draw2DObject(object, node, 1, 0);
}

}  // namespace

SummaryCardDialog::SummaryCardDialog(Object2D* object, ListStatePanel* panel, const SummaryCardBlock* block,
                                     int32_t cardKind)
    : OptionPageScreen(panel, 0, 1, 0), pulse(kSummaryCardPulseGroup, 1), kind(cardKind) {
  // A null block leaves card at its value-initialised default, and the dialog still opens.
  if (block != nullptr) card = *block;
  displayObject = object;
  buttonMask = fd::kSummaryCardButtons;
  RequestScreenCode(1);
}

SummaryCardDialog::~SummaryCardDialog() {
  if (attachedList != nullptr) DeleteHeapObject(attachedList, 1);
  // The base destructor runs after this body, so it must not find a pointer to the deleted list.
  attachedList = nullptr;
}

void SummaryCardDialog::PrepareOpen() {
  ResetScreenCursors();
  // The highlight and the card's values are written into this object further down, so it has to be
  // built first.
  if (displayObject != nullptr) Build2DObjectFromResource(displayObject, 0, 0);
  {
    // The braces end the heap scope as soon as the list is made. A list left from an earlier
    // opening is kept, not allocated again.
    ScopedThreadHeap heap(LastHeapIndex());
    // Without room the dialog runs without its option list: no moves.
    if (attachedList == nullptr)
      attachedList = NewHeapObject<SelectableItemList>(fd::kSummaryCardOptions, LastHeapIndex());
  }
  EvalFloatParamKey(&pulse, 0);
  // PulseOptionHighlight reads this same key 0 on each listener frame.
  SetFloatParamKey(&pulse, 0, fd::kSummaryCardOpacityThreshold, fd::kSummaryCardPulseEnd,
                   fd::kSummaryCardPulseFrames);
  RefreshOptionHighlight(this);
  FillSummaryCard(this, &card);
  RequestHmclState(fd::kSummaryCardHmclState);
}

void SummaryCardDialog::OnFirstStep() {
  ForceIdleCode();
  ReenterIdle();
}

void SummaryCardDialog::ReenterIdle() { OpenIfIdle(); }

void SummaryCardDialog::ResumeStep() {
  if (state == 1) SetObjectActive(this);
}

void SummaryCardDialog::DrawScreen() {
  if (displayObject == nullptr) return;
  const float a = fd::kSummaryCardOpacityScale * params.elements[0].Current();
  // Written as a negated test so that an opacity equal to the threshold, or a NaN, also draws
  // nothing.
  if (!(a > fd::kSummaryCardOpacityThreshold)) return;
  // Kinds 2 and 3 share a node; a kind outside 1 to 3 draws the frame alone. The frame node comes
  // last in every case.
  if (kind == 1) {
    DrawCardNode(displayObject, fd::kSummaryCardKindNode[0], a);
  } else if (kind == 2 || kind == 3) {
    DrawCardNode(displayObject, fd::kSummaryCardKindNode[1], a);
  }
  DrawCardNode(displayObject, fd::kSummaryCardFrameNode, a);
}

void SummaryCardDialog::ListenerFrame() {
  UpdateListenerInput(this);
  NamedParamBlockUpdate(this);
  if (attachedList != nullptr) {
    const int32_t c = GetCurrentOption();
    const int32_t n = MoveCurrentOption(c);
    // The highlight and the pulse key are touched only when the option really changes. This comes
    // before PulseOptionHighlight, so the pulse already goes to the new option's item in the same
    // frame.
    if (n != c) {
      SetCurrentOption(n);
      EvalFloatParamKey(&pulse, 0);
      RefreshOptionHighlight(this);
    }
  }
  PulseOptionHighlight(this);
}

// Option 0 finishes with the card accepted, and option 1 backs out without it. The button feedback
// is given whichever option is current.
void SummaryCardDialog::OnConfirmPressed() {
  const int32_t c = GetCurrentOption();
  if (c == 0) {
    ChooseFinishOption();
  } else if (c == 1) {
    ChooseBackOption();
  }
  EmitPadButtonFeedback(this, 0x10, 0);
}

// Only while the card waits: once it leaves, its way out is taken.
void SummaryCardDialog::OnCancelPressed() {
  if (IsScreenActive() == 0) return;
  ChooseBackOption();
  EmitPadButtonFeedback(this, 0x20, 0);
}

// Options count from 0 but items from 1, hence the + 1. All items are marked unselected first, so
// just one ends up lit: with option 1 current, items 1 and 2 are set to 1 and item 2 then goes
// back to 0.
void RefreshOptionHighlight(SummaryCardDialog* dialog) {
  if (dialog == nullptr) return;
  for (int32_t item = 1; item <= fd::kSummaryCardOptions; ++item) {
    if (Object2DItem* it = Object2DItemAt(dialog->displayObject, item)) it->unselected = 1;
  }
  if (Object2DItem* it = Object2DItemAt(dialog->displayObject, dialog->GetCurrentOption() + 1))
    it->unselected = 0;
}

void PulseOptionHighlight(SummaryCardDialog* dialog) {
  if (dialog == nullptr) return;
  // The key is read as a whole number before scaling, so the pulse moves in steps of
  // kSummaryCardOpacityScale. Only the current option's item is written; the others keep their
  // last value.
  const float v = float(GetFloatParamKeyInt(&dialog->pulse, 0)) * fd::kSummaryCardOpacityScale;
  if (Object2DItem* it = Object2DItemAt(dialog->displayObject, dialog->GetCurrentOption() + 1)) it->pulse = v;
}

void ShowCardIcon(SummaryCardDialog* dialog, int32_t iconIndex) {
  if (dialog == nullptr) return;
  // Hiding every icon first clears the one from an earlier call. Index 2 then shows the third
  // icon, while -1 leaves them all hidden.
  for (int32_t k = 0; k < fd::kSummaryCardIconCount; ++k) {
    SetCardElementHidden(dialog->displayObject, fd::kSummaryCardFirstIcon + k, 1);
  }
  // An index past the five icons names an element that is not an icon:
  // nothing is shown then.
  if (iconIndex >= 0 && iconIndex < fd::kSummaryCardIconCount) {
    SetCardElementHidden(dialog->displayObject, fd::kSummaryCardFirstIcon + iconIndex, 0);
  }
}

void FillSummaryCard(SummaryCardDialog* dialog, const SummaryCardBlock* block) {
  if (dialog == nullptr || block == nullptr) return;
  Object2D* object = dialog->displayObject;
  SetCardElementText(object, fd::kSummaryCardNameElement, block->name);
  ShowCardIcon(dialog, block->iconIndex);
  // The name and icon are filled for every kind, the number, counts and ratio for kind 1 only. For
  // other kinds those elements are left as the build made them.
  if (dialog->kind != 1) return;
  SetCardElementText(object, fd::kSummaryCardNumberElement, block->numberText);
  SetCardElementNumber(object, fd::kSummaryCardCountElements[0], block->countA);
  SetCardElementNumber(object, fd::kSummaryCardCountElements[1], block->countB);
  SetCardElementNumber(object, fd::kSummaryCardCountElements[2], block->countC);
  SetCardElementText(object, fd::kSummaryCardRatioElement, block->ratioText);
}

void DeleteSummaryCardDialog(SummaryCardDialog* dialog, uint32_t flags) { DeleteHeapObject(dialog, flags); }
