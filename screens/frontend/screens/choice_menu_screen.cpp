/*
 * Drives a three-item menu from the presses and idle steps its base screen hands it. Opening
 * builds the display and a list with one state per choice; the selection then decides which marker
 * shows and where the target points. A confirmed choice either ends the screen or puts a child
 * controller on top. childState is 0 without a child and 1 with one: it switches the idle step
 * between refreshing the locks and polling the child, and it shuts out presses while the child
 * runs. Leaving goes through IsReadyToLeave, which deals with a child that is still there.
 */
#include "screens/frontend/screens/choice_menu_screen.h"

#include "base/blob.h"
#include "engine/core/heap_object.h"
#include "engine/core/thread_heap.h"
#include "engine/files/resource_handle.h"
#include "engine/game_root.h"
#include "runtime/xapi/xtest_events.h"
#include "screens/frontend/front_end_controller.h"
#include "screens/frontend/frontend_accessors.h"
#include "screens/frontend/frontend_data.h"
#include "screens/frontend/frontend_wrappers.h"
#include "screens/frontend/list_state_panel.h"
#include "screens/frontend/selectable_item_list.h"
#include "screens/manager/hmcl_facade.h"
#include "screens/manager/states/state_class_frame.h"
#include "ui/draw2d/draw2d_object.h"
#include "ui/draw2d/object2d.h"
#include "ui/draw2d/scene2d_records.h"
#include "ui/input/feedback_table.h"

namespace fd = frontend_data;

namespace {

// The first three words of a resource record, as SetNodeAttributes takes
// them.
void ChoiceRecordWords(int32_t record, int32_t out[3]) {
  const ResourceRecord* r = GetResourceRecord(record);
  // A record that cannot be found gives three zero words, so the nodes still get defined
  // attributes.
  for (int32_t i = 0; i < 3; ++i) out[i] = r != nullptr ? int32_t(LoadBE32(r->bytes + 4 * i)) : 0;
}

void SetChoiceNodes(Object2D* display, int32_t group, int32_t firstNode, int32_t lastNode, int32_t record) {
  int32_t words[3];
  ChoiceRecordWords(record, words);
  for (int32_t node = firstNode; node <= lastNode; ++node) SetNodeAttributes(display, group, node, words);
}

void SetMarkerHidden(Object2D* display, int32_t group, uint32_t hidden) {
  // A missing display, an out-of-range group or a group without children is skipped, so callers
  // need no test of their own.
  if (display == nullptr || display->nodeTable == nullptr || group < 0 || group >= display->nodeCount) return;
  const Scene2DNode& nodes = display->nodeTable[group];
  if (nodes.children == nullptr) return;
  // At most the first four nodes change; a group with two children stops after node 1.
  for (int32_t node = 0; node < 4 && node < nodes.childCount; ++node) nodes.children[node].hidden = hidden;
}

int32_t ScreenUser() {
  const GameRoot* root = GetGameRoot();
  // Without a game root the user reads -1, and the profile request is made with that value.
  return root != nullptr ? int32_t(root->head.words[RootHeadWord::kActiveUser]) : -1;
}

}  // namespace

ChoiceMenuScreen::ChoiceMenuScreen(ListStatePanel* panel, int32_t param)
    : FrontEndScreen(panel, param, 0, 2) {
  buttonMask = fd::kChoiceMenuButtons;
  if (statusPanel != nullptr) ApplyListState(statusPanel, ListStatePanel::kClosed);
  RequestScreenCode(fd::kStepFirst);
}

ChoiceMenuScreen::~ChoiceMenuScreen() {
  // The child can still exist here, since IsReadyToLeave may let the screen go after telling the
  // child to leave without deleting it.
  if (childController != nullptr) DeleteFrontEndController(childController, 1);
  childController = nullptr;
  if (attachedList != nullptr) DeleteHeapObject(attachedList, 1);
  attachedList = nullptr;
}

int32_t ChoiceMenuScreen::ItemState(int32_t i) const {
  const SelectableItemList* list = attachedList;
  // A missing list or an index outside it reads as state 0, the state RefreshChoiceStates draws
  // with the normal record.
  if (list == nullptr || list->entries == nullptr || i < 0 || i >= list->count) return 0;
  return list->entries[i];
}

void ChoiceMenuScreen::PrepareOpen() {
  ResetScreenCursors();
  if (displayObject != nullptr) Build2DObjectFromResource(displayObject, 0, 0);
  {
    ScopedThreadHeap heap(LastHeapIndex());
    // The list is created once and kept on a later opening, so its states carry over.
    if (attachedList == nullptr)
      attachedList = NewHeapObject<SelectableItemList>(fd::kChoiceCount, LastHeapIndex());
  }
  RequestHmclState(fd::kChoiceMenuHmclState);
  ShowChoiceMarkers();
  RetargetChoice(0);
  RefreshChoiceStates();
}

void ChoiceMenuScreen::RetargetChoice(int32_t flag) {
  const int32_t i = GetSelection();
  // The selection only ever holds a choice; anything else points nowhere.
  if (i < 0 || i >= fd::kChoiceCount) return;
  SetHmclTargetById(fd::kChoiceTargetIds[i], flag);
}

void ChoiceMenuScreen::SelectionChanged(int32_t value) {
  // The new value is stored first because the two calls below read it back through GetSelection.
  SetScreenParam(value);
  ShowChoiceMarkers();
  RetargetChoice(1);
}

void ChoiceMenuScreen::ShowChoiceMarkers() {
  // Hiding all the markers before showing one means the previous selection need not be remembered;
  // a selection outside the choices leaves none showing.
  for (int32_t group : fd::kChoiceMarkerGroups) SetMarkerHidden(displayObject, group, 1);
  const int32_t i = GetSelection();
  if (i >= 0 && i < fd::kChoiceCount) SetMarkerHidden(displayObject, fd::kChoiceMarkerGroups[i], 0);
}

void ChoiceMenuScreen::RestoreChoiceButtons() {
  // Undoes DimOtherChoices but paints locked choices normal too, so PollChoiceChild calls
  // RefreshChoiceStates straight after.
  modeWord = 1;
  for (int32_t group : fd::kChoiceButtonGroups)
    SetChoiceNodes(displayObject, group, 1, 2, fd::kChoiceRecordNormal);
  ShowChoiceMarkers();
}

void ChoiceMenuScreen::DimOtherChoices() {
  modeWord = 0;
  for (int32_t k = 0; k < fd::kChoiceCount; ++k) {
    // The chosen item loses its marker as well: with choice 2 confirmed, buttons 0 and 1 get the
    // dimmed record, button 2 the normal one, and no marker shows.
    SetMarkerHidden(displayObject, fd::kChoiceMarkerGroups[k], 1);
    const int32_t record = GetSelection() == k ? fd::kChoiceRecordNormal : fd::kChoiceRecordDimmed;
    SetChoiceNodes(displayObject, fd::kChoiceButtonGroups[k], 1, 2, record);
  }
}

void ChoiceMenuScreen::RefreshChoiceStates() {
  // One missing privilege is enough to lock both choices; choice 2 is left alone.
  if (LacksMultiplayerPrivilege() != 0 || LacksContentPrivilege() != 0) {
    SetItemState(attachedList, 0, fd::kItemLocked);
    SetItemState(attachedList, 1, fd::kItemLocked);
  }
  for (int32_t k = 0; k < fd::kChoiceCount; ++k) {
    const int32_t record = ItemState(k) != 0 ? fd::kChoiceRecordDimmed : fd::kChoiceRecordNormal;
    // The node numbers differ between the groups: the record goes to nodes 2 and 3 of a marker but
    // to nodes 1 and 2 of a button.
    SetChoiceNodes(displayObject, fd::kChoiceMarkerGroups[k], 2, 3, record);
    SetChoiceNodes(displayObject, fd::kChoiceButtonGroups[k], 1, 2, record);
  }
}

int32_t ChoiceMenuScreen::RejectLockedChoice() {
  if (ItemState(GetSelection()) != fd::kItemLocked) return 0;
  int32_t text = 0;
  // The privileges are asked afresh, so an entry still marked locked passes once neither is
  // lacking. With both lacking, the multiplayer notice wins.
  if (LacksMultiplayerPrivilege() != 0) {
    text = fd::kChoiceNoticeMultiplayer;
  } else if (LacksContentPrivilege() != 0) {
    text = fd::kChoiceNoticeContent;
  } else {
    return 0;
  }
  StartServiceMessage(text, 1);
  EmitFeedbackId(fd::kErrorFeedback, 0);
  return 1;
}

// Input counts only while the menu is idle and nothing else has the pad.
void ChoiceMenuScreen::OnConfirmPressed() {
  if (stepCode == fd::kStepIdle && childState == 0 && ScreenCanAcceptInput() != 0 && IsScreenActive() != 0)
    ConfirmChoice();
}

void ChoiceMenuScreen::OnTopFacePressed() {
  if (stepCode == fd::kStepIdle && childState == 0 && ScreenCanAcceptInput() != 0 && IsScreenActive() != 0)
    OpenPlayerProfileButton();
}

// While a child is open the child has the cancel button.
void ChoiceMenuScreen::OnCancelPressed() {
  if (stepCode != fd::kStepIdle || childState != 0 || ScreenCanAcceptInput() == 0 || IsScreenActive() == 0)
    return;
  EmitPadButtonFeedback(this, 0x20, 0);
  LeaveScreen();
}

void ChoiceMenuScreen::ConfirmChoice() {
  // The lock test comes before the confirm feedback, so a refused press gives just the error
  // feedback and its notice.
  if (RejectLockedChoice() != 0) return;
  EmitPadButtonFeedback(this, 0x10, 0);
  if (GetSelection() == 2) {
    childController = CreateFrontEndController();
    if (childController == nullptr) {
      // No room for the child: the menu stays as it was, with the error
      // feedback.
      EmitFeedbackId(fd::kErrorFeedback, 0);
      return;
    }
    // Dimming waits until the child exists; childState then turns off presses and hands the idle
    // step to PollChoiceChild.
    DimOtherChoices();
    childState = 1;
    return;
  }
  FinishScreen();
}

void ChoiceMenuScreen::FinishScreen() {
  HmclTargetStep(0);
  LeaveScreenWithChoice();
}

void ChoiceMenuScreen::OpenPlayerProfileButton() {
  if (BeginProfileArgRequestB(ScreenUser()) == 1) {
    EmitPadButtonFeedback(this, 0x40, 0);
  } else {
    EmitFeedbackId(fd::kErrorFeedback, 0);
  }
}

void ChoiceMenuScreen::OnIdleStep() {
  if (childState == 0) {
    // Without a child the locks are refreshed on each idle step, so a privilege lost while the
    // menu is up shows. The refresh stops while a child is open, as it would paint over the
    // dimming.
    RefreshChoiceStates();
  } else if (childState == 1) {
    PollChoiceChild();
  }
}

void ChoiceMenuScreen::PollChoiceChild() {
  FrontEndController* child = childController;
  // A finished child whose Result is still 0 keeps the menu waiting.
  if (child == nullptr || IsControllerFinished(child) == 0 || child->Result() == 0) return;
  RestoreChoiceButtons();
  RefreshChoiceStates();
  childState = 0;
  DeleteFrontEndController(childController, 1);
  childController = nullptr;
}

int32_t ChoiceMenuScreen::IsReadyToLeave() {
  FrontEndController* child = childController;
  if (child == nullptr) return 1;
  if (IsControllerFinished(child) != 0) {
    DeleteFrontEndController(childController, 1);
    childController = nullptr;
    return 1;
  }
  // A child in state 4 holds the menu back and one in state 5 does not. In any other state the
  // child is told to leave and the menu goes on at once, with the pointer left for the destructor.
  switch (child->state) {
    case 4:
      return 0;
    case 5:
      return 1;
    default:
      child->Leave();
      return 1;
  }
}

void ChoiceMenuScreen::ReenterIdle() { OpenIfIdle(); }

void ChoiceMenuScreen::ResumeStep() {
  if (state != 1) return;
  // The faded-in menu takes presses from here on: a road that comes back to
  // it (after a refused search or a failed look-up) counts from this frame.
  zorn::xapi::NoteTestEvent(zorn::xapi::TestEvent::kOnlineMenuOpened);
  SetObjectActive(this);
}

void ChoiceMenuScreen::OnFirstStep() {
  ForceIdleCode();
  ReenterIdle();
}

void ChoiceMenuScreen::DrawScreen() {
  if (displayObject == nullptr) return;
  // One opacity is read for the whole menu, so its parts fade together.
  const float opacity = params.elements[0].Current();
  for (int32_t part : fd::kChoiceMenuParts) {
    SetDrawEntryOpacity(displayObject, part, opacity);
    Draw2DObject(displayObject, part, 1, 0);
  }
}
