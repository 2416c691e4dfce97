/*
 * Runs a three-item menu and the single sub-panel it can hold open. In the active state a frame
 * first settles a finished sub-panel or hub message, then steps the cursor, then updates the input
 * block, whose confirm and cancel events lead to OpenSubPanel and ChoicePanelLeave. Opening a
 * sub-panel switches the menu's input off, and Activate switches it on again once the panel has
 * ended. Labels, colours and help are written straight into the part states of the scene object,
 * so the scene pointer must be set before these functions can have an effect.
 */
#include "screens/manager/sub_panel_menu.h"

#include <cstring>

#include "base/blob.h"
#include "engine/core/heap_object.h"
#include "engine/core/log.h"
#include "engine/core/log_lines.h"
#include "engine/core/thread_heap.h"
#include "engine/files/resource_handle.h"
#include "engine/game_root.h"
#include "engine/records/player_record_store.h"
#include "engine/records/root_parts.h"
#include "render/context/render_interface.h"
#include "screens/manager/display_slot_hub.h"
#include "screens/manager/hmcl_facade.h"
#include "screens/manager/manager_data.h"
#include "screens/manager/menu_cursor.h"
#include "screens/manager/request_hub.h"
#include "screens/manager/states/hmcl_sub_panels.h"
#include "screens/manager/states/state_class_frame.h"
#include "ui/draw2d/draw2d_object.h"
#include "ui/object2d/object2d_services.h"

namespace md = manager_data;

namespace {

// The item indexes the state array unchecked, so callers must pass 0 to 2.
bool Hidden(const HmclSubPanelMenu* menu, int32_t item) { return menu->itemStates[item] == 3; }

// The next item that is not hidden, stepping by `step` with wrap; the cursor
// itself when every other item is hidden.
int32_t NextShownItem(const HmclSubPanelMenu* menu, int32_t from, int32_t step) {
  int32_t item = from;
  // Adding the item count before the remainder keeps it from going negative: from item 0 with step
  // -1 it gives (0 - 1 + 3) % 3 = 2. With a step of one either way, the third turn is back at the
  // starting item.
  for (int32_t n = 0; n < md::kSubPanelItems; ++n) {
    item = (item + step + md::kSubPanelItems) % md::kSubPanelItems;
    if (!Hidden(menu, item)) return item;
  }
  return from;
}

// Copies three floats and leaves what follows them alone. A part state the scene does not have is
// skipped, as in the two setters below.
void SetPartColour(Object2D* scene, int32_t part, int32_t state, const float* colour) {
  if (Scene2DElement* s = Object2DPartState(scene, part, state))
    std::memcpy(s->tint, colour, 3 * sizeof(float));
}

void SetPartValue(Object2D* scene, int32_t part, int32_t state, float value) {
  if (Scene2DElement* s = Object2DPartState(scene, part, state)) s->scaleX = s->scaleY = value;
}

void SetPartHidden(Object2D* scene, int32_t part, int32_t state, uint32_t hidden) {
  if (Scene2DElement* s = Object2DPartState(scene, part, state)) s->hidden = hidden;
}

// Both position triples of a choice's help element from a resource record's
// three integer coordinates.
void PlaceChoice(Object2D* scene, int32_t choice, const ResourceRecord* record) {
  // The help elements of all choices belong to one part and are told apart by consecutive state
  // numbers, starting at kSubPanelHelpState.
  Scene2DElement* s = Object2DPartState(scene, md::kSubPanelHelpPart, md::kSubPanelHelpState + choice);
  if (s == nullptr || record == nullptr) return;
  float at[3];
  // The coordinates are big-endian 32-bit words. The cast to int32_t before the one to float keeps
  // negative values: the bytes FF FF FF FE become -2 and not 4294967294.
  for (int32_t c = 0; c < 3; ++c)
    at[c] = float(int32_t(LoadBE32(record->bytes + 4 * c))) * md::kSubPanelLayoutScale;
  s->positionX = at[0];
  s->positionY = at[1];
  s->depth = at[2];
  s->animatedOffset.x = at[0];
  s->animatedOffset.y = at[1];
  s->animatedOffset.z = at[2];
}

}  // namespace

HmclSubPanelMenu::HmclSubPanelMenu(int32_t, HandlerGroup group, int32_t controller, int32_t,
                                   int32_t startItem)
    : StateObject(group), NamedParamBlock(group, controller), fade(group), controller(controller) {
  // Set first, because the colouring, label, help and fitting steps below all write through this
  // pointer.
  sceneObject = GetDisplaySlotObject(gDisplaySlotHub, 0);
  ColourSubPanelMenuItems(this);
  // The item states are still all 0 here, so a start of 0 to 2 is taken as given and nothing is
  // skipped as hidden.
  ChoicePanelSelect(this, md::kSubPanelItems, startItem);
  // Each item has two parts with two label states each. The same four states are coloured by
  // ColourSubPanelMenuItems and sized by FitSubPanelMenuLabels, so the three places must stay in
  // step.
  for (int32_t k = 0; k < md::kSubPanelItems; ++k) {
    for (int32_t state : {2, 3}) {
      FillFromManagerSlot(sceneObject, md::kSubPanelSecondPart + k, state, md::kSubPanelLabelTexts[k]);
    }
    for (int32_t state : {1, 2}) {
      FillFromManagerSlot(sceneObject, md::kSubPanelFirstPart + k, state, md::kSubPanelLabelTexts[k]);
    }
  }
  // A run is an inclusive pair of states: a run of 4 and 6 would hide 4, 5 and 6.
  for (const auto& run : md::kSubPanelHiddenHelpStates) {
    for (int32_t state = run[0]; state <= run[1]; ++state)
      SetPartHidden(sceneObject, md::kSubPanelHelpPart, state, 1);
  }
  {
    // The last heap is the thread's heap only within these braces, for the start of the fade, the
    // state change and the request.
    ScopedThreadHeap lastHeap(LastHeapIndex());
    FloatParamInitA(&fade);
    SetObjectOpening(this);
    RequestHmclState(md::kSubPanelState);
  }
  ShowSubPanelMenuHelp(this);
  // Has to come after the label fill, since the sizes depend on the text found in the labels.
  FitSubPanelMenuLabels(this);
}

HmclSubPanelMenu::~HmclSubPanelMenu() {
  // The settings the sub-panels stored take effect for the match.
  if (const uint8_t* statics = GetRecordStoreStatics()) {
    // The whole settings block is copied at once; without a record store the game statics keep the
    // settings they had.
    std::memcpy(GetGameStatics()->data() + GameStaticsLayout::kSettings,
                statics + RecordStaticsLayout::kDefaultSettings, MatchSettingsLayout::kSize);
  }
  if (sceneObject != nullptr && sceneObject->builtFlag != 0) Reset2DObjectDisplay(sceneObject);
  // The menu owns the sub-panel, so one still open when the menu ends is deleted here.
  if (subPanel != nullptr) DeleteHeapObject(subPanel, 1);
  subPanel = nullptr;
}

void HmclSubPanelMenu::OnOpeningState() {
  // Without its input switched on the menu would never answer the pad.
  if (fade.finished != 0) Activate();
}

void HmclSubPanelMenu::OnActiveState() {
  // Goes first because it may call Activate, and the cursor step after it does nothing while the
  // block is not listening.
  RunSubPanelMenu(this);
  MoveSubPanelMenuCursor(this);
  NamedParamBlock::Update();
}

void HmclSubPanelMenu::OnClosingDismissedState() {
  if (fade.finished != 0) SetObjectClosed(this);
}

void HmclSubPanelMenu::OnInputAccepted(int32_t) { OnSubPanelMenuCursorMoved(this); }

void HmclSubPanelMenu::OnMovedThisFrame() {}

// Asking this has side effects: for an unavailable item it posts the message and starts the wait
// for the hub before it answers 0.
int32_t HmclSubPanelMenu::AcceptsConfirm() { return int32_t(ChoicePanelConfirm(this)); }

void HmclSubPanelMenu::OnConfirmPressed() { OpenSubPanel(this); }

void HmclSubPanelMenu::OnCancelPressed() { ChoicePanelLeave(this); }

int32_t HmclSubPanelMenu::CurrentItem() { return cursor; }

// Shared by the end of the fade-in, of a sub-panel and of a hub message, so the menu comes back
// the same way from all three.
void HmclSubPanelMenu::Activate() {
  InputOn();
  SetObjectActive(this);
}

void HmclSubPanelMenu::SubPanelOpened() { InputOff(); }

void HmclSubPanelMenu::ForwardA() {
  if (fadeGateWord != 0) ++forwards;
}

void HmclSubPanelMenu::ForwardB() {
  if (fadeGateWord != 0) ++forwards;
}

// Repeats the last steps of the constructor on a menu that already exists. The cursor, the item
// states and the label texts stay as they were.
void OpenSubPanelMenu(HmclSubPanelMenu* menu) {
  if (menu == nullptr) return;
  {
    ScopedThreadHeap lastHeap(LastHeapIndex());
    FloatParamInitA(&menu->fade);
    SetObjectOpening(menu);
    RequestHmclState(md::kSubPanelState);
  }
  ShowSubPanelMenuHelp(menu);
  FitSubPanelMenuLabels(menu);
}

void ShowSubPanelMenuHelp(HmclSubPanelMenu* menu) {
  if (menu == nullptr) return;
  // Hiding all of them before showing one leaves a single help element visible, whichever was
  // shown before.
  for (int32_t k = 0; k < md::kSubPanelItems; ++k) {
    SetPartHidden(menu->sceneObject, md::kSubPanelHelpPart, md::kSubPanelHelpState + k, 1);
  }
  SetPartHidden(menu->sceneObject, md::kSubPanelHelpPart, md::kSubPanelHelpState + menu->CurrentItem(), 0);
}

void ChoicePanelLayout(HmclSubPanelMenu* menu) {
  if (menu == nullptr) return;
  menu->laidOut = 1;
  // One record places every choice, so the help elements share a spot and only the current one may
  // be visible.
  const ResourceRecord* record = GetResourceRecord(0);
  for (int32_t k = 0; k < md::kSubPanelItems; ++k) PlaceChoice(menu->sceneObject, k, record);
  ShowSubPanelMenuHelp(menu);
  ColourSubPanelMenuItems(menu);
}

void ChoicePanelPlaceChoices(HmclSubPanelMenu* menu) {
  if (menu == nullptr) return;
  // With item 1 current, the choices are placed from records 2, 0 and 2. The current help element
  // is hidden as well; ShowSubPanelMenuHelp is what makes it visible again.
  const int32_t current = menu->CurrentItem();
  for (int32_t k = 0; k < md::kSubPanelItems; ++k) {
    SetPartHidden(menu->sceneObject, md::kSubPanelHelpPart, md::kSubPanelHelpState + k, 1);
    PlaceChoice(menu->sceneObject, k, GetResourceRecord(k == current ? 0 : 2));
  }
}

void ColourSubPanelMenuItems(HmclSubPanelMenu* menu) {
  // While a sub-panel is open, the items keep the colours they had when it opened.
  if (menu == nullptr || menu->subPanel != nullptr) return;
  for (int32_t k = 0; k < md::kSubPanelItems; ++k) {
    // Every state other than 0 takes record 2, so items that cannot be opened share one colour.
    const ResourceRecord* record = GetResourceRecord(menu->itemStates[k] == 0 ? 0 : 2);
    float colour[3];
    for (int32_t c = 0; c < 3; ++c) {
      colour[c] = float(int32_t(LoadBE32(record->bytes + 4 * c))) * md::kSubPanelColourScale;
    }
    for (int32_t state : {2, 3}) SetPartColour(menu->sceneObject, md::kSubPanelSecondPart + k, state, colour);
    for (int32_t state : {2, 1}) SetPartColour(menu->sceneObject, md::kSubPanelFirstPart + k, state, colour);
  }
}

void FitSubPanelMenuLabels(HmclSubPanelMenu* menu) {
  if (menu == nullptr) return;
  const float* sizes = md::kSubPanelLabelSizes;
  for (int32_t k = 0; k < md::kSubPanelItems; ++k) {
    // The text of this one state decides the size for all four, which works because the
    // constructor fills them with the same text. A missing label or text counts as unmarked.
    const Scene2DElement* label = Object2DPartState(menu->sceneObject, md::kSubPanelSecondPart + k, 3);
    const bool marked = label != nullptr && label->content != nullptr &&
                        std::strstr(label->content, md::kSubPanelLabelMarker);
    // The table holds the unmarked pair first and the marked pair after it; within a pair the
    // second part's size precedes the first part's.
    const float second = marked ? sizes[2] : sizes[0];
    const float first = marked ? sizes[3] : sizes[1];
    for (int32_t state : {3, 2}) SetPartValue(menu->sceneObject, md::kSubPanelSecondPart + k, state, second);
    for (int32_t state : {2, 1}) SetPartValue(menu->sceneObject, md::kSubPanelFirstPart + k, state, first);
  }
}

void MoveSubPanelMenuCursor(HmclSubPanelMenu* menu) {
  if (menu == nullptr || menu->listenState == 0 || menu->enableA == 0) return;
  // The callback supplies the rule for hidden items: with item 1 hidden, a step of +1 from item 0
  // lands on item 2.
  StepMenuCursor(menu, [menu](int32_t from, int32_t step) { return NextShownItem(menu, from, step); });
}

void OnSubPanelMenuCursorMoved(HmclSubPanelMenu* menu) {
  if (menu == nullptr) return;
  ShowSubPanelMenuHelp(menu);
  SetHmclTargetById(md::kSubPanelTargetIds[menu->CurrentItem()], 1);
}

void OpenSubPanel(HmclSubPanelMenu* menu) {
  if (menu == nullptr) return;
  const int32_t code = menu->CurrentItem();
  menu->InputOff();  // the menu's close before a sub-panel
  if (code >= 0 && code <= 2) {
    // The old panel goes before the new block is allocated, so two panels never exist side by
    // side.
    if (menu->subPanel != nullptr) DeleteHeapObject(menu->subPanel, 1);
    menu->subPanel = nullptr;
    // The panel is built in place in this block, so the byte count must be the one for the class
    // that the same code selects below.
    void* memory = AllocHeapBlock(HmclPanelPageBytes(code), kAllocObject);
    if (memory != nullptr) {
      constexpr HandlerGroup kGroup = 4;
      if (code == 0) menu->subPanel = ConstructHmclStateClassA(memory, kGroup, menu->controller, 0);
      if (code == 1) menu->subPanel = ConstructHmclStateClassB(memory, kGroup, menu->controller, 0);
      if (code == 2) menu->subPanel = ConstructHmclStateClassC(memory, kGroup, menu->controller, 0);
    }
    EngineLog().debug(LOGLINE_SUB_PANEL_OPENS({}), code);
  }
  menu->SubPanelOpened();
}

void EndSubPanelMenuHubWait(HmclSubPanelMenu* menu) {
  // Polled from RunSubPanelMenu while awaitingHub is 1; until the hub reports done, the wait
  // simply goes on.
  if (menu == nullptr || gRequestHub == nullptr || gRequestHub->Done() == 0) return;
  menu->awaitingHub = 0;
  menu->Activate();
}

void RunSubPanelMenu(HmclSubPanelMenu* menu) {
  if (menu == nullptr) return;
  // In the frame that ends a panel, this call still finds the panel open and returns, so the item
  // colours are refreshed from the next frame on.
  ColourSubPanelMenuItems(menu);
  if (menu->awaitingHub == 1) EndSubPanelMenuHubWait(menu);
  HmclPanelState* panel = menu->subPanel;
  if (panel != nullptr && panel->IsFinished() != 0) {
    // The panel has to hear that it was not confirmed while it still exists. The pointer is
    // cleared before Activate, so the menu is active again with no panel attached.
    if (panel->IsConfirmed() == 0) panel->NotConfirmed();
    DeleteHeapObject(panel, 1);
    menu->subPanel = nullptr;
    menu->Activate();
    RequestHmclState(md::kSubPanelState);
    ChoicePanelTargetCurrent(menu, 1);
  }
}

void DrawSubPanelMenu(HmclSubPanelMenu* menu) {
  if (menu == nullptr || gRenderInterface == nullptr) return;
  // Depth stays off until the function returns, which covers the sub-panel's drawing too.
  ScopedDepthOff depthOff;
  const float opacity = menu->fade.Current() * md::kSubPanelOpacityScale;
  // The comparison is strict: an opacity equal to the threshold draws neither the backgrounds nor
  // the sub-panel.
  if (md::kSubPanelDrawThreshold < opacity) {
    for (int32_t element : md::kSubPanelBackgrounds) {
      SetDrawEntryOpacity(menu->sceneObject, element, opacity);
      Draw2DObject(menu->sceneObject, element, 1, 0);
    }
    if (menu->subPanel != nullptr) menu->subPanel->DrawState();
  }
}

void ChoicePanelSelect(HmclSubPanelMenu* menu, int32_t count, int32_t start) {
  if (menu == nullptr) return;
  // The start wraps before it is tested, and the search makes one lap.
  int32_t item = (start < 0 || start > 2) ? 0 : start;
  const int32_t first = item;
  // With start 1 and items 1 and 2 hidden, the search passes 1 and 2 and settles on 0. The count
  // limits it to one lap, so it ends even when all are hidden.
  for (int32_t n = 0; n < md::kSubPanelItems && Hidden(menu, item); ++n)
    item = (item + 1) % md::kSubPanelItems;
  if (Hidden(menu, item)) item = first;
  // Cursor and count are kept twice, in the list and in its axis, and both copies have to be
  // written together.
  menu->cursor = item;
  menu->itemCount = count;
  menu->axisA.cursor = item;
  menu->axisA.count = count;
  menu->axisA.wrap = 1;
  menu->axisA.enabled = 1;
  SetHmclTargetById(md::kSubPanelTargetIds[menu->CurrentItem()], 0);
}

void ChoicePanelTargetCurrent(HmclSubPanelMenu* menu, int32_t argument) {
  if (menu != nullptr) SetHmclTargetById(md::kSubPanelTargetIds[menu->CurrentItem()], argument);
}

uint32_t ChoicePanelSubmit(HmclSubPanelMenu* menu) {
  if (menu == nullptr) return 0;
  const int32_t item = menu->CurrentItem();
  if (menu->itemStates[item] != 2) return 0;
  SubmitUnavailableMessage(md::kSubPanelUnavailableText);
  return 1;
}

uint32_t ChoicePanelConfirm(HmclSubPanelMenu* menu) {
  if (menu == nullptr) return 0;
  const int32_t item = menu->CurrentItem();
  // State 0 answers 1 and lets the sub-panel open, state 1 answers 0 without a word, and state 2
  // answers 0 after posting its message.
  if (menu->itemStates[item] == 1) return 0;
  if (ChoicePanelSubmit(menu) != 0) {
    menu->laidOut = 0;
    menu->confirmed = 1;
    // Makes RunSubPanelMenu poll the hub and activate the menu again once the message is done.
    menu->awaitingHub = 1;
    return 0;
  }
  return 1;
}

void ChoicePanelLeave(HmclSubPanelMenu* menu) {
  if (menu == nullptr) return;
  // Input goes off first, so the menu takes no further presses while the fade started here runs;
  // OnClosingDismissedState waits for that fade before it closes the menu.
  menu->InputOff();
  FloatParamInitB(&menu->fade);
  SetObjectClosingDismissed(menu);
  ResetHmclTargets();
  RequestHmclState(0);
}
