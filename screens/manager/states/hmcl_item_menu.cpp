/*
 * Runs the menu as a state object: the constructor fills the item states, picks a start item, then
 * opens the panel and fade, and each active frame first advances the pending interaction and only
 * then looks at button presses. A press either moves the cursor, starts an interaction that turns
 * listening off and sets `step`, or begins a closing fade. Later frames poll the request hub, the
 * profile UI or the sub-screen, and either resume listening or close. The 2D object belongs to the
 * display slot, so the menu borrows its layout and puts it back on destruction. The result words
 * are written only after the closing fade has finished.
 */
#include "screens/manager/states/hmcl_item_menu.h"

#include "engine/core/heap_object.h"
#include "engine/core/thread_heap.h"
#include "engine/game_root.h"
#include "engine/records/root_parts.h"
#include "render/context/render_interface.h"
#include "render/views/draw_manager.h"
#include "runtime/xapi/xtest_events.h"
#include "screens/manager/display_slot_hub.h"
#include "screens/manager/hmcl_facade.h"
#include "screens/manager/menu_cursor.h"
#include "screens/manager/request_hub.h"
#include "screens/manager/states/detail/state_words.h"
#include "screens/manager/states/hmcl_data.h"
#include "screens/manager/states/hmcl_menu_parts.h"
#include "screens/manager/states/menu_side_screens.h"
#include "screens/manager/states/ready_notice_panel.h"
#include "screens/profile/profile_manager.h"
#include "screens/services/system_task_manager.h"

namespace hd = hmcl_data;
namespace mp = hmcl_menu_parts;

namespace {

constexpr int32_t kItems = hd::kItemCount;

// The range test comes first, so a bad index counts as hidden and never reaches itemStates.
bool Hidden(const HmclItemMenu* menu, int32_t item) {
  return item < 0 || item >= kItems || menu->itemStates[item] == 3;
}

// The next item from `from` that is not hidden, stepping by `step` with
// wrap over the nine items; one lap at most, then `from` itself.
int32_t NextShownItem(const HmclItemMenu* menu, int32_t from, int32_t step) {
  int32_t item = from;
  for (int32_t n = 0; n < kItems; ++n) {
    // C++ keeps the sign of a negative remainder, so kItems is added and the modulo taken again.
    // From item 0 with step -1 this gives (-1 + 9) % 9 = 8. From 5 with step 1 and item 6 hidden,
    // the loop passes 6 and returns 7.
    item = ((item + step) % kItems + kItems) % kItems;
    if (!Hidden(menu, item)) return item;
  }
  return from;
}

using state_words::ActiveUser;

using state_words::HubDone;

// The hub's answer; without a hub there is none to wait for and the
// question counts as declined.
int32_t HubAnswer() { return gRequestHub != nullptr ? QueryServiceResult() : 0; }

void Post(int32_t kind, int32_t textId) { SubmitPlainHubRequest(kind, textId, ActiveUser()); }

void CompanionInputOff(HmclItemMenu* menu) {
  if (menu->companion != nullptr) menu->companion->InputOff();
}

// Reads the record once, then writes the same scaled colour to each listed state of the part.
void ColourPart(HmclItemMenu* menu, int32_t part, std::initializer_list<int32_t> states, int32_t record) {
  float colour[3];
  mp::ColourOfRecord(record, hd::kMenuColourScale, colour);
  for (int32_t s : states) mp::SetPartColour(menu->sceneObject, part, s, colour);
}

}  // namespace

// The order matters: colouring the items needs sceneObject, choosing the start item needs the item
// states, and opening needs both the cursor and the states for highlight, layout and panel.
HmclItemMenu::HmclItemMenu(int32_t startItem)
    : StateObject(3), NamedParamBlock(3, ActiveUser()), ManagerJobPart(46), kind(startItem), fade(3) {
  sceneObject = GetDisplaySlotObject(gDisplaySlotHub, 0);
  UpdateItemStates(this);
  SelectFirstAvailableItem(this, startItem);
  OpenItemMenu(this);
}

HmclItemMenu::~HmclItemMenu() {
  if (subScreen != nullptr) GetMenuSideScreens().deleteModeSetupStep(subScreen, 1);
  subScreen = nullptr;
  if (companion != nullptr) DeleteHeapObject(companion, 1);
  companion = nullptr;
  // The 2D object outlives the menu. Without this write-back the next menu would save the already
  // compacted positions as if they were the original ones.
  RestoreItemLayout(this);
}

void HmclItemMenu::OnOpeningState() {
  if (fade.finished != 0) Activate();
}

void HmclItemMenu::OnActiveState() {
  RunItemMenuStep(this);
  // Tested after the step has run, because the step may have started a question or a closing fade,
  // and the list must then ignore this frame's buttons.
  const bool takesPresses = state == 2 && listenState != 0;
  if (takesPresses && !tookPresses) zorn::xapi::NoteTestEvent(zorn::xapi::TestEvent::kModeMenu);
  // Remembering the last value makes the event fire on the change from not listening to listening,
  // not on each listening frame.
  tookPresses = takesPresses;
  if (takesPresses) {
    // The cursor moves before the accept test, so an accept on the same frame applies to the item
    // moved to. Accept wins when both accept and back are pressed.
    MoveItemCursor(this);
    if ((pressed & hd::kMenuAcceptButton) != 0) {
      if (ConfirmItem(this) != 0) ChooseItem(this);
    } else if ((pressed & hd::kMenuBackButton) != 0) {
      CancelItemMenu(this);
    }
  }
  NamedParamBlock::Update();
}

void HmclItemMenu::OnClosingConfirmedState() {
  // finishedWord doubles as a latch: later frames in this state leave the recorded choice alone.
  if (fade.finished == 0 || finishedWord != 0) return;
  choice = CurrentItem();
  acceptedWord = 1;
  finishedWord = 1;
}

void HmclItemMenu::OnClosingDismissedState() {
  if (fade.finished == 0 || finishedWord != 0) return;
  choice = CurrentItem();
  acceptedWord = 0;
  finishedWord = 1;
}

void HmclItemMenu::Activate() { ActivateItemMenu(this); }
void HmclItemMenu::Close() { BeginItemMenuClose(this); }
void HmclItemMenu::Exit() { BeginItemMenuExit(this); }
int32_t HmclItemMenu::CurrentItem() { return cursor; }
void HmclItemMenu::Signal(int32_t value) { lastSignal = value; }
void HmclItemMenu::OnInputAccepted(int32_t) { OnItemCursorMoved(this); }
void HmclItemMenu::OnMovedThisFrame() {}
void HmclItemMenu::JobRun() { DrawItemMenu(this); }
uint32_t HmclItemMenu::Finished() { return finishedWord; }
uint32_t HmclItemMenu::Accepted() { return acceptedWord; }
int32_t HmclItemMenu::Choice() { return choice; }

HmclItemMenu* DeleteHmclItemMenu(HmclItemMenu* menu, uint32_t flags) {
  if (menu == nullptr) return nullptr;
  if ((flags & 1) != 0) return DeleteHeapObject(menu, 1);
  // With bit 0 clear the object is destroyed in place and its memory stays with the caller.
  menu->~HmclItemMenu();
  return menu;
}

void UpdateItemStates(HmclItemMenu* menu) {
  // While a sub-screen exists the states and colours stay frozen, otherwise this per-frame refresh
  // would paint over the dimming from DimItemsForSubScreen.
  if (menu == nullptr || menu->subScreen != nullptr) return;
  int32_t* s = menu->itemStates;
  // The table is rebuilt from zero each time, so an item becomes available again by itself once
  // its blocking condition has gone.
  for (int32_t k = 0; k < kItems; ++k) s[k] = 0;
  if (AreSystemServicesUsable(GetGameRoot()) == 0) s[1] = s[2] = s[7] = 2;
  s[hd::kItemHiddenItem] = 3;
  if (IsProfileSlotReady() == 0) s[2] = s[3] = s[7] = 2;
  if (GetSystemTaskWordA() != 0) s[7] = 2;
  for (int32_t k = 0; k < kItems; ++k) {
    // Anything other than 0 gets the unavailable colour, hidden items included.
    const int32_t record = s[k] == 0 ? hd::kMenuColourAvailable : hd::kMenuColourUnavailable;
    ColourPart(menu, hd::kItemHighlightParts + k, {2, 3}, record);
    ColourPart(menu, hd::kItemPartnerParts + k, {1, 2}, record);
  }
}

void SelectFirstAvailableItem(HmclItemMenu* menu, int32_t startItem) {
  if (menu == nullptr) return;
  // An out-of-range start falls back to item 0. If the result is hidden, the search goes forward,
  // so a start of 6 with item 6 hidden lands on 7.
  int32_t item = (startItem >= 0 && startItem < kItems) ? startItem : 0;
  if (Hidden(menu, item)) item = NextShownItem(menu, item, 1);
  menu->cursor = item;
  menu->itemCount = kItems;
  menu->enableA = 1;
  menu->enableB = 1;
  ApplyItemTarget(menu, 0);
}

void ApplyItemTarget(HmclItemMenu* menu, int32_t argument) {
  if (menu == nullptr) return;
  const int32_t item = menu->CurrentItem();
  if (item >= 0 && item < kItems) SetHmclTargetById(hd::kItemTargetIds[item], argument);
}

// Starts the opening fade and prepares the 2D object. The list does not listen yet: OnOpeningState
// calls Activate once the fade has finished.
void OpenItemMenu(HmclItemMenu* menu) {
  if (menu == nullptr) return;
  ScopedThreadHeap lastHeap(LastHeapIndex());
  menu->companion = NewHeapObject<ReadyNoticePanel>();
  FloatParamInitA(&menu->fade);
  SetObjectOpening(menu);
  RequestHmclState(hd::kItemMenuState);
  ShowItemHighlight(menu);
  MarkItemParts(menu);
  LayoutItems(menu);
  PickItemPanel(menu);
}

void PickItemPanel(HmclItemMenu* menu) {
  if (menu == nullptr) return;
  int32_t shown = 0;
  for (int32_t k = 0; k < kItems; ++k) shown += Hidden(menu, k) ? 0 : 1;
  // The panel is chosen by the number of shown items, so with one of nine hidden it is
  // kItemPanelIds[8]. The count can run from 0 to 9, and the table needs an entry for each.
  menu->panelElement = hd::kItemPanelIds[shown];
}

void ShowItemHighlight(HmclItemMenu* menu) {
  if (menu == nullptr) return;
  // Clears the highlight of all items first, so the routine need not know which item was
  // highlighted before.
  for (int32_t k = 0; k < kItems; ++k) {
    for (int32_t s = 0; s < 4; ++s) mp::SetPartHidden(menu->sceneObject, hd::kItemHighlightParts + k, s, 1);
  }
  const int32_t item = menu->CurrentItem();
  if (item < 0 || item >= kItems) return;
  for (int32_t s = 0; s < 4; ++s) mp::SetPartHidden(menu->sceneObject, hd::kItemHighlightParts + item, s, 0);
}

void MarkItemParts(HmclItemMenu* menu) {
  if (menu == nullptr) return;
  const float* c = hd::kMenuPartValues;
  for (int32_t k = 0; k < kItems; ++k) {
    // The name is tested on the highlight part only, and the result also picks the value for the
    // partner part. Marked items take c[3] and c[2], the others c[1] and c[0].
    const bool marked =
        mp::PartNameContains(menu->sceneObject, hd::kItemHighlightParts + k, hd::kMenuNameFragment);
    for (int32_t s : {1, 2})
      mp::SetPartValuePair(menu->sceneObject, hd::kItemHighlightParts + k, s, marked ? c[3] : c[1]);
    for (int32_t s : {0, 1})
      mp::SetPartValuePair(menu->sceneObject, hd::kItemPartnerParts + k, s, marked ? c[2] : c[0]);
  }
}

void LayoutItems(HmclItemMenu* menu) {
  if (menu == nullptr) return;
  Object2D* o = menu->sceneObject;
  // All positions are saved before any is written, since the loop below overwrites the same
  // records it would otherwise still have to read.
  for (int32_t k = 0; k < kItems; ++k) menu->savedLayout[k] = mp::LayoutValue(o, hd::kItemLayoutRunB + k);
  int32_t slot = 0;
  for (int32_t k = 0; k < kItems; ++k) {
    if (menu->itemStates[k] == 3) {
      mp::SetLayoutHidden(o, hd::kItemLayoutRunB + k, 1);
      mp::SetLayoutHidden(o, hd::kItemLayoutRunA + k, 1);
      continue;
    }
    mp::SetLayoutHidden(o, hd::kItemLayoutRunB + k, 0);
    mp::SetLayoutHidden(o, hd::kItemLayoutRunA + k, 0);
    // Shown items close up over the gaps: slot counts only shown items. With item 6 hidden, item 7
    // takes savedLayout[6] and item 8 takes savedLayout[7], and savedLayout[8] goes unused.
    mp::SetLayoutValue(o, hd::kItemLayoutRunA + k, menu->savedLayout[slot]);
    mp::SetLayoutValue(o, hd::kItemLayoutRunB + k, menu->savedLayout[slot]);
    ++slot;
  }
}

void RestoreItemLayout(HmclItemMenu* menu) {
  if (menu == nullptr) return;
  for (int32_t k = 0; k < kItems; ++k) {
    mp::SetLayoutValue(menu->sceneObject, hd::kItemLayoutRunB + k, menu->savedLayout[k]);
    mp::SetLayoutValue(menu->sceneObject, hd::kItemLayoutRunA + k, menu->savedLayout[k]);
  }
}

void MoveItemCursor(HmclItemMenu* menu) {
  if (menu == nullptr || menu->enableB == 0 || menu->itemCount == 0) return;
  // NextShownItem is handed over as the stepping rule, which is what keeps the cursor off hidden
  // items.
  StepMenuCursor(menu, [menu](int32_t from, int32_t step) { return NextShownItem(menu, from, step); });
}

void OnItemCursorMoved(HmclItemMenu* menu) {
  if (menu == nullptr) return;
  ShowItemHighlight(menu);
  ApplyItemTarget(menu, 1);
}

uint32_t ConfirmItem(HmclItemMenu* menu) {
  if (menu == nullptr) return 0;
  const int32_t item = menu->CurrentItem();
  // An index outside the table is treated as state 1, blocked without a message.
  const int32_t state = (item >= 0 && item < kItems) ? menu->itemStates[item] : 1;
  if (state == 1) return 0;
  if (state == 2) {
    ExplainUnavailableItem(menu);
    CompanionInputOff(menu);
    menu->InputOff();
    // Listening stays off until the hub is done with the message. The kStepAwaitNotice branch then
    // calls Activate to turn it on again.
    menu->listenState = 0;
    menu->step = HmclItemMenu::kStepAwaitNotice;
    return 0;
  }
  return 1;
}

// Tests the conditions afresh and lets the later ones override the earlier. For item 7 with
// services off, no ready profile slot and a busy task, the busy text is shown; for item 2 in the
// same situation it is the profile text.
void ExplainUnavailableItem(HmclItemMenu* menu) {
  if (menu == nullptr) return;
  const int32_t item = menu->CurrentItem();
  int32_t text = hd::kMenuNoText;
  if (AreSystemServicesUsable(GetGameRoot()) == 0) text = hd::kMenuServicesOffText;
  if ((item == 2 || item == 3 || item == 7) && IsProfileSlotReady() == 0) text = hd::kProfileNotReadyText;
  if (item == 7 && GetSystemTaskWordA() != 0) text = hd::kSystemTaskBusyText;
  Post(0, text);
}

void ChooseItem(HmclItemMenu* menu) {
  if (menu == nullptr) return;
  const bool companionReady = menu->companion != nullptr && menu->companion->ready == 1;
  switch (menu->CurrentItem()) {
    case 4:
      ProfileUserRequestA(gProfileManager, uint32_t(ActiveUser()));
      CompanionInputOff(menu);
      menu->step = HmclItemMenu::kStepAwaitProfileUi;
      menu->InputOff();
      menu->listenState = 0;
      break;
    case 3: {
      {
        // The heap scope covers only the creation of the sub-screen and ends before the items are
        // dimmed. Without a creator function subScreen stays null, and the next step treats the
        // sub-screen as ended.
        ScopedThreadHeap lastHeap(LastHeapIndex());
        if (const auto make = GetMenuSideScreens().makeModeSetupStep)
          menu->subScreen = make(int32_t(LastHeapIndex()), hd::kSubScreenHeapArg);
      }
      DimItemsForSubScreen(menu);
      menu->step = HmclItemMenu::kStepSubScreen;
      break;
    }
    case 2:
      // The question is asked only when the counter test is nonzero and the companion panel
      // reports ready; otherwise the item closes the menu directly.
      if (CompareSystemTaskCounter() != 0 && companionReady) {
        AskProfileConfirm(menu);
      } else {
        menu->Close();
      }
      break;
    case 7:
      if (CompareSystemTaskCounter() != 0 && companionReady) {
        AskFinishConfirm(menu);
      } else {
        // This path sets resultChosen alone. resultConfirmed becomes 1 only through a yes to the
        // finish question, so the two flags tell the two ways apart.
        menu->resultChosen = 1;
        menu->Close();
      }
      break;
    case 0:
    case 1:
    case 5:
    case 8:
      menu->Close();
      break;
    default:
      break;
  }
}

void CancelItemMenu(HmclItemMenu* menu) {
  if (menu == nullptr) return;
  CompanionInputOff(menu);
  menu->InputOff();
  menu->listenState = 0;
  // With services unusable the menu leaves at once, without putting the back question.
  if (AreSystemServicesUsable(GetGameRoot()) == 0) {
    menu->Exit();
    return;
  }
  ServiceRequest request;
  InitServiceRequest(&request);
  request.kind = 2;
  request.textId = hd::kItemBackText;
  request.choice = 0;
  request.argTexts = nullptr;
  request.userIndex = ActiveUser();
  // Set before the hub test, so a missing hub still leaves the menu in a waiting step, where
  // HubAnswer yields 0 and that means stay.
  menu->step = HmclItemMenu::kStepAwaitBackAnswer;
  if (gRequestHub == nullptr) return;
  // A request that still has time remaining is replaced by this one instead of a new one being
  // accepted.
  if (gRequestHub->remainingTime != 0) {
    ReplaceServiceRequest(gRequestHub, &request);
  } else {
    AcceptServiceRequest(gRequestHub, &request);
  }
}

void AskFinishConfirm(HmclItemMenu* menu) {
  if (menu == nullptr) return;
  Post(2, hd::kFinishQuestionText);
  CompanionInputOff(menu);
  menu->InputOff();
  menu->listenState = 0;
  menu->step = HmclItemMenu::kStepAwaitFinishAnswer;
}

void AskProfileConfirm(HmclItemMenu* menu) {
  if (menu == nullptr) return;
  Post(0, hd::kProfileQuestionText);
  CompanionInputOff(menu);
  menu->InputOff();
  menu->listenState = 0;
  menu->step = HmclItemMenu::kStepAwaitProfileAnswer;
}

// Item states are refreshed before the step is looked at. Waiting branches simply break and are
// tried again next frame; a finished one closes the menu, goes back to listening or moves on to a
// notice.
void RunItemMenuStep(HmclItemMenu* menu) {
  if (menu == nullptr) return;
  UpdateItemStates(menu);
  switch (menu->step) {
    case HmclItemMenu::kStepListening:
      if (menu->companion != nullptr && menu->companion->done != 0) AskFinishConfirm(menu);
      break;
    case HmclItemMenu::kStepSubScreen: {
      LeaderboardScreen* sub = menu->subScreen;
      // A sub-screen that could not be had counts as ended at once.
      if (sub != nullptr && GetMenuSideScreens().isModeSetupStepDone(sub) == 0) break;
      // Runs while subScreen is still set, so the UpdateItemStates call inside it returns early.
      // The call after the pointer is cleared restores the colours of unavailable items.
      RestoreItemsAfterSubScreen(menu);
      menu->step = HmclItemMenu::kStepListening;
      if (sub != nullptr) GetMenuSideScreens().deleteModeSetupStep(sub, 1);
      menu->subScreen = nullptr;
      UpdateItemStates(menu);
      break;
    }
    case HmclItemMenu::kStepAwaitBackAnswer: {
      if (!HubDone()) break;
      const int32_t answer = HubAnswer();
      // -2 keeps the question waiting, 1 leaves, and any other answer returns to the list. The
      // finish question reads its answer the same way.
      if (answer == -2) break;
      if (answer == 1) {
        menu->Exit();
      } else {
        menu->step = HmclItemMenu::kStepListening;
        menu->Activate();
      }
      break;
    }
    case HmclItemMenu::kStepAwaitNotice:
      if (!HubDone()) break;
      menu->step = HmclItemMenu::kStepListening;
      menu->Activate();
      break;
    case HmclItemMenu::kStepAwaitProfileUi:
      if (IsProfileSystemUIShowing(gProfileManager) != 0) break;
      menu->step = HmclItemMenu::kStepListening;
      menu->Activate();
      break;
    case HmclItemMenu::kStepAwaitFinishAnswer: {
      if (!HubDone()) break;
      const int32_t answer = HubAnswer();
      if (answer == -2) break;
      if (answer == 1) {
        RequestHmclState(1);
        HmclTargetStep(1);
        menu->Signal(hd::kFinishSignal);
        menu->resultChosen = 1;
        menu->resultConfirmed = 1;
        menu->Close();
      } else {
        // The listening step asks the finish question whenever done is nonzero, so a no must clear
        // it or the question would return on the next frame.
        if (menu->companion != nullptr) menu->companion->done = 0;
        menu->resultConfirmed = 0;
        menu->step = HmclItemMenu::kStepListening;
        menu->Activate();
      }
      break;
    }
    case HmclItemMenu::kStepAwaitProfileAnswer:
      if (!HubDone()) break;
      // The hub's answer is not read here: whether the profile slot is ready now decides between
      // closing and a further notice.
      if (IsProfileSlotReady() != 0) {
        RequestHmclState(1);
        menu->Close();
      } else {
        Post(0, hd::kProfileNotReadyText);
        menu->step = HmclItemMenu::kStepAwaitNotice;
      }
      break;
    default:
      break;
  }
}

void DimItemsForSubScreen(HmclItemMenu* menu) {
  if (menu == nullptr) return;
  menu->listenState = 0;
  if (menu->companion != nullptr) {
    menu->companion->visible = 0;
    menu->companion->InputOff();
  }
  const int32_t current = menu->CurrentItem();
  for (int32_t k = 0; k < kItems; ++k) {
    for (int32_t s = 0; s < 4; ++s) mp::SetPartHidden(menu->sceneObject, hd::kItemHighlightParts + k, s, 1);
    // The current item keeps the available colour, so the list still shows which entry opened the
    // sub-screen.
    ColourPart(menu, hd::kItemPartnerParts + k, {1, 2},
               k == current ? hd::kMenuColourAvailable : hd::kMenuColourUnavailable);
  }
}

void RestoreItemsAfterSubScreen(HmclItemMenu* menu) {
  if (menu == nullptr) return;
  menu->listenState = 1;
  if (menu->companion != nullptr) {
    menu->companion->visible = 1;
    menu->companion->InputOn();
  }
  for (int32_t k = 0; k < kItems; ++k)
    ColourPart(menu, hd::kItemPartnerParts + k, {1, 2}, hd::kMenuColourAvailable);
  ShowItemHighlight(menu);
  UpdateItemStates(menu);
}

// Serves both the end of the opening fade and the return from a message, question or profile
// operation.
void ActivateItemMenu(HmclItemMenu* menu) {
  if (menu == nullptr) return;
  if (menu->companion != nullptr) menu->companion->Activate();
  menu->listenState = 1;
  SetObjectActive(menu);
}

void BeginItemMenuClose(HmclItemMenu* menu) {
  if (menu == nullptr) return;
  CompanionInputOff(menu);
  menu->InputOff();
  FloatParamInitB(&menu->fade);
  SetObjectClosingConfirmed(menu);
}

// Differs from a confirmed close in that it also resets the targets and requests state 0, undoing
// what opening and cursor moves requested.
void BeginItemMenuExit(HmclItemMenu* menu) {
  if (menu == nullptr) return;
  CompanionInputOff(menu);
  menu->InputOff();
  FloatParamInitB(&menu->fade);
  SetObjectClosingDismissed(menu);
  ResetHmclTargets();
  RequestHmclState(0);
}

void DrawItemMenu(HmclItemMenu* menu) {
  if (menu == nullptr || gDrawManager == nullptr) return;
  ScopedDepthOff depthOff;
  const float opacity = menu->fade.Current() * hd::kMenuOpacityScale;
  if (hd::kMenuDrawThreshold < opacity) {
    mp::DrawElementWithFactor(menu->sceneObject, menu->panelElement, opacity);
    mp::DrawElementWithFactor(menu->sceneObject, hd::kItemTitleElement, opacity);
    if (menu->companion != nullptr) menu->companion->Draw(opacity);
  }
  // Drawn outside the threshold test and without the menu's opacity, so the fade does not affect
  // the sub-screen.
  if (menu->subScreen != nullptr) GetMenuSideScreens().drawModeSetupStep(menu->subScreen);
}

uint32_t GetItemMenuChosenFlag(const HmclItemMenu* menu) {
  return menu != nullptr && menu->resultChosen != 0 ? 1 : 0;
}

uint32_t GetItemMenuConfirmedFlag(const HmclItemMenu* menu) {
  return menu != nullptr && menu->resultConfirmed != 0 ? 1 : 0;
}
