/*
 * Runs a four-item menu that opens one page at a time and waits for it. The constructor sets item
 * states, cursor and texts, then starts the fade-in. While active, each frame reads the pads,
 * refreshes the items and moves the cursor; a confirm creates the item's page and enters the
 * closing-confirmed state, which serves as the wait for that page. UpdateItemMenu then either
 * returns the menu to active or, after a completed settings page, marks it finished. A cancel
 * fades the menu out. While a page is held, item states and colours stay frozen.
 */
#include "screens/manager/states/menu_state_object.h"

#include <cstring>
#include <new>

#include "engine/core/heap_object.h"
#include "engine/core/log.h"
#include "engine/core/thread_heap.h"
#include "engine/game_root.h"
#include "engine/records/keyed_record_root.h"
#include "engine/records/root_parts.h"
#include "render/context/render_interface.h"
#include "screens/front_end_helpers_data.h"
#include "screens/manager/display_slot_hub.h"
#include "screens/manager/hmcl_facade.h"
#include "screens/manager/request_hub.h"
#include "screens/manager/states/detail/panel_scene.h"
#include "screens/manager/states/hmcl_data.h"
#include "screens/manager/states/hmcl_panel_state.h"
#include "screens/manager/states/hmcl_sub_panels.h"
#include "screens/manager/states/hmcl_system_panel.h"
#include "ui/input/listener_input.h"

namespace hd = hmcl_data;
namespace ps = panel_scene;

namespace {

constexpr int32_t kMenuItemCount = hd::kMenuItems;

// Item states: 0 is plain, 1 refuses a confirm, 2 answers it with a message, and 3 is hidden and
// skipped by the cursor.
bool Hidden(const MenuStateObject* menu, int32_t item) { return menu->itemStates[item] == 3; }

// The cursor is held in two places that must agree, so moves go through here.
void SetCursor(MenuStateObject* menu, int32_t item) {
  menu->cursor = item;
  menu->axisA.cursor = item;
}

// The page of an item, on the last heap; null when it cannot be allocated.
HmclPanelState* CreatePage(int32_t item) {
  const int32_t controller = GetActiveUser(GetGameRoot());
  ScopedThreadHeap lastHeap(LastHeapIndex());
  if (item == 3) {
    void* memory = AllocHeapBlock(uint32_t(sizeof(HmclSystemPanel)), kAllocObject);
    return ConstructHmclSystemPanel(memory, hd::kMenuPageGroup, controller, 0);
  }
  // The size asked for depends on the item, so it must match the class constructed below for that
  // same item.
  void* memory = AllocHeapBlock(HmclPanelPageBytes(item), kAllocObject);
  if (item == 0) return ConstructHmclStateClassA(memory, hd::kMenuPageGroup, controller, 0);
  if (item == 1) return ConstructHmclStateClassB(memory, hd::kMenuPageGroup, controller, 0);
  return ConstructHmclStateClassC(memory, hd::kMenuPageGroup, controller, 0);
}

void DeletePage(MenuStateObject* menu) {
  if (menu->page != nullptr) DeleteHeapObject(menu->page, 1);
  // Cleared so that a second call, such as the destructor's, finds nothing to delete.
  menu->page = nullptr;
}

// Records 0..3 of an element hidden or shown.
void SetElementHidden(Object2D* object, int32_t element, uint32_t hidden) {
  for (int32_t r = 0; r < 4; ++r) ps::SetHidden(ps::PartRecord(object, element, r), hidden);
}

void SetSize(Object2D* object, int32_t element, int32_t record, float size) {
  if (Scene2DElement* e = ps::PartRecord(object, element, record)) e->scaleX = e->scaleY = size;
}

// The active page after the menu's wait: the menu state, the caption, the
// labels back.
void BackFromPage(MenuStateObject* menu) {
  // The page must be gone before this runs, because ResetItemVisuals ends in ColourMenuItems,
  // which does nothing while a page is held.
  menu->EnterActive();
  RequestHmclState(hd::kMenuHmclState);
  TargetMenuItem(menu, 1);
  ResetItemVisuals(menu);
}

}  // namespace

MenuStateObject::MenuStateObject(int32_t, HandlerGroup group, int32_t controller, int32_t drawEnable,
                                 int32_t startItem)
    : HmclStateClass(group),
      NamedParamBlock(int32_t(group), controller),
      ManagerJobPart(hd::kMenuJobGroup),
      fade(group),
      drawEnable(drawEnable) {
  inputPart = this;
  drawPart = this;
  fadePart = &fade;
  object2D = CurrentFrontEndScene();
  // This fills itemStates, which SelectMenuItem reads to skip hidden items, so it has to come
  // first.
  ColourMenuItems(this);
  SelectMenuItem(this, kMenuItemCount, startItem);
  for (int32_t i = 0; i < kMenuItemCount; ++i) {
    const int32_t text = hd::kMenuItemTextIds[i];
    FillFromManagerSlot(object2D, hd::kMenuCursorElement + i, 2, text);
    FillFromManagerSlot(object2D, hd::kMenuCursorElement + i, 3, text);
    FillFromManagerSlot(object2D, hd::kMenuLabelElement + i, 2, text);
    FillFromManagerSlot(object2D, hd::kMenuLabelElement + i, 1, text);
  }
  // Opening comes last: it sizes the elements by the texts just filled in and shows the cursor
  // element of the item just selected.
  OpenItemMenu(this);
}

MenuStateObject::~MenuStateObject() {
  // The scene is set up again only when it was built: an unbuilt object has
  // nothing to reset.
  if (object2D != nullptr && object2D->builtFlag != 0) Reset2DObjectDisplay(object2D);
  DeletePage(this);
  RestoreLayerValues(this);
}

MenuStateObject* ConstructHmclItemMenu(void* memory, int32_t heap, HandlerGroup group, int32_t controller,
                                       int32_t drawEnable, int32_t startItem) {
  return memory != nullptr ? new (memory) MenuStateObject(heap, group, controller, drawEnable, startItem)
                           : nullptr;
}

void DeleteHmclItemMenu(MenuStateObject* menu, uint32_t flags) { DeleteHeapObject(menu, flags); }

void MenuStateObject::OnOpening() { ItemMenuFadeInStep(this); }

void MenuStateObject::OnActive() {
  // The frame's pads first: their A and B reach the block's handlers.
  UpdateListenerInput(this);
  // A press handled above may already have opened a page or begun the close, and then the rest of
  // the active frame must not run.
  if (state != kStateActive) return;
  UpdateItemMenu(this);
  if (state == kStateActive && listenState != 0) MoveMenuCursor(this);
}

// Asking has effects: for an item in state 2 it submits the message and starts the wait for its
// answer.
int32_t MenuStateObject::AcceptsConfirm() { return int32_t(CanActivateMenuItem(this)); }
void MenuStateObject::OnConfirmPressed() { ActivateMenuItem(this); }
void MenuStateObject::OnCancelPressed() { EnterClosingDismissed(); }

void MenuStateObject::OnClosingConfirmed() { UpdateItemMenu(this); }
void MenuStateObject::OnClosingDismissed() { ItemMenuFadeOutStep(this); }

void MenuStateObject::JobRun() {
  if (drawEnable != 0) DrawState();
}

void MenuStateObject::EnterOpening() { OpenItemMenu(this); }

// No fade here: the page is drawn within the menu's opacity while the menu
// waits for it.
void MenuStateObject::EnterClosingConfirmed() {
  SetObjectClosingConfirmed(this);
  DisablePadInput(this);
}

void MenuStateObject::EnterClosingDismissed() { CloseItemMenu(this); }

// doneWord ends the menu without a fade, while its state is still closing confirmed.
uint32_t MenuStateObject::IsFinished() { return state == kStateClosed || doneWord != 0 ? 1u : 0u; }
int32_t MenuStateObject::CurrentItem() { return CursorOf(this); }
void MenuStateObject::DrawState() { DrawItemMenu(this); }

void OpenItemMenu(MenuStateObject* menu) {
  if (menu == nullptr) return;
  ScopedThreadHeap lastHeap(LastHeapIndex());
  FloatParamInitA(&menu->fade);
  SetObjectOpening(menu);
  RequestHmclState(hd::kMenuHmclState);
  ApplyItemFlags(menu);
  SizeItemElements(menu);
  SaveLayerValues(menu);
  ChooseMenuFrame(menu);
}

void ItemMenuFadeInStep(MenuStateObject* menu) {
  if (menu != nullptr && menu->fade.finished != 0) menu->EnterActive();
}

void ItemMenuFadeOutStep(MenuStateObject* menu) {
  if (menu != nullptr && menu->fade.finished != 0) menu->EnterClosed();
}

// Only starts the fade-out; ItemMenuFadeOutStep enters the closed state once the fade has
// finished.
void CloseItemMenu(MenuStateObject* menu) {
  if (menu == nullptr) return;
  DisablePadInput(menu);
  FloatParamInitB(&menu->fade);
  SetObjectClosingDismissed(menu);
  ResetHmclTargets();
  RequestHmclState(0);
}

void ItemMenuDisableInput(MenuStateObject* menu) { DisablePadInput(menu); }

void SelectMenuItem(MenuStateObject* menu, int32_t count, int32_t start) {
  if (menu == nullptr) return;
  // A start outside the items is taken as item 0; the search makes one lap
  // and keeps the start when every item is hidden.
  int32_t item = (start < 0 || start >= kMenuItemCount) ? 0 : start;
  const int32_t first = item;
  // With four items and item 3 hidden, a start of 3 moves on to (3 + 1) % 4 = 0.
  for (int32_t n = 0; n < kMenuItemCount && Hidden(menu, item); ++n) item = (item + 1) % kMenuItemCount;
  if (Hidden(menu, item)) item = first;
  SetCursor(menu, item);
  // The count is only stored here and on the axis; the search above goes by kMenuItemCount.
  menu->itemCount = count;
  menu->axisA.count = count;
  menu->axisA.wrap = 1;
  menu->axisA.enabled = 1;
  SetHmclTargetById(hd::kMenuTargetBase + menu->CurrentItem(), 0);
}

void TargetMenuItem(MenuStateObject* menu, int32_t flag) {
  if (menu != nullptr) SetHmclTargetById(hd::kMenuTargetBase + menu->CurrentItem(), flag);
}

void RefreshMenuItems(MenuStateObject* menu) {
  if (menu == nullptr) return;
  ApplyItemFlags(menu);
  SetHmclTargetById(hd::kMenuTargetBase + menu->CurrentItem(), 1);
}

void MoveMenuCursor(MenuStateObject* menu) {
  if (menu == nullptr || menu->axisA.enabled == 0 || menu->axisA.count == 0) return;
  // A cursor set other than 0 or 1 uses the masks of row 0.
  const int32_t row = (menu->cursorSet == 0 || menu->cursorSet == 1) ? menu->cursorSet : 0;
  const uint32_t* masks = front_end_helpers_data::kButtonMaskTable[row];
  const int32_t current = menu->CurrentItem();
  if (current < 0 || current >= kMenuItemCount) return;
  // Each search makes at most one lap (all others hidden: the cursor stays).
  if ((menu->pressed & masks[0]) != 0) {
    int32_t c = current;
    for (int32_t n = 0; n < kMenuItemCount; ++n) {
      // Steps back with wrap: from item 0 it goes to item 3, and on to 2 when 3 is hidden.
      c = c - 1 < 0 ? kMenuItemCount - 1 : c - 1;
      if (!Hidden(menu, c)) break;
    }
    if (c != current && !Hidden(menu, c)) {
      SetCursor(menu, c);
      menu->OnInputAccepted(1);
      menu->moved |= 1u;
    }
  }
  // The second search starts where the first one ended. With both directions pressed in one frame,
  // item 1 goes to 0 and back to 1, yet both moved bits are set and the handler runs.
  const int32_t afterUp = menu->CurrentItem();
  if ((menu->pressed & masks[2]) != 0) {
    int32_t c = afterUp;
    for (int32_t n = 0; n < kMenuItemCount; ++n) {
      c = c + 1 > kMenuItemCount - 1 ? 0 : c + 1;
      if (!Hidden(menu, c)) break;
    }
    if (c != afterUp && !Hidden(menu, c)) {
      SetCursor(menu, c);
      menu->OnInputAccepted(2);
      menu->moved |= 2u;
    }
  }
  if (menu->moved != 0) menu->OnMovedThisFrame();
}

uint32_t CanActivateMenuItem(MenuStateObject* menu) {
  if (menu == nullptr) return 0;
  const int32_t item = menu->CurrentItem();
  if (item < 0 || item >= kMenuItemCount || menu->itemStates[item] == 1) return 0;
  if (RequestItemService(menu) == 1) {
    // The press is refused, and servicePending makes UpdateItemMenu poll the request hub each
    // frame until the message is done.
    menu->inputState = 0;
    menu->servicePending = 1;
    return 0;
  }
  return 1;
}

uint32_t RequestItemService(MenuStateObject* menu) {
  if (menu == nullptr) return 0;
  const int32_t item = menu->CurrentItem();
  if (item < 0 || item >= kMenuItemCount || menu->itemStates[item] != 2) return 0;
  SubmitUnavailableMessage(hd::kMenuServiceTextId);
  return 1;
}

void PollItemService(MenuStateObject* menu) {
  if (menu == nullptr) return;
  // Without a hub no answer can come: the wait ends at once.
  if (gRequestHub != nullptr && gRequestHub->Done() == 0) return;
  menu->servicePending = 0;
  menu->EnterActive();
}

void ActivateMenuItem(MenuStateObject* menu) {
  if (menu == nullptr) return;
  const int32_t item = menu->CurrentItem();
  HighlightMenuItem(menu);
  if (item >= 0 && item < kMenuItemCount) {
    // Only one page is held at a time, so an old one is deleted before its pointer is replaced.
    DeletePage(menu);
    menu->page = CreatePage(item);
  }
  // Entered even when no page could be made; UpdateItemMenu then finds none and brings the menu
  // back to active.
  menu->EnterClosingConfirmed();
}

void UpdateItemMenu(MenuStateObject* menu) {
  if (menu == nullptr) return;
  // Runs every frame, so an item's state follows the system services and the record store while no
  // page is open.
  ColourMenuItems(menu);
  if (menu->servicePending == 1) PollItemService(menu);
  if (menu->doneWord != 0) return;  // the settings page ended completed: kept as it is
  HmclPanelState* page = menu->page;
  if (page == nullptr) {
    // A page that could not be made counts as ended without a result.
    if (menu->state == 3) BackFromPage(menu);
    return;
  }
  if (page->IsFinished() == 0) return;
  if (page->IsConfirmed() != 0) {
    auto* settings = dynamic_cast<HmclSystemPanel*>(page);
    // Only a settings page that finished with its completion word set ends the whole menu. Any
    // other confirmed page leads back to the items.
    if (menu->CurrentItem() == 3 && settings != nullptr && settings->completionWord != 0) {
      menu->doneWord = 1;
      DisablePadInput(menu);
      SetObjectClosingConfirmed(menu);
      return;
    }
  } else {
    page->NotConfirmed();
  }
  // The page goes first, so that the colours can be refreshed on the way back.
  DeletePage(menu);
  BackFromPage(menu);
}

void ApplyItemFlags(MenuStateObject* menu) {
  if (menu == nullptr) return;
  // Reads no item states: every cursor element is hidden, then the current item's alone is shown.
  for (int32_t i = 0; i < kMenuItemCount; ++i)
    SetElementHidden(menu->object2D, hd::kMenuCursorElement + i, 1);
  SetElementHidden(menu->object2D, hd::kMenuCursorElement + menu->CurrentItem(), 0);
}

void SizeItemElements(MenuStateObject* menu) {
  if (menu == nullptr) return;
  for (int32_t i = 0; i < kMenuItemCount; ++i) {
    const int32_t cursorElement = hd::kMenuCursorElement + i;
    const int32_t labelElement = hd::kMenuLabelElement + i;
    // The text in record 3 of the cursor element decides for the label too, since both were filled
    // from the same text id. A missing text counts as unmarked.
    const Scene2DElement* text = ps::PartRecord(menu->object2D, cursorElement, 3);
    const bool marked = text != nullptr && text->content != nullptr &&
                        std::strstr(text->content, hd::kMenuLabelMarker) != nullptr;
    const float cursorSize = marked ? hd::kMenuSizes[2] : hd::kMenuSizes[0];
    const float labelSize = marked ? hd::kMenuSizes[3] : hd::kMenuSizes[1];
    SetSize(menu->object2D, cursorElement, 3, cursorSize);
    SetSize(menu->object2D, cursorElement, 2, cursorSize);
    SetSize(menu->object2D, labelElement, 2, labelSize);
    SetSize(menu->object2D, labelElement, 1, labelSize);
  }
}

// One value per item serves both layers. It is read from layer B and written to A as well, so A
// takes on B's factor; a missing layer B saves 0. Hidden items have both layers hidden instead.
void SaveLayerValues(MenuStateObject* menu) {
  if (menu == nullptr) return;
  for (int32_t i = 0; i < kMenuItemCount; ++i) {
    const Scene2DNode* layer = ps::Layer(menu->object2D, hd::kMenuLayerB + i);
    menu->savedLayerValues[i] = layer != nullptr ? layer->colourFactors[3] : 0.0f;
  }
  for (int32_t i = 0; i < kMenuItemCount; ++i) {
    Scene2DNode* a = ps::Layer(menu->object2D, hd::kMenuLayerA + i);
    Scene2DNode* b = ps::Layer(menu->object2D, hd::kMenuLayerB + i);
    if (Hidden(menu, i)) {
      if (b != nullptr) b->hidden = 1;
      if (a != nullptr) a->hidden = 1;
    } else {
      if (b != nullptr) b->colourFactors[3] = menu->savedLayerValues[i];
      if (a != nullptr) a->colourFactors[3] = menu->savedLayerValues[i];
    }
  }
}

void RestoreLayerValues(MenuStateObject* menu) {
  if (menu == nullptr) return;
  for (int32_t i = 0; i < kMenuItemCount; ++i) {
    if (Scene2DNode* b = ps::Layer(menu->object2D, hd::kMenuLayerB + i))
      b->colourFactors[3] = menu->savedLayerValues[i];
    if (Scene2DNode* a = ps::Layer(menu->object2D, hd::kMenuLayerA + i))
      a->colourFactors[3] = menu->savedLayerValues[i];
  }
}

void ColourMenuItems(MenuStateObject* menu) {
  // Leaves the colours set by HighlightMenuItem untouched for as long as the page is open.
  if (menu == nullptr || menu->page != nullptr) return;
  // States are rebuilt from 0 on each call, and the later test wins: with neither services nor
  // record store, item 3 goes from 0 to 2 and ends at 3, hidden.
  for (int32_t& s : menu->itemStates) s = 0;
  if (AreSystemServicesUsable(GetGameRoot()) == 0) menu->itemStates[3] = 2;
  if (GetRecordStoreFlag() == 0) menu->itemStates[3] = 3;
  for (int32_t i = 0; i < kMenuItemCount; ++i) {
    float colour[3];
    ps::RecordColour(menu->itemStates[i] == 0 ? hd::kNormalColourRecord : hd::kOtherColourRecord, colour);
    for (int32_t r = 1; r <= 3; ++r)
      ps::SetColour(ps::PartRecord(menu->object2D, hd::kMenuLabelElement + i, r), colour);
  }
}

// Prepares the wait for a page: input goes off, all cursor elements are hidden, and only the
// chosen label keeps the normal colour. ResetItemVisuals undoes this.
void HighlightMenuItem(MenuStateObject* menu) {
  if (menu == nullptr) return;
  menu->inputState = 0;
  const int32_t current = menu->CurrentItem();
  for (int32_t i = 0; i < kMenuItemCount; ++i) {
    SetElementHidden(menu->object2D, hd::kMenuCursorElement + i, 1);
    float colour[3];
    ps::RecordColour(i == current ? hd::kNormalColourRecord : hd::kOtherColourRecord, colour);
    for (int32_t r = 1; r <= 2; ++r)
      ps::SetColour(ps::PartRecord(menu->object2D, hd::kMenuLabelElement + i, r), colour);
  }
}

void ResetItemVisuals(MenuStateObject* menu) {
  if (menu == nullptr) return;
  menu->inputState = 1;
  float colour[3];
  ps::RecordColour(hd::kNormalColourRecord, colour);
  for (int32_t i = 0; i < kMenuItemCount; ++i) {
    for (int32_t r = 1; r <= 2; ++r)
      ps::SetColour(ps::PartRecord(menu->object2D, hd::kMenuLabelElement + i, r), colour);
  }
  ApplyItemFlags(menu);
  // Comes after the normal colour was given to every label, so that items in another state get
  // theirs back.
  ColourMenuItems(menu);
}

void ChooseMenuFrame(MenuStateObject* menu) {
  if (menu == nullptr) return;
  int32_t shown = 0;
  for (int32_t i = 0; i < kMenuItemCount; ++i) shown += Hidden(menu, i) ? 0 : 1;
  // Four shown items take entry 2 of the table, three take entry 1 and two take entry 0. With one
  // or none the value is -1, and DrawItemMenu draws no frame.
  menu->frameEntry = shown < 2 ? -1 : hd::kMenuFrameEntries[shown - 2];
}

void DrawItemMenu(MenuStateObject* menu) {
  if (menu == nullptr || gRenderInterface == nullptr) return;
  ScopedDepthOff depthOff;
  const float opacity = HmclOpacity(menu->fade.Current());
  // The page is drawn inside this test and after the menu's own entries, so it disappears along
  // with a faded-out menu.
  if (opacity > hd::kStateOpacityThreshold) {
    if (menu->frameEntry != -1) ps::DrawEntry(menu->object2D, menu->frameEntry, opacity);
    ps::DrawEntry(menu->object2D, hd::kMenuFixedEntry, opacity);
    if (menu->page != nullptr) menu->page->DrawState();
  }
}
